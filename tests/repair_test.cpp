// Tests of TGlot_Repair as a host meets it, in the built plug-in loaded beside the probe: the
// documented examples, the candidate list and its errors, layers as deep as a text holds, what it
// leaves alone (clean text in many languages and scripts, the kinds of text that a judge of
// letter pairs alone mistakes among them), the bytes that a set leaves undefined as other
// programs read them, short CJK and Hangul fields, emoji, dos, a corpus of sentences in many
// languages mis-read through one layer of every default candidate, two layers of every pair of
// them and three layers of each pair, wherever the layers keep the bytes, mixed fields, lines and
// tabs, losses, and a failure of every host call, of every call from one on and of every pair of
// calls.
#include "fault_sweep.h"
#include "functions_support.h"
#include "sets_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using tglot_test::EncodingNumber;

using hostsim::Outcome;
using hostsim::Value;
using tglot_test::Number;
using tglot_test::Text;
using tglot_test::Widened;

const bool kLoaded = (tglot_test::LoadPluginFolderForAllTests(), true);

constexpr int kUtf8 = 1;

// The default candidates, in their order, as a user would name them.
const char* const kDefaultCandidates[] = {
    "default",      "windows-1252",          "x-mac-roman",  "iso-8859-1",
    "windows-1250", "x-mac-centraleurroman", "windows-1251", "x-mac-cyrillic",
    "windows-1253", "windows-1254",          "windows-1257", "dos",
};

// The text that a program makes of the text's UTF-8 bytes when it reads them in the encoding.
std::u16string MisRead(const std::u16string& text, int encoding) {
    return tglot_test::HostText(tglot_test::HostBytes(text, kUtf8), encoding);
}

// Whether the mis-read kept every byte: the encoding writes it back as the same bytes, and as the
// sets' table does (sets_table.h).
bool KeepsTheBytes(const std::u16string& text, int encoding) {
    const std::u16string misRead = MisRead(text, encoding);
    return tglot_test::HostBytes(misRead, encoding) == tglot_test::HostBytes(text, kUtf8) &&
           tglot_test::HostWritesAsTheSetsTable(misRead, encoding);
}

Outcome Repair(const std::u16string& text) {
    return hostsim::callFunction(u"TGlot_Repair", {Text(text)});
}

std::u16string Layers(std::u16string text, int encoding, int count) {
    for (int layer = 0; layer < count; ++layer) {
        text = MisRead(text, encoding);
    }
    return text;
}

TEST(TGlotRepair, GivesTheDocumentedExamples) {
    tglot_test::ExpectResults(
        u"TGlot_Repair",
        {
            {"one layer of windows-1252", {Text(u"caf\u00C3\u00A9")}, Text(u"caf\u00E9")},
            {"two layers", {Text(u"caf\u00C3\u0192\u00C2\u00A9")}, Text(u"caf\u00E9")},
            {"a clean text", {Text(u"caf\u00E9")}, Text(u"caf\u00E9")},
            {"one layer of x-mac-roman", {Text(u"K\u221A\u2202nig")}, Text(u"K\u00F6nig")},
            {"an undefined byte of windows-1252 read as its C1 control",
             {Text(u"\u00C3\u0081")},
             Text(u"\u00C1")},
        });
}

TEST(TGlotRepair, LeavesAloneWhatItCannotOrNeedNotRepair) {
    tglot_test::ExpectResults(
        u"TGlot_Repair",
        {
            {"an empty text", {Text(u"")}, Text(u"")},
            {"plain ASCII", {Text(u"plain ASCII, 100%")}, Text(u"plain ASCII, 100%")},
            {"a byte lost to U+FFFD, with nothing beside it that shows a mis-read",
             {Text(u"caf\u00C3\uFFFD")},
             Text(u"caf\u00C3\uFFFD")},
            {"a byte lost to a question mark, so too", {Text(u"caf\u00C3?")}, Text(u"caf\u00C3?")},
            {"a mis-read through a multi-byte encoding",
             {Text(MisRead(u"\u00E9t\u00E9", 6))},
             Text(MisRead(u"\u00E9t\u00E9", 6))},
            {"a text that stops at U+0000 comes back whole",
             {Text(std::u16string(u"caf\u00C3\u00A9\0x", 7))},
             Text(std::u16string(u"caf\u00C3\u00A9\0x", 7))},
            {"a number comes back as its text", {Number("-12.5")}, Text(u"-12.5")},
            {"the result has the locale of the text",
             {Text(u"caf\u00C3\u00A9", "de_DE"), Text(u"", "ja_JP")},
             Text(u"caf\u00E9", "de_DE")},
            {"a clean text keeps its locale", {Text(u"ok", "fr_FR")}, Text(u"ok", "fr_FR")},
        });
}

