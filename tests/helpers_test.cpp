// Tests of the text and result helpers, linked into this program with the stand-in host: each
// edit compared with the expected text, the replacement compared with the step-by-step loop of
// host edits it stands for, the escaping read back by the host's own evaluator, and the number
// results stored in a real result value inside the host.
#include "functions/errors.h"
#include "functions/helpers.h"

#include "functions_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using tglot_test::Hex;
using tglot_test::SetUnits;
using tglot_test::Units;

// Runs the SB helpers directly on host texts and buffers, mostly from tables of input and expected
// output. Edited and Replaced turn an in-place edit into a function from string to string, so that
// a row needs no host object of its own. Where a table is not enough, random texts are checked
// against a second way to the same answer: a loop of host edits for the replacement, the host's
// evaluator for the escaping. Helpers that store into a result value run inside a handler
// registered just for that call.
std::u16string Edited(const std::u16string& before, void (*edit)(fmx::Text&)) {
    fmx::TextAutoPtr text;
    SetUnits(*text, before);
    edit(*text);
    return Units(*text);
}

struct EditRow {
    std::u16string before;
    std::u16string after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of EditRow;
// otherwise PrintToString would not use it.
void PrintTo(const EditRow& row, std::ostream* out) {
    *out << "[" << Hex(row.before) << "] -> [" << Hex(row.after) << "]";
}

TEST(SBAppend, AppendsTheBytesAsTextAtTheEnd) {
    const struct {
        std::u16string before;
        const char* bytes;
        std::u16string after;
    } rows[] = {
        {u"External ( ", "\"x\"", u"External ( \"x\""},
        {u"", " ; ", u" ; "},
        {u"abc", "", u"abc"},
        {u"\u00E9", " )", u"\u00E9 )"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Hex(row.before) + " + " + row.bytes);
        fmx::TextAutoPtr text;
        SetUnits(*text, row.before);
        SBAppend(*text, row.bytes);
        EXPECT_EQ(Units(*text), row.after);
    }
}

// Marks and backslashes inside stay single, so the result need not be a valid literal; making them
// so is the work of SBEscapeLiteral.
TEST(SBAddQuotes, EnclosesTheTextUnchanged) {
    const EditRow rows[] = {
        {u"", u"\"\""},
        {u"abc", u"\"abc\""},
        {u"\"a", u"\"\"a\""},
        {u"a\"b\\", u"\"a\"b\\\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row));
        EXPECT_EQ(Edited(row.before, SBAddQuotes), row.after);
    }
}

// Only U+0020 counts as a blank. A tab, a no-break space or a line end stays at its edge, and a
// text of nothing but blanks becomes empty.
TEST(SBTrim, RemovesBlanksAtBothEndsOnly) {
    const EditRow rows[] = {
        {u"  utf8  ", u"utf8"},
        {u"utf8", u"utf8"},
        {u" a b ", u"a b"},
        {u"   ", u""},
        {u"", u""},
        {u"\tutf8 ", u"\tutf8"},
        {u"utf8\t", u"utf8\t"},
        {u"\u00A0utf8\u00A0", u"\u00A0utf8\u00A0"},
        {u"\rx\n", u"\rx\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row));
        EXPECT_EQ(Edited(row.before, SBTrim), row.after);
    }
}

// The replacement as a find, delete and insert loop of host edits: slow, but plainly the
// intended result, including where the search resumes.
std::u16string ReplacedStepByStep(const std::u16string& before, const char* search,
                                  const char* replace) {
    fmx::TextAutoPtr text;
    fmx::TextAutoPtr s;
    fmx::TextAutoPtr r;
    SetUnits(*text, before);
    s->Assign(search, 0);
    r->Assign(replace, 0);
    const fmx::uint32 searchSize = s->GetSize();
    const fmx::uint32 replaceSize = r->GetSize();
    // The search resumes behind the inserted text, so a replacement is not searched again. With
    // "aa" -> "a", the text "aaa" becomes "aa", the search goes on at 1 and finds nothing more.
    // With "ab" -> "", the text "aabb" becomes "ab" and stays so, because the search goes on at 1,
    // behind the new match.
    for (fmx::uint32 at = text->Find(*s, 0); at != fmx::Text::kSize_End;
         at = text->Find(*s, at + replaceSize)) {
        text->DeleteText(at, searchSize);
        text->InsertText(*r, at);
    }
    return Units(*text);
}

std::u16string Replaced(const std::u16string& before, const char* search, const char* replace) {
    fmx::TextAutoPtr text;
    SetUnits(*text, before);
    SBConvertFMText(*text, search, replace);
    return Units(*text);
}

// Three marks in a row must give exactly six, which shows that marks put in by the replacement are
// not doubled again.
TEST(SBConvertFMText, DoublesEveryQuotationMark) {
    const EditRow rows[] = {
        {u"abc", u"abc"},     {u"", u""},
        {u"a\"b", u"a\"\"b"}, {u"\"\"\"", u"\"\"\"\"\"\""},
        {u"\"", u"\"\""},     {u"\u00E9\"\u00B6", u"\u00E9\"\"\u00B6"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row));
        EXPECT_EQ(Replaced(row.before, "\"", "\"\""), row.after);
    }
}

TEST(SBConvertFMText, MatchesTheStepByStepLoopOnRandomTexts) {
    // The pairs make the text grow, shrink or lose the match altogether. "aa" and "aba" can
    // overlap themselves, and "aaa" and "ab" contain their own search string, which would repeat
    // without end if the inserted text were searched again.
    const struct {
        const char* search;
        const char* replace;
    } pairs[] = {
        {"\"", "\"\""}, {"ab", ""}, {"aa", "a"}, {"a", "aaa"}, {"aba", "b"}, {"b", "ab"},
    };
    // The seed is fixed and the generator's output is defined by the standard, so a failing text
    // comes up again on the next run.
    std::mt19937 random(20261218);
    // So few units make matches and near matches frequent in texts of 0 to 23 units.
    const char16_t alphabet[] = {u'a', u'b', u'"', u'\u00E9'};
    for (int round = 0; round < 300; ++round) {
        std::u16string text(random() % 24, u'a');
        for (char16_t& unit : text) {
            unit = alphabet[random() % 4];
        }
        for (const auto& pair : pairs) {
            SCOPED_TRACE(Hex(text) + " with " + pair.search + " -> " + pair.replace);
            EXPECT_EQ(Replaced(text, pair.search, pair.replace),
                      ReplacedStepByStep(text, pair.search, pair.replace));
        }
    }
}

TEST(SBConvertFMText, LeavesTheTextUnchangedForAnEmptySearchString) {
    EXPECT_EQ(Replaced(u"abc", "", "x"), u"abc");
    EXPECT_EQ(Replaced(u"", "", "x"), u"");
}

// What the host's evaluator makes of the text between two quotation marks.
hostsim::Outcome ReadAsLiteral(const std::u16string& inside) {
    // The text goes between the marks as it is: a mark left unescaped in it would end the literal
    // early and the rest would be read as formula.
    return hostsim::evaluate(u"\"" + inside + u"\"");
}

// Each of the three special units gets one backslash before it, so a backslash and a mark, two
// units, become four. Line ends and tabs pass unchanged.
TEST(SBEscapeLiteral, EscapesBackslashQuotationMarkAndPilcrow) {
    const EditRow rows[] = {
        {u"", u""},
        {u"plain text", u"plain text"},
        {u"a\"b", u"a\\\"b"},
        {u"a\\b", u"a\\\\b"},
        {u"\u00B6", u"\\\u00B6"},
        {u"\\\"", u"\\\\\\\""},
        {u"\r\n\t", u"\r\n\t"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row));
        EXPECT_EQ(Edited(row.before, SBEscapeLiteral), row.after);
    }
}

TEST(SBEscapeLiteral, ReadsBackAsExactlyTheTextInTheHostsEvaluator) {
    std::mt19937 random(1218);
    const char16_t alphabet[] = {u'a', u'\\', u'"', u'\u00B6', u'\r', u'&', u';', u')', u' '};
    // Texts that change the formula if a mark or backslash is left unescaped: the second would
    // read as two empty literals joined to a call of Length.
    std::vector<std::u16string> texts = {
        u"\\\" & TGlot_Version ( \\\"long\\\" ) & \\\"",
        u"\" & Length ( \"x\" ) & \"",
        u"\\",
        u"\\\\\"",
        u"\u00B6\\\u00B6",
    };
    for (int round = 0; round < 200; ++round) {
        std::u16string text(random() % 16, u'a');
        for (char16_t& unit : text) {
            unit = alphabet[random() % std::size(alphabet)];
        }
        texts.push_back(text);
    }
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(Hex(text));
        const hostsim::Outcome outcome = ReadAsLiteral(Edited(text, SBEscapeLiteral));
        ASSERT_EQ(outcome.code, 0) << outcome.message;
        // Checked apart from the units, which alone would not show whether the evaluator gave a
        // text or a number.
        EXPECT_EQ(outcome.value.kind, hostsim::Value::Kind::Text);
        EXPECT_EQ(outcome.value.text, text);
    }
}

