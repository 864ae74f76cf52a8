// Tests of the cost of a text under the model of real text, linked into this program with the
// stand-in host: costs add up over the stretches between ASCII blanks, punctuation and symbols
// (what the changes between readings are scored by); an empty span, the count and lone
// surrogates; and real words of many scripts cheaper than what a program makes of their bytes in
// another set, and than the outcomes of mis-judged repairs.
#include "functions/text_model.h"

#include "functions_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using tglot_test::EncodingNumber;

using tglot_test::Hex;

SBCost Cost(const std::u16string& text) {
    return SBTextCost(reinterpret_cast<const fmx::unichar16*>(text.data()),
                      static_cast<fmx::uint32>(text.size()));
}

// The cost of the units alone in a buffer of their own, exactly as long: a read beyond it is
// the sanitizers' to see.
SBCost CostAlone(const std::u16string& text) {
    const std::vector<fmx::unichar16> units(text.begin(), text.end());
    return SBTextCost(units.data(), static_cast<fmx::uint32>(units.size()));
}

// An ASCII blank, punctuation or symbol: what ends a stretch whose cost does not look past it.
bool EndsStretch(char16_t unit) {
    const bool alphanumeric = (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') ||
                              (unit >= u'a' && unit <= u'z');
    const bool printable = unit > u' ' && unit < 0x7F;
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n' ||
           (printable && !alphanumeric);
}

// The sum of the costs of the text's stretches and of the characters between them, each alone.
SBCost CostOfPieces(const std::u16string& text) {
    SBCost total = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || EndsStretch(text[at])) {
            total += CostAlone(text.substr(start, at - start));
            if (at < text.size()) {
                total += CostAlone(text.substr(at, 1));
            }
            start = at + 1;
        }
    }
    return total;
}

TEST(SBTextCost, AddsUpOverTheStretchesBetweenAsciiBlanksAndPunctuation) {
    const std::u16string rows[] = {
        u"a b",
        u"Le CAFÉ… est fermé",
        u"Ele perguntou: é verdade? É… não sei.",
        u"l'homme-là, (voilà)!",
        u"Ті люди прийшли.\r\nСі мажор\tСё",
        u"ΟΙ… όχι—ναι",
        u"中文,한국어 日本語です。",
        u"x=∑y+∫z",
        u"a\u0301 \u0301b",
        u"abcабв١٢a",
        u"😀!\U0001F44D\uFE0F?",
        u"\xD83D.\xDE00-\xDE00\xD83D",
        u"€5 + 10%",
        u"\u00C3\u00A9t\u00C3\u00A9 \u00E2\u20AC\u201C ok",
    };
    for (const std::u16string& text : rows) {
        EXPECT_EQ(Cost(text), CostOfPieces(text)) << Hex(text);
    }
}

// Texts drawn from letters of many scripts, marks, signs, CJK, pairs, lone halves and the ASCII
// that ends stretches.
TEST(SBTextCost, AddsUpOverTheStretchesOfGeneratedTexts) {
    static const char16_t kUnits[] = {
        u'a',   u'Z',   u'7',   u' ',   u'\t',  u'\n',  u'.',   u'\'',  u'-',   u'?',
        u'+',   0x00E9, 0x00C9, 0x00DF, 0x0142, 0x0103, 0x0416, 0x0456, 0x03A9, 0x03AC,
        0x05D0, 0x0627, 0x0E01, 0x0301, 0x0308, 0x00B7, 0x2019, 0x2026, 0x2014, 0x00B0,
        0x00B2, 0x20AC, 0x2211, 0x2500, 0x02C6, 0x0080, 0x00A0, 0x00AD, 0x4E2D, 0x3042,
        0xFF76, 0xAC00, 0xE000, 0xFFFD, 0x0661, 0xD83D, 0xDE00, 0xFE0F};
    std::mt19937 random(16);
    for (int each = 0; each < 5000; ++each) {
        std::u16string text;
        const int count = static_cast<int>(random() % 24);
        for (int at = 0; at < count; ++at) {
            text += kUnits[random() % (sizeof kUnits / sizeof kUnits[0])];
        }
        ASSERT_EQ(Cost(text), CostOfPieces(text)) << Hex(text);
    }
}

TEST(SBTextCost, CostsNothingForAnEmptySpan) {
    EXPECT_EQ(SBTextCost(nullptr, 0), 0);
    const std::u16string text = u"café";
    EXPECT_EQ(SBTextCost(reinterpret_cast<const fmx::unichar16*>(text.data()), 0), 0);
}

