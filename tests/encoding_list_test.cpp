// Tests of TGlot_Encodings as a host meets it, in the built plug-in loaded beside the probe: the
// whole list and the tested one, each held to the tests' own reference, the kinds compared
// exactly, and a failure of every host call in turn.
#include "functions_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using hostsim::Value;
using tglot_test::kEncodingNames;
using tglot_test::Number;
using tglot_test::Text;

const bool kLoaded = (tglot_test::LoadPluginFolderForAllTests(), true);

// The names of the reference table, those that the validity test examines when checkedOnly,
// each followed by a carriage return but the last.
std::u16string Lines(bool checkedOnly) {
    std::u16string list;
    for (int encoding = 0; encoding < 37; ++encoding) {
        if (checkedOnly && !tglot_test::IsTested(encoding)) {
            continue;
        }
        if (!list.empty()) {
            list += u'\r';
        }
        list += tglot_test::Widened(kEncodingNames[encoding]);
    }
    return list;
}

TEST(TGlotEncodings, ListsTheNamesInTheHostsNumberingOneALine) {
    tglot_test::ExpectResults(
        u"TGlot_Encodings",
        {
            {"all 37", {Text(u"", "de_DE")}, Text(Lines(false), "de_DE")},
            {"the ten tested ones", {Text(u"checked", "ja_JP")}, Text(Lines(true), "ja_JP")},
        });
    const std::u16string all = Lines(false);
    const std::u16string checked = Lines(true);
    EXPECT_EQ(std::count(all.begin(), all.end(), u'\r'), 36);
    EXPECT_EQ(std::count(checked.begin(), checked.end(), u'\r'), 9);
}

TEST(TGlotEncodings, ReadsTheSameWhateverTheHostsDefaultEncoding) {
    hostsim::setDefaultEncoding(6); // x-mac-japanese
    const hostsim::Outcome all = hostsim::callFunction(u"TGlot_Encodings", {Text(u"")});
    hostsim::resetControls();
    EXPECT_EQ(all.value, Text(Lines(false)));
}

TEST(TGlotEncodings, RefusesEveryOtherKind) {
    tglot_test::ExpectResults(u"TGlot_Encodings",
                              {
                                  {"capitals", {Text(u"Checked")}, Number("-50")},
                                  {"a blank before", {Text(u" checked")}, Number("-50")},
                                  {"a blank alone", {Text(u" ")}, Number("-50")},
                                  {"another word", {Text(u"all")}, Number("-50")},
                                  {"a number", {Number("1")}, Number("-50")},
                              });
}

TEST(TGlotEncodings, SurvivesTheFailureOfEachHostCall) {
    const struct {
        std::vector<Value> parameters;
        Value expected;
    } rows[] = {
        {{Text(u"")}, Text(Lines(false))},
        {{Text(u"checked")}, Text(Lines(true))},
        {{Text(u"tested")}, Number("-50")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.expected));
        tglot_test::ExpectEveryHostFailureHandled(u"TGlot_Encodings", row.parameters, row.expected);
    }
}

} // namespace