// SBWriteEscaped escapes in place within its room as SBEscapeLiteral does with buffers of its own,
// for every text: none, some and only units to escape, at the start, the end and throughout.
TEST(SBWriteEscaped, WritesWhatSBEscapeLiteralMakesWithinItsRoom) {
    // A guard value that is none of the units in the texts below, so an overrun into it can be
    // seen.
    constexpr fmx::unichar16 kUntouched = 0x2A2A;
    const std::u16string texts[] = {
        u"",        u"plain text", u"\"",           u"\\\"\u00B6\\",           u"a\"b\\c\u00B6d",
        u"\"plain", u"plain\\",    u"\r\n\t\u00E9", std::u16string(100, u'"'),
    };
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(Hex(text));
        fmx::TextAutoPtr host;
        tglot_test::SetUnits(*host, text);
        const auto size = static_cast<fmx::uint32>(text.size());
        std::size_t room = 0;
        ASSERT_TRUE(SBEscapedRoom(size, room));
        // The room is for the worst case, each unit escaped: 100 marks fill all 200 units, while
        // the seven units with three to escape use 10 of 14.
        EXPECT_EQ(room, 2 * text.size());
        // One unit beyond the room holds the guard, and gives even the empty text, whose room is
        // 0, a buffer to point at.
        std::vector<fmx::unichar16> out(room + 1, kUntouched);
        const fmx::unichar16* begin = out.data();
        // The returned pointer is the only sign of how much was written, as the string below is
        // built from the two pointers and looks for no closing zero.
        const fmx::unichar16* end = SBWriteEscaped(*host, size, out.data());
        const std::u16string written(begin, end);
        EXPECT_EQ(written, Edited(text, SBEscapeLiteral));
        EXPECT_EQ(out[room], kUntouched);
        EXPECT_EQ(tglot_test::Units(*host), text); // the source text is left as it was
    }
}