// Each layer of windows-1252 doubles the units of é's mis-read or more: ten layers are about a
// thousand units, more than any text holds by accident, and every one is undone.
TEST(TGlotRepair, UndoesEveryLayerATextHolds) {
    for (const std::u16string& original :
         {std::u16string(u"\u00E9"), std::u16string(u"caf\u00E9 cr\u00E8me")}) {
        for (int layers = 1; layers <= 10; ++layers) {
            SCOPED_TRACE(std::to_string(layers) + " layers over " + tglot_test::Hex(original));
            const Outcome outcome = Repair(Layers(original, 3, layers));
            ASSERT_EQ(outcome.code, 0) << outcome.message;
            EXPECT_EQ(outcome.value, Text(original));
        }
    }
}

TEST(TGlotRepair, TriesTheListedCandidatesInTheirOrder) {
    const Value misRead = Text(u"caf\u00C3\u00A9");
    const Value repaired = Text(u"caf\u00E9");
    tglot_test::ExpectResults(
        u"TGlot_Repair",
        {
            {"one name", {misRead, Text(u"iso-8859-1")}, repaired},
            {"a candidate that cannot write the text", {misRead, Text(u"windows-1251")}, misRead},
            {"the most plausible candidate, not the first: x-mac-roman writes Ã© as CC A9, "
             "U+0329, a mark that text seldom puts on a letter",
             {misRead, Text(u"x-mac-roman\riso-8859-1")},
             repaired},
            {"a later candidate is tried when an earlier one fails",
             {misRead, Text(u"windows-1251\riso-8859-1")},
             repaired},
            {"names in any case with blanks around, and lines of blanks",
             {misRead, Text(u"  \r WINDOWS-1251 \r\r   \r Iso-8859-1  ")},
             repaired},
            {"line feeds and CR LF end lines too",
             {misRead, Text(u"windows-1251\nwindows-1253\r\niso-8859-1\n")},
             repaired},
            {"utf8 gives every text back as itself, which is no step: those after it are tried",
             {misRead, Text(u"utf8\riso-8859-1")},
             repaired},
            {"utf8 alone", {misRead, Text(u"utf8")}, misRead},
            {"a one-character name is default", {misRead, Text(u"x")}, repaired},
            {"a multi-byte encoding, named, where the mis-read kept every byte",
             {Text(MisRead(u"\u00E9t\u00E9", 6)), Text(u"x-mac-japanese")},
             Text(u"\u00E9t\u00E9")},
            {"an empty list is the default list", {misRead, Text(u"")}, repaired},
            {"a list of line ends and blanks is the default list",
             {misRead, Text(u"\r \n\r\n")},
             repaired},
            {"an unknown name", {misRead, Text(u"utf-8")}, Number("-32764")},
            {"an unknown name after a known one",
             {misRead, Text(u"iso-8859-1\rlatin1")},
             Number("-32764")},
            {"a tab is part of the name", {misRead, Text(u"iso-8859-1\t")}, Number("-32764")},
            {"an unknown name even for an empty text",
             {Text(u""), Text(u"nope")},
             Number("-32764")},
            {"three parameters", {misRead, Text(u""), Text(u"")}, Number("-50")},
        });
}

