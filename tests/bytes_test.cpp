// Tests of TGlot_Bytes as a host meets it, in the built plug-in loaded beside the probe: the
// documented examples, the errors, the pairs held to the host's own bytes, and the round trip
// with TGlot_FromBytes and TGlot_Check over every encoding and a text of every character set,
// where Check must name the first position that the round trip changes; and a failure of every
// host call in turn.
#include "functions_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hostsim::Outcome;
using hostsim::Value;
using tglot_test::kEncodingNames;
using tglot_test::Number;
using tglot_test::Text;
using tglot_test::Widened;

const bool kLoaded = (tglot_test::LoadPluginFolderForAllTests(), true);

Outcome Call(const char16_t* function, const std::u16string& text, const char* encoding) {
    return hostsim::callFunction(function, {Text(text), Text(Widened(encoding))});
}

TEST(TGlotBytes, GivesTheHostsBytesAsUpperCasePairs) {
    tglot_test::ExpectResults(
        u"TGlot_Bytes",
        {
            {"é in utf8", {Text(u"\u00E9"), Text(u"utf8")}, Text(u"C3A9")},
            {"é in x-mac-roman", {Text(u"\u00E9"), Text(u"x-mac-roman")}, Text(u"8E")},
            {"a character outside the BMP",
             {Text(u"\U0001F600"), Text(u"utf8")},
             Text(u"F09F9880")},
            {"what the encoding cannot write is written as the host does",
             {Text(u"a\u65E5"), Text(u"iso-8859-1")},
             Text(u"613F")},
            {"encoding 0 is the host's default, windows-1252",
             {Text(u"\u20AC"), Text(u"")},
             Text(u"80")},
            {"names in any case with blanks around",
             {Text(u"\u00E9"), Text(u"  UTF8 ")},
             Text(u"C3A9")},
            {"an empty text", {Text(u""), Text(u"utf8")}, Text(u"")},
            {"a text is cut before U+0000",
             {Text(std::u16string(u"ab\0cd", 5)), Text(u"utf8")},
             Text(u"6162")},
            {"a number is written as its text", {Number("12.5"), Text(u"utf8")}, Text(u"31322E35")},
            {"the result has the locale of the text",
             {Text(u"A", "de_DE"), Text(u"utf8", "ja_JP")},
             Text(u"41", "de_DE")},
        });
}

// The three functions of a text and an encoding share their parameter rules.
TEST(TextAndEncodingFunctions, AnswerTheSameParameterErrors) {
    for (const char16_t* function : {u"TGlot_Bytes", u"TGlot_FromBytes", u"TGlot_Check"}) {
        SCOPED_TRACE(tglot_test::Hex(function));
        tglot_test::ExpectResults(
            function,
            {
                {"no parameter", {}, Number("-50")},
                {"one parameter", {Text(u"41")}, Number("-50")},
                {"three parameters", {Text(u"41"), Text(u"utf8"), Text(u"utf8")}, Number("-50")},
                {"an unknown encoding", {Text(u"41"), Text(u"utf-8")}, Number("-32764")},
                {"an encoding with a tab after it",
                 {Text(u"41"), Text(u"utf8\t")},
                 Number("-32764")},
            });
    }
}

// The reference for TGlot_Check: the position, from 1, of the first unit of text that back does
// not hold at its place, moved onto the first unit of a surrogate pair; 0 when back is text.
std::size_t FirstChange(const std::u16string& text, const std::u16string& back) {
    if (text == back) {
        return 0;
    }
    std::size_t at = 0;
    while (at < text.size() && at < back.size() && text[at] == back[at]) {
        ++at;
    }
    if (at > 0 && at < text.size() && text[at] >= 0xDC00 && text[at] <= 0xDFFF &&
        text[at - 1] >= 0xD800 && text[at - 1] <= 0xDBFF) {
        --at;
    }
    return at + 1;
}

