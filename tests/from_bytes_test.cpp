// Tests of TGlot_FromBytes as a host meets it, in the built plug-in loaded beside the probe: the
// pairs it reads and the separators it allows between them, every malformed input, the refusal
// of bytes not valid in a tested encoding and of none in the others, and a failure of every host
// call in turn. The round trip with TGlot_Bytes is tested in bytes_test.cpp.
#include "functions_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hostsim::Value;
using tglot_test::IsTested;
using tglot_test::kEncodingNames;
using tglot_test::Number;
using tglot_test::Text;
using tglot_test::Widened;

const bool kLoaded = (tglot_test::LoadPluginFolderForAllTests(), true);

std::vector<Value> FromBytes(const std::u16string& hex, const std::u16string& encoding) {
    return {Text(hex), Text(encoding)};
}

TEST(TGlotFromBytes, ReadsThePairsInTheEncoding) {
    tglot_test::ExpectResults(
        u"TGlot_FromBytes",
        {
            {"utf8", FromBytes(u"C3A9", u"utf8"), Text(u"\u00E9")},
            {"x-mac-roman", FromBytes(u"8E", u"x-mac-roman"), Text(u"\u00E9")},
            {"digits in either case", FromBytes(u"c3A9e282aC", u"utf8"), Text(u"\u00E9\u20AC")},
            {"blanks, tabs and line ends between pairs and around them",
             FromBytes(u" \t41 42\r\n43\n\r 44\t", u"utf8"), Text(u"ABCD")},
            {"encoding 0 is the host's default, windows-1252", FromBytes(u"80", u""),
             Text(u"\u20AC")},
            {"an empty text", FromBytes(u"", u"utf8"), Text(u"")},
            {"separators only", FromBytes(u" \r\n\t ", u"utf8"), Text(u"")},
            {"the result has the locale of the pairs",
             {Text(u"41", "fr_FR"), Text(u"utf8", "ja_JP")},
             Text(u"A", "fr_FR")},
        });
}

// The pairs are read in chunks of 4096 units: a pair may begin at an odd unit and be cut by a
// chunk's end, and what it must refuse there it refuses as anywhere else.
TEST(TGlotFromBytes, ReadsPairsCutByTheChunksOfItsReading) {
    const auto repeated = [](const char16_t* pair, std::size_t times) {
        std::u16string text;
        for (std::size_t i = 0; i < times; ++i) {
            text += pair;
        }
        return text;
    };
    const struct {
        const char* what;
        std::u16string hex;
        Value expected;
    } rows[] = {
        {"pairs from an odd unit, one cut by the chunk's end", u" " + repeated(u"41", 2100),
         Text(std::u16string(2100, u'A'))},
        {"pairs from an even unit", repeated(u"41", 2048) + u"42",
         Text(repeated(u"A", 2048) + u"B")},
        {"a blank inside the pair cut by the chunk's end", u" " + repeated(u"41", 2047) + u"4 1",
         Number("-50")},
        {"a zero byte cut by the chunk's end", u" " + repeated(u"41", 2047) + u"00", Number("-50")},
        {"an odd digit left at the end", u" " + repeated(u"41", 2100) + u"4", Number("-50")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const hostsim::Outcome outcome =
            hostsim::callFunction(u"TGlot_FromBytes", FromBytes(row.hex, u"utf8"));
        EXPECT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(outcome.value, row.expected);
    }
}

TEST(TGlotFromBytes, RefusesEveryMalformedPairText) {
    const struct {
        const char* what;
        std::u16string hex;
    } rows[] = {
        {"one digit", u"4"},
        {"an odd number of digits", u"41424"},
        {"a blank inside a pair", u"4 1"},
        {"a line feed inside a pair", u"41\n4\n2"},
        {"a letter beyond F", u"4G"},
        {"a separator of pairs", u"41,42"},
        {"a hexadecimal prefix", u"0x41"},
        {"a no-break space between pairs", u"41\u00A042"},
        {"a vertical tab between pairs", u"41\v42"},
        {"a full-width digit", u"4\uFF11"},
        {"a zero byte", u"4100"},
        {"a zero byte alone", u"00"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const hostsim::Outcome outcome =
            hostsim::callFunction(u"TGlot_FromBytes", FromBytes(row.hex, u"iso-8859-1"));
        EXPECT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(outcome.value, Number("-50"));
    }
}

TEST(TGlotFromBytes, RefusesBytesNotValidInATestedEncodingAndNoneInTheOthers) {
    tglot_test::ExpectResults(
        u"TGlot_FromBytes",
        {
            {"a lone E9 in utf8", FromBytes(u"E9", u"utf8"), Number("-50")},
            {"a cut utf8 sequence", FromBytes(u"61E282", u"utf8"), Number("-50")},
            {"a lead byte alone in euc-kr", FromBytes(u"B0", u"euc-kr"), Number("-50")},
            {"a lead byte alone in big5", FromBytes(u"A4", u"big5"), Number("-50")},
            {"a whole euc-kr character", FromBytes(u"B0A1", u"euc-kr"), Text(u"\uAC00")},
        });
    std::string high;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        high.push_back(static_cast<char>(byte));
    }
    for (int encoding = 0; encoding < 37; ++encoding) {
        if (IsTested(encoding)) {
            continue;
        }
        SCOPED_TRACE(kEncodingNames[encoding]);
        const hostsim::Outcome outcome =
            hostsim::callFunction(u"TGlot_FromBytes", FromBytes(tglot_test::HexPairs(high),
                                                                Widened(kEncodingNames[encoding])));
        ASSERT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(outcome.value, Text(tglot_test::HostText(high, encoding)));
    }
}

TEST(TGlotFromBytes, SurvivesTheFailureOfEachHostCall) {
    const struct {
        std::vector<Value> parameters;
        Value expected;
    } rows[] = {
        {FromBytes(u"c3 a9 E6 97 A5", u"utf8"), Text(u"\u00E9\u65E5")},
        {FromBytes(u"E9", u"utf8"), Number("-50")},
        {FromBytes(u"4 1", u"utf8"), Number("-50")},
        {FromBytes(u"", u" UTF8 "), Text(u"")},
        {FromBytes(u"41", u"nope"), Number("-32764")},
        {{Text(u"41")}, Number("-50")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.expected));
        tglot_test::ExpectEveryHostFailureHandled(u"TGlot_FromBytes", row.parameters, row.expected);
    }
}

#if !defined(_WIN32) && !defined(TGLOT_LINUX_SERVER_PLUGIN)
// The decoder step that cannot get memory has not judged the bytes: no memory, not invalid bytes.
// Only the Mac OS X build has a decoder step.
TEST(TGlotFromBytes, AnswersNoMemoryWhenTheDecoderStepRunsOutOfIt) {
    tglot_test::ExpectNoMemoryFromTheDecoderStep(u"TGlot_FromBytes",
                                                 {Text(u"C3A9"), Text(u"utf8")});
}
#endif

} // namespace