TEST(TGlotRepair, TheDefaultListIsTheTwelveCandidatesInOrder) {
    std::u16string list;
    for (const char* name : kDefaultCandidates) {
        list += Widened(name) + u"\r";
    }
    // Texts that the default list repairs through different candidates, and one it leaves.
    for (const std::u16string& text :
         {MisRead(u"Zażółć", 19), MisRead(u"Ελληνικά", 31), MisRead(u"ok ok", 4),
          MisRead(u"Ärger", 15), MisRead(u"\u00E9", 4) + u"\u65E5",
          MisRead(u"Vladim\u00EDr", EncodingNumber("dos"))}) {
        SCOPED_TRACE(tglot_test::Hex(text));
        const Outcome byDefault = Repair(text);
        const Outcome listed = hostsim::callFunction(u"TGlot_Repair", {Text(text), Text(list)});
        EXPECT_EQ(byDefault.code, 0);
        EXPECT_EQ(byDefault.value, listed.value);
    }
}

TEST(TGlotRepair, TheDefaultCandidateIsTheHostsEncoding) {
    const std::u16string misRead = MisRead(u"Ärger", 15); // x-mac-cyrillic
    hostsim::setDefaultEncoding(15);
    const Outcome asSet = hostsim::callFunction(u"TGlot_Repair", {Text(misRead), Text(u"default")});
    hostsim::resetControls();
    const Outcome asWindows1252 =
        hostsim::callFunction(u"TGlot_Repair", {Text(misRead), Text(u"default")});
    EXPECT_EQ(asSet.value, Text(u"Ärger"));
    EXPECT_EQ(asWindows1252.value, Text(misRead));
}

TEST(TGlotRepair, WithoutATextTheHostRefusesTheCall) {
    const Outcome none = hostsim::callFunction(u"TGlot_Repair", {});
    EXPECT_NE(none.code, 0) << "the host refuses a call without the text";
}

// The text that other programs make of the text's UTF-8 bytes when they read them in the
// encoding: a byte that the set leaves undefined becomes the character of its own number (the
// stand-in reads windows-1252's five so itself, and the others' as U+FFFD).
std::u16string MisReadByOtherPrograms(const std::u16string& text, int encoding) {
    std::u16string misRead;
    for (const char byte : tglot_test::HostBytes(text, kUtf8)) {
        const std::u16string read = tglot_test::HostText(std::string(1, byte), encoding);
        misRead += read == u"\uFFFD" ? std::u16string(1, static_cast<unsigned char>(byte)) : read;
    }
    return misRead;
}

// A byte that a default candidate leaves undefined, as the second byte of a two-byte sequence,
// read by other programs as the character of its number: each comes back, in a word and alone
// before a "?". Every default candidate that leaves a byte undefined is here.
TEST(TGlotRepair, TheBytesASetLeavesUndefinedComeBackAsOtherProgramsReadThem) {
    const struct {
        const char* candidate;
        std::u16string original;
    } rows[] = {
        {"windows-1252", u"\u00C1"},
        {"windows-1252", u"\u00CDsland"},
        {"windows-1252", u"\u00CFle"},
        {"windows-1252", u"\u00D0orp"},
        {"windows-1252", u"\u00DD"},
        {"windows-1250", u"\u00C1bel"},
        {"windows-1251", u"\u0408\u0443\u0433\u043E\u0441\u043B\u0430\u0432\u0438\u0458\u0430"},
        {"windows-1253", u"\u03BC\u03C0\u03BF\u03C1\u03CE"},
        {"windows-1254", u"\u00CDsland"},
        {"windows-1257", u"M\u00E1laga"},
    };
    for (const auto& row : rows) {
        const int encoding = EncodingNumber(row.candidate);
        SCOPED_TRACE(std::string(row.candidate) + " over " + tglot_test::Hex(row.original));
        const std::u16string misRead = MisReadByOtherPrograms(row.original, encoding);
        for (const char16_t* list : {u"", u"windows-1252\rwindows-1250\rwindows-1251\rwindows-"
                                          u"1253\rwindows-1254\rwindows-1257"}) {
            EXPECT_EQ(hostsim::callFunction(u"TGlot_Repair", {Text(misRead), Text(list)}).value,
                      Text(row.original));
        }
        EXPECT_EQ(Repair(misRead + u"?").value, Text(row.original + u"?"));
    }
}