// A text of each character set, by encoding number: characters that set holds and most others
// do not. Encoding 0 is windows-1252 here, the host's default.
const char16_t* const kSetTexts[37] = {
    u"\u20AC\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152", // default
    u"a\u00E9\u20AC\U0001F600\U0001D11E",                                  // utf8
    u"\u2554\u2550\u2557\u2502\u2591\u2592\u2593\u03B1\u00DF\u0393\u03C0", // dos
    u"\u20AC\u0160\u2030\u0153\u0178",                                     // windows-1252
    u"\u2202\u2211\u220F\u03C0\u221A\u221E\u2248\u2260\uFB01",             // x-mac-roman
    u"\u00FE\u00FF\u00A4",                                                 // iso-8859-1
    u"\u65E5\u672C\u8A9E\u3072\u3089\u304C\u306A\uFF71",                   // x-mac-japanese
    u"\u65E5\u672C\u8A9E\u30AB\u30BF\u30AB\u30CA",                         // euc-jp
    u"\uD55C\uAD6D\uC5B4",                                                 // x-mac-korean
    u"\uD55C\uAD6D\uC5B4",                                                 // euc-kr
    u"\uD55C\uAD6D\uB620",                                                 // johab
    u"\u7E41\u9AD4\u4E2D\u6587",                                           // x-mac-chinesetrad
    u"\u7E41\u9AD4\u4E2D\u6587",                                           // big5
    u"\u7B80\u4F53\u4E2D\u6587",                                           // x-mac-chinesesimp
    u"\u7B80\u4F53\u4E2D\u6587",                                           // gb2312
    u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439",                         // x-mac-cyrillic
    u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439\u0402",                   // windows-1251
    u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439\u2116",                   // iso-8859-5
    u"\u0141\u00F3d\u017A\u011A",                                          // x-mac-centraleurroman
    u"\u0141\u00F3d\u017A\u011A\u0159",                                    // windows-1250
    u"\u0141\u00F3d\u017A\u011A\u0159",                                    // iso-8859-2
    u"\u0130stanbul\u011F\u00FC\u015F\u0131",                              // x-mac-turkish
    u"\u0130stanbul\u011F\u00FC\u015F\u0131",                              // windows-1254
    u"\u0126\u011D\u016D\u017C",                                           // iso-8859-3
    u"\u0130\u011F\u015F\u0131",                                           // iso-8859-9
    u"\u0104\u010D\u0119\u0117\u012F\u0161\u0173\u016B\u017E",             // windows-1257
    u"\u0100\u0112\u0122\u012A\u0136\u013B\u0145\u014C\u0156\u016A",       // iso-8859-4
    u"\u0639\u0631\u0628\u064A",                                           // x-mac-arabic
    u"\u0639\u0631\u0628\u064A\u067E",                                     // windows-1256
    u"\u0639\u0631\u0628\u064A",                                           // iso-8859-6
    u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",                   // x-mac-greek
    u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",                   // windows-1253
    u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",                   // iso-8859-7
    u"\u05E2\u05D1\u05E8\u05D9\u05EA",                                     // x-mac-hebrew
    u"\u05E2\u05D1\u05B0\u05E8\u05D9\u05EA",                               // windows-1255
    u"\u05E2\u05D1\u05E8\u05D9\u05EA",                                     // iso-8859-8
    u"\u20AC\u0160\u0161\u017D\u017E\u0152\u0153\u0178",                   // iso-8859-15
};

// For every encoding and the text of every set: the pairs are the host's bytes; read back they
// give the text wherever Check says 0, as they must at least for the set's own text; and where
// the encoding cannot write the text, Check names the first position that the round trip
// changes.
TEST(TGlotBytes, RoundTripsThroughFromBytesWhereCheckFindsNoChange) {
    int changed = 0;
    for (int encoding = 0; encoding < 37; ++encoding) {
        const char* name = kEncodingNames[encoding];
        for (int set = 0; set < 37; ++set) {
            SCOPED_TRACE(std::string(name) + ", the text of " + kEncodingNames[set]);
            const std::u16string text = kSetTexts[set];
            const Outcome bytes = Call(u"TGlot_Bytes", text, name);
            ASSERT_EQ(bytes.code, 0) << bytes.message;
            EXPECT_EQ(bytes.value,
                      Text(tglot_test::HexPairs(tglot_test::HostBytes(text, encoding))));

            const Outcome back = Call(u"TGlot_FromBytes", bytes.value.text, name);
            ASSERT_EQ(back.code, 0) << back.message;
            ASSERT_EQ(back.value.kind, Value::Kind::Text) << ::testing::PrintToString(back);

            const Outcome check = Call(u"TGlot_Check", text, name);
            ASSERT_EQ(check.code, 0) << check.message;
            const std::size_t position = FirstChange(text, back.value.text);
            EXPECT_EQ(check.value, Number(std::to_string(position)));
            if (set == encoding) {
                EXPECT_EQ(back.value, Text(text)) << "the set's own text";
            }
            changed += position != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 0) << "every encoding wrote every text";
}

// A field's bytes are spelt on the stack and a longer text's in a buffer, over its bytes or in one
// of its own: every length around those limits gives the host's bytes, read back by FromBytes.
TEST(TGlotBytes, SpellsFieldsAndLongerTextsAlike) {
    for (const std::size_t units : {1, 42, 43, 63, 64, 65, 127, 128, 129, 300}) {
        for (const char16_t* unit : {u"a", u"\u00E9", u"\u65E5"}) {
            const std::u16string text(units, *unit);
            SCOPED_TRACE(std::to_string(units) + " units of " + tglot_test::Hex(unit));
            const Outcome bytes = Call(u"TGlot_Bytes", text, "utf8");
            ASSERT_EQ(bytes.code, 0) << bytes.message;
            EXPECT_EQ(bytes.value, Text(tglot_test::HexPairs(tglot_test::HostBytes(text, 1))));
            const Outcome back = Call(u"TGlot_FromBytes", bytes.value.text, "utf8");
            EXPECT_EQ(back.value, Text(text));
        }
    }
}

TEST(TGlotBytes, SurvivesTheFailureOfEachHostCall) {
    const struct {
        std::vector<Value> parameters;
        Value expected;
    } rows[] = {
        {{Text(u"\u00E9\u65E5"), Text(u"utf8")}, Text(u"C3A9E697A5")},
        {{Text(u"\u00E9"), Text(u" X-MAC-ROMAN ")}, Text(u"8E")},
        {{Text(u""), Text(u"utf8")}, Text(u"")},
        {{Text(u"a"), Text(u"nope")}, Number("-32764")},
        {{Text(u"a")}, Number("-50")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.expected));
        tglot_test::ExpectEveryHostFailureHandled(u"TGlot_Bytes", row.parameters, row.expected);
    }
}

} // namespace
