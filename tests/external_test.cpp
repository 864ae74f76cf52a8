// Tests of TGlot_External as a host meets it: the built plug-in loaded from its bundle with the
// probe beside it, whose functions show what arrived (Probe_Hex), give it back (Probe_Echo) or
// answer a number (Probe_Number). The parameter and the text result carried across as bytes,
// the errors, parameters that would break out of their text literal, and a failure of every
// host call in turn.
#include "functions_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hostsim::Outcome;
using hostsim::Value;
using tglot_test::Hex;
using tglot_test::Number;
using tglot_test::Text;

const bool kLoaded = (tglot_test::LoadPluginFolderForAllTests(), true);

Outcome External(const std::vector<Value>& parameters) {
    return hostsim::callFunction(u"TGlot_External", parameters);
}

std::u16string HexText(const std::u16string& units) {
    const std::string hex = Hex(units);
    return std::u16string(hex.begin(), hex.end());
}

TEST(TGlotExternal, HandsTheParameterOverAsItsBytesTakenAsMacRoman) {
    // é in utf8 is 0xC3 0xA9, which x-mac-roman reads as U+221A U+00A9.
    const Outcome arrived = External({Text(u"Probe_Hex"), Text(u"\u00E9"), Text(u"utf8")});
    ASSERT_EQ(arrived.code, 0) << arrived.message;
    EXPECT_EQ(arrived.value, Text(u"221A 00A9"));
    const Outcome echoed = External({Text(u"Probe_Echo"), Text(u"\u00E9"), Text(u"utf8")});
    EXPECT_EQ(echoed.value, Text(u"\u00E9"));
}

TEST(TGlotExternal, AnswersTheDocumentedErrors) {
    const struct {
        const char* what;
        std::vector<Value> parameters;
        Value result;
    } rows[] = {
        {"no parameter", {}, Number("-50")},
        {"two parameters", {Text(u"Probe_Echo"), Text(u"x")}, Number("-50")},
        {"four parameters",
         {Text(u"Probe_Echo"), Text(u"x"), Text(u"utf8"), Text(u"utf8")},
         Number("-50")},
        {"an unknown encoding",
         {Text(u"Probe_Echo"), Text(u"x"), Text(u"utf-8")},
         Number("-32764")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome outcome = External(row.parameters);
        ASSERT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(outcome.value, row.result);
    }
}

TEST(TGlotExternal, ConvertsTheParameterAndTheTextResultThroughTheEncoding) {
    const struct {
        const char* what;
        std::u16string parameter;
        std::u16string encoding;
        std::u16string result;
    } rows[] = {
        {"an empty encoding name is default", u"\u00E9", u"", u"\u00E9"},
        {"names in any case with blanks around", u"\u00E9", u"  UTF8 ", u"\u00E9"},
        {"euc-kr", u"\uAC00\uD55C", u"euc-kr", u"\uAC00\uD55C"},
        {"a zero byte cuts the parameter", std::u16string(u"ab\0cd", 5), u"utf8", u"ab"},
        {"an empty parameter", u"", u"utf8", u""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome outcome =
            External({Text(u"Probe_Echo"), Text(row.parameter), Text(row.encoding)});
        ASSERT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(outcome.value, Text(row.result));
    }
}

TEST(TGlotExternal, GivesATextResultTheLocaleOfTheFunctionName) {
    const Outcome outcome =
        External({Text(u"Probe_Echo", "de_DE"), Text(u"\u00E9", "ja_JP"), Text(u"utf8", "fr_FR")});
    ASSERT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.value, Text(u"\u00E9", "de_DE"));
}

TEST(TGlotExternal, LeavesANumberResultAsTheEvaluationLeftIt) {
    const Outcome outcome = External({Text(u"Probe_Number"), Text(u"42"), Text(u"utf8")});
    ASSERT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.value.kind, Value::Kind::Number);
    const Outcome direct = hostsim::callFunction(u"Probe_Number", {Text(u"42")});
    EXPECT_EQ(outcome.value, direct.value);
}