// Sentences in many languages and scripts, each with characters beyond ASCII.
const char16_t* const kSentences[] = {
    u"Où est la bibliothèque ? Ça coûte déjà vingt-cinq euros.",       // French
    u"Größere Änderungen übernimmt der Bäcker für fünf Euro.",         // German
    u"¿Dónde está el niño? Mañana comeré piña y jalapeños.",           // Spanish
    u"A informação não está disponível; São Paulo é ótima.",           // Portuguese
    u"Zażółć gęślą jaźń, powiedział Łukasz.",                          // Polish
    u"Příliš žluťoučký kůň úpěl ďábelské ódy.",                        // Czech
    u"Işığı söndür, çünkü İstanbul'da gece oldu ve ağaçlar üşüyor.",   // Turkish
    u"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.",                             // Greek
    u"Съешь же ещё этих мягких французских булок, да выпей чаю.",      // Russian
    u"Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!",         // Ukrainian
    u"いろはにほへと、日本語の文章です。",                             // Japanese
    u"我能吞下玻璃而不伤身体。",                                       // Chinese
    u"다람쥐 헌 쳇바퀴에 타고파.",                                     // Korean
    u"Good morning \U0001F31E, coffee \u2615 and a party \U0001F389!", // emoji
};

// Expects the repair of the mis-read text to give the sentence back.
void ExpectRepaired(const std::u16string& misRead, const std::u16string& sentence) {
    const Outcome outcome = Repair(misRead);
    ASSERT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.value, Text(sentence));
}

// The host's own encodings that the corpus is repaired under, with the default list: the one
// "default" names, and so the first candidate, changes, and nothing else may.
struct HostEncoding {
    const char* name;
    int encoding;
};

std::ostream& operator<<(std::ostream& out, const HostEncoding& host) {
    return out << host.name;
}

const HostEncoding kHostEncodings[] = {{"windows-1252", 3}, {"x-mac-roman", 4}, {"utf8", kUtf8}};

class TGlotRepairUnderHostEncoding : public ::testing::TestWithParam<HostEncoding> {
protected:
    void SetUp() override { hostsim::setDefaultEncoding(GetParam().encoding); }
    void TearDown() override { hostsim::resetControls(); }
};

