// The lifecycle under a hostile host: initialise with each function of the table refused in
// turn (and with none refused), and shutdown, each swept with one host call failing, every call
// failing from one on, and every pair of calls failing. What must hold after every run: once
// initialise has answered anything but 51, and once shutdown is done, no function of the
// plug-in is left registered unless the host refused or failed that very function's withdrawal
// twice, since the host would call into a module it may unload. The plug-in ID that the shell
// keeps from initialise to shutdown is one live host object, counted as such. The table of
// functions is read from what an accepting host sees registered, never from a count.
#include "shell_test_support.h"

#include <string>
#include <vector>

namespace {

using hostsim::RegistryEvent;
using tglot_test::FaultMode;
using tglot_test::FunctionIds;
using tglot_test::OurFunctions;
using Kind = RegistryEvent::Kind;

// What a refusing host answers.
constexpr int16_t kRefusal = 7;
constexpr intptr_t kInitialised = 51;
constexpr intptr_t kRegistrationFailed = -2;

// The plug-in's functions still registered whose withdrawal the log does not show asked for at
// least twice, and failed each time, since the function was last registered: what the guarantee
// forbids.
std::vector<int16_t> UnexcusedLeftovers(const std::vector<RegistryEvent>& log) {
    std::vector<int16_t> unexcused;
    for (const auto& function : OurFunctions()) {
        int failedWithdrawals = 0;
        for (const RegistryEvent& event : log) {
            if (event.pluginId != tglot_test::kPluginId ||
                event.functionId != function.functionId) {
                continue;
            }
            if (event.kind == Kind::Register && !event.failed()) {
                failedWithdrawals = 0;
            } else if (event.kind == Kind::Unregister && event.failed()) {
                ++failedWithdrawals;
            }
        }
        if (failedWithdrawals < 2) {
            unexcused.push_back(function.functionId);
        }
    }
    return unexcused;
}

class Lifecycle : public tglot_test::WarmedPlugin {
protected:
    // The functions an accepting host sees registered, in order, withdrawn again afterwards.
    std::vector<int16_t> registrationOrder() {
        hostsim::resetControls();
        EXPECT_EQ(initialise(50), kInitialised);
        const std::vector<int16_t> order = FunctionIds(hostsim::registrationLog(), Kind::Register);
        plugin_->shutdown();
        hostsim::resetControls();
        return order;
    }
    // Whatever a run left registered goes, so that the next run starts from nothing.
    void withdrawLeftovers() {
        plugin_->shutdown();
        EXPECT_TRUE(OurFunctions().empty()) << "a clean shutdown withdraws everything";
    }
    static long liveIds() { return hostsim::liveObjects().quadChars; }
};

class LifecycleSweep : public Lifecycle,
                       public ::testing::WithParamInterface<tglot_test::SweepRow> {
protected:
    template <typename Prepare, typename Act, typename Verify>
    uint64_t sweep(Prepare prepare, Act act, Verify verify) {
        return tglot_test::SweepHostFaults(GetParam().mode, GetParam().code, prepare, act, verify);
    }
};

TEST_P(LifecycleSweep, AFailedInitialiseLeavesNothingRegisteredButTwiceFailedWithdrawals) {
    const std::vector<int16_t> order = registrationOrder();
    ASSERT_FALSE(order.empty());
    const long idsBefore = liveIds();
    for (std::size_t refused = 0; refused <= order.size(); ++refused) {
        const bool refusing = refused < order.size();
        SCOPED_TRACE(refusing ? "refusing function " + std::to_string(order[refused])
                              : std::string("refusing none"));
        intptr_t result = 0;
        std::vector<RegistryEvent> log;
        long idsAfter = 0;
        const uint64_t failing = sweep(
            [&] {
                if (refusing) {
                    hostsim::refuseRegistration(order[refused], kRefusal);
                }
            },
            [&] {
                result = initialise(50);
                log = hostsim::registrationLog();
                idsAfter = liveIds();
            },
            [&](bool failed) {
                if (result == kInitialised) {
                    EXPECT_FALSE(refusing || failed) << "initialised through a failure";
                    EXPECT_EQ(OurFunctions().size(), order.size());
                    EXPECT_EQ(idsAfter, idsBefore + 1) << "the kept plug-in ID";
                } else {
                    EXPECT_EQ(result, kRegistrationFailed);
                    EXPECT_EQ(UnexcusedLeftovers(log), std::vector<int16_t>{});
                    EXPECT_EQ(idsAfter, idsBefore) << "a failed initialise keeps no ID";
                }
                withdrawLeftovers();
            });
        EXPECT_GT(failing, 0u) << "initialise made no host call";
    }
}

TEST_P(LifecycleSweep, ShutdownLeavesNothingRegisteredButTwiceFailedWithdrawals) {
    const long idsBefore = liveIds();
    std::vector<RegistryEvent> log;
    long idsAfter = 0;
    const uint64_t failing = sweep([&] { ASSERT_EQ(initialise(50), kInitialised); },
                                   [&] {
                                       plugin_->shutdown();
                                       log = hostsim::registrationLog();
                                       idsAfter = liveIds();
                                   },
                                   [&](bool) {
                                       EXPECT_EQ(UnexcusedLeftovers(log), std::vector<int16_t>{});
                                       EXPECT_EQ(idsAfter, idsBefore)
                                           << "shutdown releases the kept ID";
                                       withdrawLeftovers();
                                   });
    EXPECT_GT(failing, 0u) << "shutdown made no host call";
}

INSTANTIATE_TEST_SUITE_P(HostLayer, LifecycleSweep,
                         ::testing::ValuesIn(tglot_test::SweepRows(
                             {FaultMode::EachCall, FaultMode::FromEachCall, FaultMode::EachPair})));

// Shutdown makes no host call before its first withdrawal: with its first call failing it still
// withdraws everything, and the host may unload the module and go on calculating.
TEST_F(Lifecycle, AShutdownWhoseFirstHostCallFailsWithdrawsEverything) {
    for (const int32_t code : tglot_test::kFailureCodes) {
        SCOPED_TRACE("code " + std::to_string(code));
        ASSERT_EQ(initialise(50), kInitialised);
        hostsim::failNthCall(1, code);
        ASSERT_TRUE(plugin_->shutdown());
        EXPECT_TRUE(hostsim::injectedFailureHappened());
        hostsim::resetControls();
        EXPECT_TRUE(OurFunctions().empty());

        plugin_.reset(); // unloaded: a function left registered would now point nowhere
        const hostsim::Outcome outcome = hostsim::evaluate(u"TGlot_Version ( \"long\" )");
        EXPECT_EQ(outcome.code, hostsim::code::kUnknownFunction) << outcome.message;
        plugin_ = hostsim::Plugin::load(tglot_test::PluginBundlePath());
    }
}

// Each withdrawal that fails, at shutdown or in the rollback of a refused initialise, is asked
// for once more, right after; failing it twice leaves that one function registered and no other.
TEST_F(Lifecycle, AFailedWithdrawalIsAskedForOnceMore) {
    const std::vector<int16_t> order = registrationOrder();
    const std::vector<int16_t> newestFirst(order.rbegin(), order.rend());
    for (const int32_t code : tglot_test::kFailureCodes) {
        for (std::size_t k = 0; k < newestFirst.size(); ++k) {
            SCOPED_TRACE("code " + std::to_string(code) + ", failing the withdrawal of function " +
                         std::to_string(newestFirst[k]));
            std::vector<int16_t> asked = newestFirst;
            asked.insert(asked.begin() + static_cast<std::ptrdiff_t>(k), newestFirst[k]);
            // Shutdown's host calls are its withdrawals, one each: call k + 1 is this one's.
            const uint64_t call = k + 1;

            ASSERT_EQ(initialise(50), kInitialised);
            hostsim::clearRegistrationLog();
            hostsim::failNthCall(call, code);
            plugin_->shutdown();
            EXPECT_EQ(FunctionIds(hostsim::registrationLog(), Kind::Unregister), asked);
            EXPECT_TRUE(OurFunctions().empty());

            ASSERT_EQ(initialise(50), kInitialised);
            hostsim::failCalls({call, call + 1}, code);
            plugin_->shutdown();
            hostsim::resetControls();
            const auto left = OurFunctions();
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left.front().functionId, newestFirst[k]);
            withdrawLeftovers();
        }
    }
}

// A refused registration whose rollback meets a failed host call at its last withdrawal, that
// of the first function, still leaves nothing registered.
TEST_F(Lifecycle, ARollbackSurvivesAFailureOfItsLastWithdrawal) {
    const std::vector<int16_t> order = registrationOrder();
    ASSERT_GE(order.size(), 2u);
    for (const int32_t code : tglot_test::kFailureCodes) {
        SCOPED_TRACE("code " + std::to_string(code));
        hostsim::refuseRegistration(order.back(), kRefusal);
        hostsim::failNthCall(0, code); // counts the calls of a run without a failure
        ASSERT_EQ(initialise(50), kRegistrationFailed);
        const uint64_t lastCall = hostsim::callsSinceArmed();
        const auto log = hostsim::registrationLog();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().kind, Kind::Unregister);
        EXPECT_EQ(log.back().functionId, order.front());

        hostsim::clearRegistrationLog();
        hostsim::failNthCall(lastCall, code);
        EXPECT_EQ(initialise(50), kRegistrationFailed);
        EXPECT_TRUE(hostsim::injectedFailureHappened());
        hostsim::resetControls();
        EXPECT_TRUE(OurFunctions().empty());
    }
}

} // namespace