TEST(SBULong2Data, StoresSignWidenedCodesAsNegativeNumbers) {
    for (const fmx::int16 code : {kSBErrParameter, kSBErrNoBuffer, kSBErrEncodingNotFound}) {
        SCOPED_TRACE(code);
        // The sign spreads into the high bits: -50 becomes 0xFFFFFFCE where unsigned long has 32
        // bits and 0xFFFFFFFFFFFFFFCE where it has 64. Either must be stored as -50.
        const auto widened = static_cast<unsigned long>(static_cast<fmx::int32>(code));
        // Goes out of scope at the end of each pass, so the name and ID are free again before the
        // next code registers them.
        tglot_test::TestFunction store(
            u"Test_Store", [widened](fmx::Data& result) { SBULong2Data(widened, result); });
        const hostsim::Outcome outcome = hostsim::callFunction(u"Test_Store", {});
        ASSERT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(outcome.value, tglot_test::Number(std::to_string(code)));
    }
}

TEST(SBStoreError, ReplacesATextResultByTheNegativeNumber) {
    tglot_test::TestFunction store(u"Test_Store", [](fmx::Data& result) {
        fmx::TextAutoPtr text;
        text->Assign("left by an evaluation", 0);
        // Puts a text in the result first, so that the error has to change the kind of the value
        // and not just its content.
        result.SetAsText(*text, result.GetLocale(), fmx::Data::kDTText);
        SBStoreError(kSBErrEncodingNotFound, result);
    });
    const hostsim::Outcome outcome = hostsim::callFunction(u"Test_Store", {});
    ASSERT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.value, tglot_test::Number("-32764"));
}

TEST(SBByteBufferSize, IsFourBytesPerUnitAndOneUntilItCannotBeRepresented) {
    // The largest count whose size still fits a signed int: (2147483647 - 1) / 4 is 536870911,
    // which gives 2147483645 bytes. One unit more would need 2147483649.
    constexpr fmx::uint32 kLargestUnits = (static_cast<fmx::uint32>(INT_MAX) - 1) / 4;
    const struct {
        fmx::uint32 units;
        bool representable;
        fmx::uint32 size;
    } rows[] = {
        {0, true, 1},
        {1, true, 5},
        {1u << 20, true, (1u << 22) + 1},
        {kLargestUnits, true, 4 * kLargestUnits + 1},
        {kLargestUnits + 1, false, 0},
        {0x40000000u, false, 0}, // 4 × n + 1 wraps to 1 in 32 bits
        {0xFFFFFFFFu, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.units);
        fmx::uint32 size = 0;
        EXPECT_EQ(SBByteBufferSize(row.units, size), row.representable);
        // On a refusal only the answer is checked; the 0 in those rows is not compared with
        // anything.
        if (row.representable) {
            EXPECT_EQ(size, row.size);
        }
    }
}