INSTANTIATE_TEST_SUITE_P(Hosts, TGlotRepairUnderHostEncoding, ::testing::ValuesIn(kHostEncodings),
                         [](const ::testing::TestParamInfo<HostEncoding>& row) {
                             std::string name = row.param.name;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

// The candidates whose layers the corpus is made of: the default list's named members (the host's
// own encoding is one of them, or utf8, which makes no layer).
const char* const kLayerCandidates[] = {
    "windows-1252", "x-mac-roman",    "iso-8859-1",   "windows-1250", "x-mac-centraleurroman",
    "windows-1251", "x-mac-cyrillic", "windows-1253", "windows-1254", "windows-1257",
};

// Every sentence mis-read through one layer of each candidate that keeps its bytes, through two
// layers of each pair of them, the same one twice included, and through three layers of each
// pair (the first again over the second), comes back whole.
TEST_P(TGlotRepairUnderHostEncoding, UndoesOneTwoAndThreeLayersOfEveryCandidate) {
    for (const char16_t* sentence : kSentences) {
        for (const char* first : kLayerCandidates) {
            SCOPED_TRACE(std::string(first) + " over " + tglot_test::Hex(sentence));
            if (!KeepsTheBytes(sentence, EncodingNumber(first))) {
                continue;
            }
            const std::u16string once = MisRead(sentence, EncodingNumber(first));
            ExpectRepaired(once, sentence);
            for (const char* second : kLayerCandidates) {
                SCOPED_TRACE(std::string(second) + " over that");
                if (!KeepsTheBytes(once, EncodingNumber(second))) {
                    continue;
                }
                const std::u16string twice = MisRead(once, EncodingNumber(second));
                ExpectRepaired(twice, sentence);
                if (KeepsTheBytes(twice, EncodingNumber(first))) {
                    SCOPED_TRACE(std::string(first) + " over that");
                    ExpectRepaired(MisRead(twice, EncodingNumber(first)), sentence);
                }
            }
        }
    }
}

// Clean fields that hold what mis-reads make, or whose bytes in some candidate are valid UTF-8
// of another script, come back exactly as given.
TEST_P(TGlotRepairUnderHostEncoding, GivesCleanTextBackUnchanged) {
    const struct {
        const char* name;
        std::u16string text;
    } rows[] = {
        {"Czech ř before an accented vowel (Thaana in x-mac-centraleurroman)", u"Jiří"},
        {"Czech ř before á", u"Dvořák"},
        {"Czech ř and í at a word's start", u"Příbram"},
        {"a Czech street", u"Masarykova třída"},
        {"Czech ď before á", u"Žďár nad Sázavou"},
        {"a Czech name that a repair of its mis-read must not take further", u"Mařík"},
        {"Slovak ľ, ť, ň and ú", u"Ľudovít Štúr, Ťahanovce, Kňažná"},
        {"Polish ó before ł", u"Zażółć gęślą jaźń, Łódź"},
        {"French ’ before a capital (Armenian in x-mac-roman)", u"l\u2019\u00C9glise"},
        {"French ’ before Œ", u"L\u2019\u0152uvre de Jeanne d\u2019Arc"},
        {"Russian Её (Ÿ in windows-1251)", u"\u0415\u0451"},
        {"Russian ещё", u"\u0415\u0449\u0451 \u0440\u0430\u0437"},
        {"Ukrainian є and ї", u"\u0427\u0443\u0454\u0448 \u0457\u0445"},
        {"Portuguese capitals with Ã", u"S\u00C3O PAULO, A\u00C7\u00C3O"},
        {"Vietnamese, precomposed", u"Ti\u1EBFng Vi\u1EC7t"},
        {"Vietnamese, with stacked combining marks", u"Tie\u0302\u0301ng Vie\u0323\u0302t"},
        {"a square root of pi (ù in x-mac-roman)", u"x = \u221A\u03C0"},
        {"a copyright sign and an omega", u"\u00A92024 \u03A9"},
        {"Ø and a no-break space (Arabic in windows-1252)", u"\u00D8\u00A012 mm"},
        {"German Öl", u"\u00D6l"},
        {"Turkish Şu", u"\u015Eu"},
        {"French Ça", u"\u00C7a"},
        {"Greek", u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC"},
        {"French quotation marks", u"Na\u00EFve \u00ABcaf\u00E9\u00BB"},
        {"the Apple logo of x-mac-roman, private use", u"\uF8FF Store"},
        {"plain ASCII",
         u"The quick brown fox jumps over the lazy dog. 0123456789 !\"#$%&'()*+,-./"},
        {"a capital before an ellipsis, in a sentence",
         u"Ele perguntou: \u00E9 verdade? \u00C9\u2026 n\u00E3o sei."},
        {"a word of capitals before an ellipsis", u"Le CAF\u00C9\u2026 est ferm\u00E9"},
        {"Romanian capitals before an ellipsis", u"NU \u0218TIU, MAM\u0102\u2026"},
        {"capitals before an em dash", u"MAM\u0102\u2014 TAT\u0102"},
        {"Polish capitals before an ellipsis", u"\u0141\u0104KA SI\u0118\u2026"},
        {"a Greek capital before an ellipsis", u"\u039F\u2026 \u03CC\u03C7\u03B9"},
        {"a capital, a no-break space and a colon", u"\u00C9\u00A0:"},
        {"Ukrainian \u0422\u0456",
         u"\u0422\u0456 \u043B\u044E\u0434\u0438 \u043F\u0440\u0438\u0439\u0448\u043B\u0438."},
        {"Russian \u0421\u0451", u"\u0421\u0451"},
        {"a musical key", u"\u0421\u0456 \u043C\u0430\u0436\u043E\u0440"},
        {"capitals before a superscript two", u"CAF\u00C9\u00B2"},
        {"capitals before a degree sign", u"MAM\u0102\u00B0"},
        {"capitals before a closing guillemet, French spacing", u"\u00C9T\u00C9\u00A0\u00BB"},
        {"capitals after an apostrophe", u"L\u2019\u00C9T\u00C9"},
        {"Russian capitals before an ellipsis", u"\u041F\u0420\u0418\u0412\u0415\u0422\u2026"},
        {"French o\u00F9", u"O\u00F9 ?"},
    };
    std::vector<std::u16string> texts(std::begin(kSentences), std::end(kSentences));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Repair(row.text).value, Text(row.text));
    }
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(tglot_test::Hex(text));
        EXPECT_EQ(Repair(text).value, Text(text));
    }
}

