// Tests of TGlot_Transcode as a host meets it: the built plug-in loaded from its bundle with the
// probe beside it, the function called through the host's registry with chosen parameters and
// locales. The documented examples, the parameter-count and name errors, the refusal of
// ill-formed bytes in every tested encoding and of none in the others, and a failure of every
// host call in turn.
#include "functions_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hostsim::Outcome;
using hostsim::Value;
using tglot_test::IsTested;
using tglot_test::kEncodingNames;
using tglot_test::Latin1;
using tglot_test::Number;
using tglot_test::Text;
using tglot_test::Widened;

const bool kLoaded = (tglot_test::LoadPluginFolderForAllTests(), true);

Outcome Transcode(const std::vector<Value>& parameters) {
    return hostsim::callFunction(u"TGlot_Transcode", parameters);
}

struct Example {
    const char* what;
    std::vector<Value> parameters;
    Value result;
};

void PrintTo(const Example& example, std::ostream* out) {
    *out << example.what;
}

class TranscodeExample : public ::testing::TestWithParam<Example> {};

TEST_P(TranscodeExample, GivesTheDocumentedResult) {
    const Example& example = GetParam();
    const Outcome outcome = Transcode(example.parameters);
    ASSERT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.value, example.result);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TranscodeExample,
    ::testing::ValuesIn(std::vector<Example>{
        {"utf8 bytes read from iso-8859-1 text",
         {Text(u"\u00C3\u00A9"), Text(u"utf8"), Text(u"iso-8859-1")},
         Text(u"\u00E9")},
        {"a lone 0xE9 is not utf8",
         {Text(u"\u00E9"), Text(u"utf8"), Text(u"iso-8859-1")},
         Number("-50")},
        {"utf8 bytes read as iso-8859-1",
         {Text(u"\u00E9"), Text(u"iso-8859-1"), Text(u"utf8")},
         Text(u"\u00C3\u00A9")},
        {"no parameter", {}, Number("-50")},
        {"one parameter", {Text(u"a")}, Number("-50")},
        {"four parameters",
         {Text(u"a"), Text(u"utf8"), Text(u"utf8"), Text(u"utf8")},
         Number("-50")},
        {"an unknown new encoding", {Text(u"a"), Text(u"utf-8")}, Number("-32764")},
        {"an unknown intermediate encoding",
         {Text(u"a"), Text(u"utf8"), Text(u"latin1")},
         Number("-32764")},
        {"names in any case with blanks around",
         {Text(u"\u00C3\u00A9"), Text(u" UTF8 "), Text(u"  ISO-8859-1")},
         Text(u"\u00E9")},
        {"two parameters: the intermediate encoding is default (windows-1252)",
         {Text(u"\u00C3\u00A9"), Text(u"utf8")},
         Text(u"\u00E9")},
        {"an empty intermediate name is default",
         {Text(u"\u00C3\u20AC"), Text(u"utf8"), Text(u"")},
         Text(u"\u00C0")},
        {"a one-character intermediate name is default",
         {Text(u"\u00C3\u00A9"), Text(u"utf8"), Text(u"x")},
         Text(u"\u00E9")},
        {"an empty text", {Text(u""), Text(u"utf8"), Text(u"iso-8859-1")}, Text(u"")},
        {"a text is cut before U+0000",
         {Text(std::u16string(u"ab\0cd", 5)), Text(u"utf8")},
         Text(u"ab")},
        {"a number is re-read as its text", {Number("12.5"), Text(u"utf8")}, Text(u"12.5")},
        {"an untested new encoding never refuses",
         {Text(u"\u00E9"), Text(u"windows-1252"), Text(u"iso-8859-1")},
         Text(u"\u00E9")},
    }));

TEST(TGlotTranscode, GivesTheResultTheLocaleOfTheFirstParameter) {
    const Outcome outcome = Transcode(
        {Text(u"\u00C3\u00A9", "de_DE"), Text(u"utf8", "ja_JP"), Text(u"iso-8859-1", "fr_FR")});
    ASSERT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.value, Text(u"\u00E9", "de_DE"));
    const Outcome empty = Transcode({Text(u"", "sv_SE"), Text(u"utf8", "ja_JP")});
    EXPECT_EQ(empty.value, Text(u"", "sv_SE"));
}

TEST(TGlotTranscode, WritesTheTextInTheHostsDefaultEncodingWithoutAThirdName) {
    hostsim::setDefaultEncoding(1); // utf8
    const Outcome outcome = Transcode({Text(u"\u00E9"), Text(u"iso-8859-1")});
    const Outcome named = Transcode({Text(u"\u00E9"), Text(u"iso-8859-1"), Text(u"default")});
    hostsim::resetControls();
    EXPECT_EQ(outcome.value, Text(u"\u00C3\u00A9"));
    EXPECT_EQ(named.value, Text(u"\u00C3\u00A9"));
}