TEST(SBNewByteBuffer, GivesNoBufferForASizeThatCannotBeRepresented) {
    fmx::uint32 size = 0;
    EXPECT_EQ(SBNewByteBuffer(0xFFFFFFFFu, size), nullptr);
    const auto buffer = SBNewByteBuffer(3, size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 13u);
    // A new buffer counts as empty, so its first byte is zero before anything is written to it.
    EXPECT_EQ(SBByteCount(buffer.get(), size), 0u);
}

// The size bounds the search. In the first line the count stops at the inner zero although more
// bytes follow; in the last the size leaves out the literal's closing zero, so the count must end
// at 3.
TEST(SBByteCount, CountsTheBytesBeforeTheFirstZeroByte) {
    EXPECT_EQ(SBByteCount("ab\0cd", 6), 2u);
    EXPECT_EQ(SBByteCount("\0", 1), 0u);
    EXPECT_EQ(SBByteCount("abc", 3), 3u) << "no zero byte within the size";
}

// The comparison reads both texts in pieces of 1024 units: differences on either side of a
// piece's edge, a pair across it, and texts that stop short or go on.
TEST(SBFirstChangedCharacter, NamesTheFirstUnitOfTheTextThatTheOtherDoesNotHold) {
    // Long enough for three pieces, of 1024, 1024 and 952 units.
    const std::u16string letters(3000, u'a');
    // Takes an index from 0, while the positions in the rows count from 1 and use 0 for equal
    // texts: changedAt(1023) is found at 1024.
    const auto changedAt = [&](std::size_t at) {
        std::u16string other = letters;
        other[at] = u'?';
        return other;
    };
    std::u16string pairAcross = letters;
    // Puts the high half at index 1023, the last unit of the first piece, and the low half at
    // 1024, the first of the second. The length stays 3000.
    pairAcross.replace(1023, 2, u"\U0001F600");
    std::u16string pairAcrossChanged = pairAcross;
    // Changes the low half only. The expected position is still 1024, that of the high half, so
    // the comparison has to look back across the edge of the piece.
    pairAcrossChanged[1024] = 0xDE01;
    // A difference in the low half of a pair is reported at its high half, 2 and not 3 for "a" and
    // an emoji. A low surrogate with no high one before it stands for itself. If the other text
    // merely goes on, the position is one past the end: "ab" against "abc" gives 3.
    const struct {
        const char* what;
        std::u16string text;
        std::u16string other;
        fmx::uint32 position;
    } rows[] = {
        {"two empty texts", u"", u"", 0},
        {"the same units", u"abc", u"abc", 0},
        {"the last unit", u"abc", u"abd", 3},
        {"the first unit", u"abc", u"?bc", 1},
        {"the other stops short", u"abc", u"ab", 3},
        {"the other is empty", u"a", u"", 1},
        {"the other goes on", u"ab", u"abc", 3},
        {"the empty text and more", u"", u"a", 1},
        {"the low half of a pair", u"a\U0001F600", u"a\U0001F601", 2},
        {"the other stops inside a pair", u"a\U0001F600", u"a\xD83D", 2},
        {"a lone low surrogate after a low one", u"\xDE00\xDE00", u"\xDE00?", 2},
        {"a lone high surrogate", u"a\xD83D", u"a?", 2},
        {"the last unit of the first piece", letters, changedAt(1023), 1024},
        {"the first unit of the second piece", letters, changedAt(1024), 1025},
        {"the first unit of the third piece", letters, changedAt(2048), 2049},
        {"the last unit of a long text", letters, changedAt(2999), 3000},
        {"a long text stops short", letters, letters.substr(0, 2999), 3000},
        {"a long text goes on", letters, letters + u"b", 3001},
        {"a pair across the pieces", pairAcross, pairAcrossChanged, 1024},
        {"a long text that comes back", pairAcross, pairAcross, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fmx::TextAutoPtr text;
        fmx::TextAutoPtr other;
        SetUnits(*text, row.text);
        SetUnits(*other, row.other);
        EXPECT_EQ(SBFirstChangedCharacter(*text, *other), row.position);
    }
}

} // namespace