// Fields of which only a part was mis-read: each part is repaired alone.
TEST_P(TGlotRepairUnderHostEncoding, RepairsMixedFields) {
    const std::u16string address = u"N\u00E1m\u011Bst\u00ED M\u00EDru 5";
    const struct {
        const char* name;
        std::u16string text;
        std::u16string repaired;
    } rows[] = {
        {"a clean word beside a mis-read one", u"caf\u00E9 " + MisRead(u"caf\u00E9", 3),
         u"caf\u00E9 caf\u00E9"},
        {"a clean name beside a mis-read address",
         u"Ji\u0159\u00ED Nov\u00E1k, " + MisRead(address, 19),
         u"Ji\u0159\u00ED Nov\u00E1k, " + address},
        {"one mis-read line of three",
         u"premi\u00E8re ligne\r" + MisRead(u"deuxi\u00E8me ligne", 3) + u"\rtroisi\u00E8me",
         u"premi\u00E8re ligne\rdeuxi\u00E8me ligne\rtroisi\u00E8me"},
        {"lines ended by line feeds", MisRead(u"\u00E9t\u00E9", 4) + u"\n\u00E9t\u00E9\r\n",
         u"\u00E9t\u00E9\n\u00E9t\u00E9\r\n"},
        {"mis-read Latin beside clean emoji", MisRead(u"\u00E9t\u00E9", 3) + u" \U0001F31E!",
         u"\u00E9t\u00E9 \U0001F31E!"},
        {"mis-read Latin touching an emoji", MisRead(u"\u00E9t\u00E9", 3) + u"\U0001F31E",
         u"\u00E9t\u00E9\U0001F31E"},
        {"mis-read Latin beside CJK", u"\u6771\u4EAC " + MisRead(u"Caf\u00E9 Cr\u00E8me", 3),
         u"\u6771\u4EAC Caf\u00E9 Cr\u00E8me"},
        {"mis-read Russian beside clean Latin",
         u"Moscow: " + MisRead(u"\u041C\u043E\u0441\u043A\u0432\u0430", 3),
         u"Moscow: \u041C\u043E\u0441\u043A\u0432\u0430"},
        {"two layers beside one",
         MisRead(MisRead(u"\u00FC", 3), 3) + u" " + MisRead(u"B\u00E4r", 4), u"\u00FC B\u00E4r"},
        {"parts mis-read through two candidates", MisRead(u"Zaž", 19) + u", " + MisRead(u"Ölé", 4),
         u"Za\u017E, \u00D6l\u00E9"},
        {"a line that its own steps leave mis-read beside a clean word",
         u"ok\rcaf\u00E9 " + MisRead(u"cr\u00E8me br\u00FBl\u00E9e", 3),
         u"ok\rcaf\u00E9 cr\u00E8me br\u00FBl\u00E9e"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Repair(row.text).value, Text(row.repaired));
    }
}

// Cells and lines that were mis-read apart, each through its own candidate or not at all.
TEST_P(TGlotRepairUnderHostEncoding, RepairsLinesAndTabs) {
    const std::u16string greek = u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC";
    const std::u16string german = u"Gr\u00F6\u00DFe";
    const std::u16string czech = u"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD";
    const struct {
        const char* name;
        std::u16string text;
        std::u16string repaired;
    } rows[] = {
        {"the cells of a row, each through its own candidate",
         MisRead(german, EncodingNumber("windows-1252")) + u"\t" +
             MisRead(greek, EncodingNumber("windows-1253")) + u"\tcaf\u00E9",
         german + u"\t" + greek + u"\tcaf\u00E9"},
        {"lines of one layer, two layers and none",
         MisRead(czech, EncodingNumber("windows-1250")) + u"\r" +
             MisRead(MisRead(german, EncodingNumber("x-mac-roman")),
                     EncodingNumber("windows-1252")) +
             u"\r\n" + greek,
         czech + u"\r" + german + u"\r\n" + greek},
        {"an empty line and a line of blanks between",
         MisRead(german, 3) + u"\r\r \t \r" + MisRead(czech, 19), german + u"\r\r \t \r" + czech},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Repair(row.text).value, Text(row.repaired));
    }
}

