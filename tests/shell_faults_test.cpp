// Fault injection through the get-string and preferences messages and the version function: for
// each failure code of the host layer, the Nth host call fails, or every call from the Nth on,
// for N = 1, 2, ... until a run meets no injected failure. Every run must give the right answer
// or a clean failure: no exception reaches the host and no host or Core Foundation object is
// left alive. The lifecycle under failures is shell_lifecycle_test.cpp's.
#include "shell_test_support.h"

#include <string>
#include <vector>

namespace {

using hostsim::Value;
using tglot_test::FaultMode;

class Faults : public tglot_test::WarmedPlugin,
               public ::testing::WithParamInterface<tglot_test::SweepRow> {
protected:
    template <typename Act, typename Verify>
    uint64_t sweep(Act act, Verify verify) {
        return tglot_test::SweepHostFaults(GetParam().mode, GetParam().code, act, verify);
    }
    // The code with which a handler fails its calculation for the sweep's failure code.
    int16_t handlerCode() const { return GetParam().code == FMX_ErrorOutOfMemory ? 1 : 2; }
};

TEST_P(Faults, StringsAndPreferencesNeedNoHostCall) {
    std::vector<std::optional<std::u16string>> strings;
    const uint64_t failures = sweep(
        [&] {
            strings = {plugin_->getString(FMX_StringKindName),
                       plugin_->getString(FMX_StringKindPreferences),
                       plugin_->getString(FMX_StringKindOptions)};
            plugin_->preferences();
        },
        [&](bool) {
            ASSERT_EQ(strings.size(), 3u);
            EXPECT_EQ(strings[0], u"Korvane Transglot Plug-In");
            EXPECT_TRUE(strings[1].has_value() && !strings[1]->empty());
            EXPECT_EQ(strings[2], u"TGLT1YnYnnn");
        });
    EXPECT_EQ(failures, 0u);
}

struct VersionCall {
    std::u16string format;
    std::u16string result;
};

TEST_P(Faults, TheVersionFunctionAnswersOrFailsItsCalculation) {
    ASSERT_EQ(initialise(50), 51);
    const std::vector<VersionCall> calls = {{u"", u"2.2"},
                                            {u"long", u"Korvane Transglot Plug-In 2.2"},
                                            {u"platform", tglot_test::kPlatformName},
                                            {u"short", u"2.2"},
                                            {u"version", u""}};
    for (const VersionCall& call : calls) {
        SCOPED_TRACE("format \"" + std::string(call.format.begin(), call.format.end()) + "\"");
        hostsim::Outcome outcome;
        const uint64_t failures = sweep(
            [&] {
                outcome =
                    hostsim::callFunction(u"TGlot_Version", {Value::ofText(call.format, "de_DE")});
            },
            [&](bool failed) {
                if (failed) {
                    EXPECT_EQ(outcome.code, handlerCode()) << outcome.message;
                } else {
                    ASSERT_EQ(outcome.code, 0) << outcome.message;
                    EXPECT_EQ(outcome.value.text, call.result);
                    EXPECT_EQ(outcome.value.locale, "de_DE");
                }
            });
        EXPECT_GT(failures, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(HostLayer, Faults,
                         ::testing::ValuesIn(tglot_test::SweepRows({FaultMode::EachCall,
                                                                    FaultMode::FromEachCall})));

} // namespace