// A count shorter than the buffer, whose tail would change the cost were it read: a letter or a
// mark that goes on the word, the low half of a pair, a letter that a sign or a Han character is
// glued to, a variable after a mathematical sign.
TEST(SBTextCost, ReadsNothingBeyondTheCount) {
    const struct {
        const char* what;
        std::u16string buffer;
        std::size_t count;
    } rows[] = {
        {"a letter after the word", u"caféx", 4},
        {"a mark after the word", u"cafe\u0301", 4},
        {"the low half of a pair", u"a\U0001F600", 2},
        {"a letter after a sign", u"a…b", 2},
        {"a letter after Han", u"中a", 1},
        {"a variable after a sign", u"∑x", 1},
        {"a Cyrillic letter after an Arabic-Indic digit", u"١ж", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::u16string counted = row.buffer.substr(0, row.count);
        ASSERT_NE(Cost(row.buffer), Cost(counted)) << "the tail would not change the cost";
        EXPECT_EQ(SBTextCost(reinterpret_cast<const fmx::unichar16*>(row.buffer.data()),
                             static_cast<fmx::uint32>(row.count)),
                  CostAlone(counted));
    }
}

// A lone half of a pair, either half, at either end or reversed, costs what a noncharacter (a
// stranger) costs in its place; a pair is one character, which costs less.
TEST(SBTextCost, TakesALoneSurrogateForAStranger) {
    const std::u16string stranger = u"\uFFFF";
    const std::u16string otherStranger = u"\uFFFE";
    EXPECT_EQ(Cost(u"\xD83D"), Cost(stranger));
    EXPECT_EQ(Cost(u"\xDE00"), Cost(stranger));
    EXPECT_EQ(Cost(u"ab\xD83D"), Cost(u"ab" + stranger));
    EXPECT_EQ(Cost(u"\xDE00"
                   u"ab"),
              Cost(stranger + u"ab"));
    EXPECT_EQ(Cost(u"\xDE00\xD83D"), Cost(stranger + otherStranger));
    EXPECT_LT(Cost(u"\U0001F600"), Cost(u"\xD83D"));
    EXPECT_LT(Cost(u"\U0001F600"), Cost(u"\xDE00\xD83D"));
}

constexpr int kUtf8 = 1;

// What a program makes of the text's UTF-8 bytes when it reads them in the encoding, as the host
// reads them.
std::u16string MisRead(const std::u16string& text, const char* encoding) {
    return tglot_test::HostText(tglot_test::HostBytes(text, kUtf8), EncodingNumber(encoding));
}

TEST(SBTextCost, FindsRealWordsCheaperThanTheirMisReads) {
    const struct {
        const char* language;
        std::u16string text;
        const char* misReadIn;
    } rows[] = {
        {"French", u"café", "windows-1252"},
        {"French", u"Où est l'hôtel ?", "x-mac-roman"},
        {"Portuguese", u"São Paulo", "windows-1252"},
        {"Portuguese", u"São Paulo", "x-mac-roman"},
        {"German", u"Straße", "iso-8859-1"},
        {"Polish", u"Łódź", "windows-1250"},
        {"Czech", u"příliš žluťoučký kůň", "x-mac-centraleurroman"},
        {"Romanian", u"MAMĂ", "windows-1250"},
        {"Turkish", u"İstanbul'da", "windows-1254"},
        {"Lithuanian", u"ačiū", "windows-1257"},
        {"Russian", u"Москва", "windows-1251"},
        {"Russian", u"Москва", "windows-1252"},
        {"Ukrainian", u"Ті люди", "x-mac-cyrillic"},
        {"Greek", u"Καλημέρα", "windows-1253"},
        {"Greek", u"Ζωή", "windows-1252"},
        {"Hebrew", u"שלום", "windows-1252"},
        {"Arabic", u"مرحبا", "windows-1252"},
        {"Chinese", u"中文", "windows-1252"},
        {"Japanese", u"日本語です", "x-mac-roman"},
        {"Korean", u"한국어", "windows-1252"},
        {"Korean", u"박", "windows-1252"},
        {"Vietnamese", u"Việt Nam", "windows-1252"},
        {"emoji", u"Ok ✔️", "windows-1252"},
        {"punctuation", u"“quoted” — yes…", "dos"},
    };
    for (const auto& row : rows) {
        const std::u16string misRead = MisRead(row.text, row.misReadIn);
        SCOPED_TRACE(std::string(row.language) + " through " + row.misReadIn + ": " +
                     Hex(row.text) + " against " + Hex(misRead));
        ASSERT_NE(misRead, row.text);
        EXPECT_LT(Cost(row.text), Cost(misRead));
    }
}

// Clean texts that an older judgement took for mis-reads, against what it made of them. Where
// the model finds a wrong repair about as plausible as the text (MAMĂ… and MAMÅ, Ο… and υ), the
// margin by which a repair must gain decides: the repair's tests hold those.
TEST(SBTextCost, FindsCleanTextCheaperThanWhatAWrongRepairMadeOfIt) {
    const struct {
        std::u16string clean;
        std::u16string wronglyRepaired;
    } rows[] = {
        {u"Ele perguntou: é verdade? É… não sei.", u"Ele perguntou: é verdade? Ʌ não sei."},
        {u"Le CAFÉ… est fermé", u"Le CAFɅ est fermé"},
        {u"ŁĄKA SIĘ…", u"ŁĄKA SIʅ"},
        {u"Ті люди прийшли.", u"ҳ люди прийшли."},
        {u"Сё", u"Ѹ"},
        {u"Сі мажор", u"ѳ мажор"},
        {u"São Paulo", u"Ṣo Paulo"},
    };
    for (const auto& row : rows) {
        EXPECT_LT(Cost(row.clean), Cost(row.wronglyRepaired))
            << Hex(row.clean) << " against " << Hex(row.wronglyRepaired);
    }
}

} // namespace