// What the letter pairs of a single-byte mis-read alone never show: short CJK and Hangul fields,
// emoji whose variation selector was mis-read, dos's box-drawing readings, and on a host of
// x-mac-roman a text that its own encoding would read as a combining mark.
TEST_P(TGlotRepairUnderHostEncoding, RepairsShortFieldsEmojiAndDos) {
    const struct {
        const char* name;
        std::u16string text;
        std::u16string repaired;
    } rows[] = {
        {"a Hangul syllable alone", u"\u00EB\u00B0\u2022", u"\uBC15"},
        {"a Han character whose last byte is a C1 control", u"\u00E5\u00BE\u0090", u"\u5F90"},
        {"two Han characters", MisRead(u"\u4E1C\u4EAC", 3), u"\u4E1C\u4EAC"},
        {"an emoji with its variation selector", u"Ok \u00E2\u0153\u201D\u00EF\u00B8\u008F",
         u"Ok \u2714\uFE0F"},
        {"an emoji sequence joined by U+200D",
         MisRead(u"\U0001F468\u200D\U0001F469\u200D\U0001F467", 3),
         u"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"dos", u"Vladim\u251C\u00A1r", u"Vladim\u00EDr"},
        {"Portuguese ã, which x-mac-roman reads as a combining mark", u"S\u00C3\u00A3o Paulo",
         u"S\u00E3o Paulo"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Repair(row.text).value, Text(row.repaired));
    }
}

// Where bytes were lost when the text was read (U+FFFD, or "?"), the rest is repaired and the
// sequence that a loss broke is read as the loss alone; a field cut inside its last sequence
// ends in U+FFFD.
TEST_P(TGlotRepairUnderHostEncoding, RepairsAroundLostBytes) {
    const struct {
        const char* name;
        std::u16string text;
        std::u16string repaired;
    } rows[] = {
        {"a lost byte after the lead of its sequence, read as the loss alone",
         u"\u00C3\u00A9t\u00C3?", u"\u00E9t?"},
        {"a lost byte in a word between mis-read words",
         u"Na\u00C3\u00AFve caf\u00C3\uFFFD cr\u00C3\u00A8me", u"Na\u00EFve caf\uFFFD cr\u00E8me"},
        {"a whole character lost to a question mark", u"caf? \u00C3\u00A9t\u00C3\u00A9",
         u"caf? \u00E9t\u00E9"},
        {"a lost last byte of a three-byte sequence",
         u"l\u00E2\u20AC\u2122\u00C3\u00A9t\u00C3\u00A9 \u00E2\u20AC\uFFFD",
         u"l\u2019\u00E9t\u00E9 \uFFFD"},
        {"a byte lost inside a word, the sequences around it whole",
         u"\u00C3\u00A9\u00C3\uFFFD\u00C3\u00A9", u"\u00E9\uFFFD\u00E9"},
        {"a field cut inside its last sequence", u"\u00C3\u00A9t\u00C3", u"\u00E9t\uFFFD"},
        {"a question mark after a repaired word stays one", u"\u00C3\u00A9t\u00C3\u00A9?",
         u"\u00E9t\u00E9?"},
        {"a clean word before a broken one", u"\u00E9 \u00C3\u00A9\u00C3?", u"\u00E9 \u00E9?"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Repair(row.text).value, Text(row.repaired));
    }
}

// Of the candidates that pass, the most plausible outcome wins: windows-1250 writes these
// windows-1257 mis-reads exactly too, as valid UTF-8 of rarer letters, and is tried first.
TEST_P(TGlotRepairUnderHostEncoding, TakesTheMostPlausibleCandidateNotTheFirst) {
    for (const std::u16string& text :
         {std::u16string(u"P\u00E4rnu"), std::u16string(u"\u00D5ism\u00E4e"),
          std::u16string(u"\u0160al\u010Dininkai"),
          std::u16string(u"\u0113\u0123\u012B\u0137\u013C\u0146\u014D\u016B"),
          std::u16string(u"caf\u00E9")}) {
        SCOPED_TRACE(tglot_test::Hex(text));
        EXPECT_EQ(Repair(MisRead(text, EncodingNumber("windows-1257"))).value, Text(text));
    }
    EXPECT_EQ(Repair(u"caf\u00C3\u00A9").value, Text(u"caf\u00E9"))
        << "x-mac-roman or utf8 as the host's encoding decides nothing";
}

// A repaired text is not repaired further into another script.
TEST_P(TGlotRepairUnderHostEncoding, StopsAtTheRepairedText) {
    for (const std::u16string& text :
         {std::u16string(u"Ma\u0159\u00EDk"), std::u16string(u"Ji\u0159\u00ED Dvo\u0159\u00E1k")}) {
        SCOPED_TRACE(tglot_test::Hex(text));
        EXPECT_EQ(Repair(MisRead(text, 19)).value, Text(text));
        EXPECT_EQ(Repair(MisRead(MisRead(text, 19), 3)).value, Text(text));
    }
}

// A text is first looked through for anything beyond ASCII in pieces of 1,024 units: a mis-read
// on every edge of a piece is seen.
TEST(TGlotRepair, SeesAMisReadAtEveryEdgeOfThePiecesTheTextIsFirstReadIn) {
    for (const std::size_t before : {1021, 1022, 1023, 1024, 1025, 2046, 2047, 2048}) {
        SCOPED_TRACE(before);
        const std::u16string head = std::u16string(before - 1, u'a') + u" ";
        EXPECT_EQ(Repair(head + u"\u00C3\u00A9t\u00C3\u00A9").value, Text(head + u"\u00E9t\u00E9"));
        EXPECT_EQ(Repair(head + u"\u00C3\u0153ber").value, Text(head + u"\u00DCber"));
    }
}

TEST(TGlotRepair, SurvivesTheFailureOfEachHostCall) {
    const struct {
        std::vector<Value> parameters;
        Value expected;
    } rows[] = {
        {{Text(u"caf\u00C3\u0192\u00C2\u00A9")}, Text(u"caf\u00E9")},
        {{Text(u"\u00C3\u0081"), Text(u"iso-8859-5\r windows-1252")}, Text(u"\u00C1")},
        {{Text(u"caf\u00E9")}, Text(u"caf\u00E9")},
        {{Text(u"Ji\u0159\u00ED")}, Text(u"Ji\u0159\u00ED")},
        {{Text(u"P\u0106\u00A4rnu")}, Text(u"P\u00E4rnu")},
        {{Text(u"caf\u00E9 caf\u00C3\u00A9")}, Text(u"caf\u00E9 caf\u00E9")},
        {{Text(u"ok\rcaf\u00C3\u00A9")}, Text(u"ok\rcaf\u00E9")},
        {{Text(u"\u00C3\u00A9t\u00C3?")}, Text(u"\u00E9t?")},
        {{Text(u"")}, Text(u"")},
        {{Text(u"a"), Text(u"utf8\rnope")}, Number("-32764")},
        {{Text(u"a"), Text(u""), Text(u"")}, Number("-50")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.expected));
        tglot_test::ExpectEveryHostFailureHandled(u"TGlot_Repair", row.parameters, row.expected);
    }
}

// Two failures in one call: the second may meet the clean-up of the first. A step, and a text
// repaired in pieces around a lost byte.
TEST(TGlotRepair, SurvivesTheFailureOfEachPairOfHostCalls) {
    const struct {
        std::vector<Value> parameters;
        Value expected;
    } rows[] = {
        {{Text(u"\u00C3\u00A9"), Text(u"windows-1251\rdefault")}, Text(u"\u00E9")},
        {{Text(u"\u00E9 \u00C3\u00A9\u00C3?"), Text(u"windows-1252")}, Text(u"\u00E9 \u00E9?")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.expected));
        for (const int32_t code : tglot_test::kFailureCodes) {
            Outcome outcome;
            const uint64_t failing = tglot_test::SweepHostFaults(
                tglot_test::FaultMode::EachPair, code,
                [&] { outcome = hostsim::callFunction(u"TGlot_Repair", row.parameters); },
                [&](bool failed) {
                    if (!failed || outcome.code == 0) {
                        EXPECT_EQ(outcome.value, row.expected) << ::testing::PrintToString(outcome);
                    }
                });
            EXPECT_GT(failing, 0u);
        }
    }
}

} // namespace