TEST(TGlotExternal, MayCallThePluginsOwnFunctions) {
    const Outcome version = External({Text(u"TGlot_Version"), Text(u"short"), Text(u"utf8")});
    EXPECT_EQ(version.value, hostsim::callFunction(u"TGlot_Version", {Text(u"short")}).value);
    // External hands over one parameter, so the inner call answers its count error, a number.
    const Outcome inner = External({Text(u"TGlot_External"), Text(u"x"), Text(u"utf8")});
    ASSERT_EQ(inner.code, 0) << inner.message;
    EXPECT_EQ(inner.value, Number("-50"));
}

// Parameters that the calculation language gives a meaning inside a text literal, or that
// would end the literal and add calculation code of their own if written unescaped.
const std::u16string kAwkwardParameters[] = {
    u"",
    u"\"",
    u"say \"hi\"",
    u"\"\"\"",
    u"\\",
    u"a\\b\\\\c",
    u"\\\"",
    u"\u00B6",
    u"line\u00B6break \\\u00B6",
    u"\r",
    u"one\rtwo\r",
    u"\\\" & TGlot_Version ( \\\"long\\\" ) & \\\"",
    u"\" & TGlot_Version ( \"long\" ) & \"",
    u"\" ) & External ( \"Probe_Number\" ; \"1",
    u"x\\",
};

TEST(TGlotExternal, HandsOverExactlyTheConvertedParameterWhateverItHolds) {
    for (const std::u16string& parameter : kAwkwardParameters) {
        SCOPED_TRACE(Hex(parameter));
        // x-mac-roman bytes read as x-mac-roman: the converted parameter is the parameter.
        const Outcome arrived =
            External({Text(u"Probe_Hex"), Text(parameter), Text(u"x-mac-roman")});
        ASSERT_EQ(arrived.code, 0) << arrived.message;
        EXPECT_EQ(arrived.value, Text(HexText(parameter)));
        const Outcome echoed =
            External({Text(u"Probe_Echo"), Text(parameter), Text(u"x-mac-roman")});
        EXPECT_EQ(echoed.value, Text(parameter));
    }
}

TEST(TGlotExternal, WritesTheFunctionNameAsATextLiteral) {
    // Written unescaped, this name would close its literal and add a second External call, and
    // the outcome would be "injectedy". As a literal it names no function: the host fails the
    // inner evaluation, and its "?" comes back.
    const Outcome outcome =
        External({Text(u"Probe_Echo\" ; \"injected\" ) & External ( \"Probe_Echo"), Text(u"y"),
                  Text(u"utf8")});
    ASSERT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.value, Text(u"?"));
}

TEST(TGlotExternal, BuildsItsExpressionWhateverTheHostsDefaultEncoding) {
    // The fixed pieces are ASCII and the escapes are made as code units, so no default
    // encoding changes the expression; x-mac-japanese reads the byte 0x5C as a yen sign.
    for (const int encoding : {1, 6, 3}) {
        SCOPED_TRACE(encoding);
        hostsim::setDefaultEncoding(encoding);
        const Outcome outcome =
            External({Text(u"Probe_Echo"), Text(u"a\\\"\u00B6"), Text(u"x-mac-roman")});
        hostsim::resetControls();
        EXPECT_EQ(outcome.value, Text(u"a\\\"\u00B6"));
    }
}

TEST(TGlotExternal, SurvivesTheFailureOfEachHostCall) {
    const struct {
        std::vector<Value> parameters;
        Value expected;
    } rows[] = {
        {{Text(u"Probe_Echo"), Text(u"\u00E9"), Text(u"utf8")}, Text(u"\u00E9")},
        {{Text(u"Probe_Echo"), Text(u"a\"b\\c\u00B6d"), Text(u"x-mac-roman")},
         Text(u"a\"b\\c\u00B6d")},
        {{Text(u"Probe_Number"), Text(u"7"), Text(u"utf8")},
         hostsim::callFunction(u"Probe_Number", {Text(u"7")}).value},
        {{Text(u"Probe_Echo"), Text(u"x"), Text(u"nope")}, Number("-32764")},
        {{Text(u"Probe_Echo"), Text(u"x")}, Number("-50")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.expected));
        // A failure inside the inner evaluation leaves the host's "?", converted like any text.
        tglot_test::ExpectEveryHostFailureHandled(u"TGlot_External", row.parameters, row.expected,
                                                  {Text(u"?")});
    }
}

} // namespace