TEST(TGlotTranscode, RefusesTruncatedAndIllFormedSequencesOfEveryTestedEncoding) {
    // Bytes made exact by an iso-8859-1 intermediate text, one character per byte.
    const struct {
        const char* encoding;
        std::string bytes;
    } rows[] = {
        {"utf8", "\xC3"},
        {"utf8", "\xE2\x82"},
        {"utf8", "a\xF0\x9F\x98"},
        {"utf8", "\xC3\x41"},
        {"utf8", "\x80"},
        {"x-mac-japanese", "\x82"},
        {"x-mac-japanese", "a\x82"},
        {"euc-jp", "\xA4"},
        {"euc-jp", "\xA4\x41"},
        {"x-mac-korean", "\xB0"},
        {"euc-kr", "\xB0"},
        {"euc-kr", "\xB0\x20"},
        {"johab", "\x88"},
        {"x-mac-chinesetrad", "\xA4"},
        {"big5", "\xA4"},
        {"big5", "\xA4\x20"},
        {"x-mac-chinesesimp", "\xD6"},
        {"gb2312", "\xD6"},
        {"gb2312", "b\xD6"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.encoding);
        EXPECT_EQ(
            Transcode({Latin1(row.bytes), Text(Widened(row.encoding)), Text(u"iso-8859-1")}).value,
            Number("-50"));
    }
    for (int encoding = 0; encoding < 37; ++encoding) {
        SCOPED_TRACE(kEncodingNames[encoding]);
        const Outcome ascii = Transcode(
            {Text(u"plain ASCII"), Text(Widened(kEncodingNames[encoding])), Text(u"iso-8859-1")});
        EXPECT_EQ(ascii.value, Text(u"plain ASCII"));
    }
}

TEST(TGlotTranscode, NeverRefusesTheBytesOfAnUntestedEncoding) {
    std::string high;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        high.push_back(static_cast<char>(byte));
    }
    for (int encoding = 0; encoding < 37; ++encoding) {
        if (IsTested(encoding)) {
            continue;
        }
        const char* name = kEncodingNames[encoding];
        SCOPED_TRACE(name);
        // What the host itself reads from those bytes in that encoding.
        fmx::TextAutoPtr read;
        read->AssignWithLength(high.data(), static_cast<fmx::uint32>(high.size()), encoding);
        const Outcome outcome = Transcode({Latin1(high), Text(Widened(name)), Text(u"iso-8859-1")});
        ASSERT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(outcome.value, Text(tglot_test::Units(*read)));
    }
}

TEST(TGlotTranscode, ReadsTheBytesOfEveryTestedEncodingBack) {
    const struct {
        const char* encoding;
        std::u16string text;
    } rows[] = {
        {"utf8", u"a\u00E9\u20AC\U0001F600"},
        {"x-mac-japanese", u"\u3042\u6F22"},
        {"euc-jp", u"\u3042\u6F22"},
        {"x-mac-korean", u"\uAC00\uD55C"},
        {"euc-kr", u"\uAC00\uD55C"},
        {"johab", u"\uAC00\uD55C"},
        {"x-mac-chinesetrad", u"\u4E2D\u6587"},
        {"big5", u"\u4E2D\u6587"},
        {"x-mac-chinesesimp", u"\u4E2D\u6587"},
        {"gb2312", u"\u4E2D\u6587"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.encoding);
        // Written in the set and read back in the same set: the text is unchanged.
        const Outcome outcome =
            Transcode({Text(row.text), Text(Widened(row.encoding)), Text(Widened(row.encoding))});
        EXPECT_EQ(outcome.value, Text(row.text));
    }
}

// A field's bytes lie on the stack, a longer text's on the heap: texts of every length around the
// limit come back from a round trip, and a lone byte at its end is refused alike.
TEST(TGlotTranscode, ReadsFieldsAndLongerTextsAlike) {
    for (const std::size_t units : {1, 63, 64, 65, 300}) {
        SCOPED_TRACE(units);
        const std::u16string text(units, u'\u65E5');
        EXPECT_EQ(Transcode({Text(text), Text(u"euc-jp"), Text(u"euc-jp")}).value, Text(text));
        // The mis-read of the text's utf8 bytes as iso-8859-1, with its last byte cut off.
        const std::string bytes = tglot_test::HostBytes(text, 1);
        EXPECT_EQ(Transcode({Latin1(bytes), Text(u"utf8"), Text(u"iso-8859-1")}).value, Text(text));
        EXPECT_EQ(Transcode({Latin1(bytes.substr(0, bytes.size() - 1)), Text(u"utf8"),
                             Text(u"iso-8859-1")})
                      .value,
                  Number("-50"));
    }
}

TEST(TGlotTranscode, SurvivesTheFailureOfEachHostCall) {
    const struct {
        std::vector<Value> parameters;
        Value expected;
    } rows[] = {
        {{Text(u"\u00C3\u00A9"), Text(u"utf8"), Text(u"iso-8859-1")}, Text(u"\u00E9")},
        {{Text(u"\u00E9"), Text(u"utf8"), Text(u"iso-8859-1")}, Number("-50")},
        {{Text(u"\u00B0\u00A1"), Text(u" EUC-KR ")}, Text(u"\uAC00")},
        {{Text(u"a"), Text(u"nope")}, Number("-32764")},
        {{Text(u"a")}, Number("-50")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.expected));
        tglot_test::ExpectEveryHostFailureHandled(u"TGlot_Transcode", row.parameters, row.expected);
    }
}

#if !defined(_WIN32) && !defined(TGLOT_LINUX_SERVER_PLUGIN)
// The decoder step that cannot get memory has not judged the bytes: no memory, not invalid bytes.
// Only the Mac OS X build has a decoder step.
TEST(TGlotTranscode, AnswersNoMemoryWhenTheDecoderStepRunsOutOfIt) {
    tglot_test::ExpectNoMemoryFromTheDecoderStep(
        u"TGlot_Transcode", {Text(u"\u00C3\u00A9"), Text(u"utf8"), Text(u"iso-8859-1")});
}
#endif

} // namespace
