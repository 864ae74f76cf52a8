// Fault injection through the entry point and the version function: for each failure code of
// the host layer, the Nth host call fails, or every call from the Nth on, for N = 1, 2, ...
// until a run meets no injected failure. Every run must give the right answer or a clean failure:
// no exception reaches the host, no host or Core Foundation object is left alive, and an initialise
// that failed leaves nothing registered.
#include "shell_test_support.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using hostsim::Value;
using tglot_test::FaultMode;
using tglot_test::OurFunctions;

// A failure code of the host layer, and how the sweep arms the host.
struct SweepRow {
    int32_t code;
    FaultMode mode;
};

std::ostream& operator<<(std::ostream& out, const SweepRow& row) {
    return out << "code " << row.code << ", " << row.mode;
}

std::vector<SweepRow> SingleFaultRows() {
    std::vector<SweepRow> rows;
    for (const int32_t code : tglot_test::kFailureCodes) {
        for (const FaultMode mode : {FaultMode::EachCall, FaultMode::FromEachCall}) {
            rows.push_back({code, mode});
        }
    }
    return rows;
}

// Loads the bundle and has its strings table read, so that the counts taken before each run
// already include what the bundle keeps of it.
class FaultsFixture : public tglot_test::LoadedPlugin {
protected:
    void SetUp() override {
        LoadedPlugin::SetUp();
        ASSERT_TRUE(plugin_->getString(FMX_StringKindName).has_value());
    }
    // The code with which a handler fails its calculation for this failure code.
    static int16_t handlerCode(int32_t code) { return code == FMX_ErrorOutOfMemory ? 1 : 2; }
};

class Faults : public FaultsFixture, public ::testing::WithParamInterface<SweepRow> {
protected:
    template <typename Act, typename Verify>
    uint64_t sweep(Act act, Verify verify) {
        return tglot_test::SweepHostFaults(GetParam().mode, GetParam().code, act, verify);
    }
};

class LifecycleFaults : public FaultsFixture, public ::testing::WithParamInterface<int32_t> {
protected:
    // For N = 1, 2, ...: after prepare(), fails the Nth host call of act() with the fixture's
    // code, then has verify() check the answer, knowing whether the failure happened, with the
    // controls reset so that its own host calls succeed. Gives the number of runs that met a
    // failure.
    template <typename Prepare, typename Act, typename Verify>
    uint64_t injectEach(Prepare prepare, Act act, Verify verify) {
        return tglot_test::SweepHostFaults(FaultMode::EachCall, GetParam(), prepare, act, verify);
    }
    template <typename Act, typename Verify>
    uint64_t injectEach(Act act, Verify verify) {
        return injectEach([] {}, act, verify);
    }
};

// A failure anywhere in the registrations leaves none of them behind, and the plug-in ready for
// the next initialise.
TEST_P(LifecycleFaults, InitialiseRegistersEverythingOrNothing) {
    intptr_t result = 0;
    const uint64_t failures = injectEach([&] { result = initialise(50); },
                                         [&](bool failed) {
                                             EXPECT_EQ(result, failed ? -2 : 51);
                                             EXPECT_EQ(OurFunctions().empty(), failed);
                                             if (failed) {
                                                 EXPECT_EQ(initialise(50), 51);
                                             }
                                             plugin_->shutdown();
                                         });
    EXPECT_GT(failures, 0u) << "initialise made no host call";
}

TEST_P(LifecycleFaults, ShutdownLeavesNothingAliveAndNothingAtTheHost) {
    const uint64_t failures =
        injectEach([&] { ASSERT_EQ(initialise(50), 51); }, [&] { plugin_->shutdown(); },
                   [&](bool failed) {
                       if (!failed) {
                           EXPECT_TRUE(OurFunctions().empty());
                       }
                       plugin_->shutdown();
                       EXPECT_TRUE(OurFunctions().empty());
                   });
    EXPECT_GT(failures, 0u) << "shutdown made no host call";
}

// Shutdown asks for each function in turn: one unregistration that fails in the host layer
// keeps only its own function registered. Host call 1 of a shutdown makes the plug-in ID, call 2
// withdraws the newest function.
TEST_P(LifecycleFaults, AFailedUnregistrationLeavesTheOthersWithdrawn) {
    ASSERT_EQ(initialise(50), 51);
    const auto order =
        tglot_test::FunctionIds(hostsim::registrationLog(), hostsim::RegistryEvent::Kind::Register);
    ASSERT_FALSE(order.empty());
    hostsim::failNthCall(2, GetParam());
    ASSERT_TRUE(plugin_->shutdown());
    ASSERT_TRUE(hostsim::injectedFailureHappened());
    const auto left = OurFunctions();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().functionId, order.back());
}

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
    const std::vector<VersionCall> calls = {{u"", u"2.1"},
                                            {u"long", u"Korvane Transglot Plug-In 2.1"},
                                            {u"platform", tglot_test::kPlatformName},
                                            {u"short", u"2.1"},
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
                    EXPECT_EQ(outcome.code, handlerCode(GetParam().code)) << outcome.message;
                } else {
                    ASSERT_EQ(outcome.code, 0) << outcome.message;
                    EXPECT_EQ(outcome.value.text, call.result);
                    EXPECT_EQ(outcome.value.locale, "de_DE");
                }
            });
        EXPECT_GT(failures, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(HostLayer, Faults, ::testing::ValuesIn(SingleFaultRows()));
INSTANTIATE_TEST_SUITE_P(HostLayer, LifecycleFaults,
                         ::testing::ValuesIn(tglot_test::kFailureCodes));

} // namespace
