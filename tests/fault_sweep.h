// The sweeps of injected host failures that the plug-in's suites share, in three modes: one host
// call failing, every call failing from one on, and two calls failing. A sweep runs one act for
// every arming of its mode in turn until the act no longer reaches an armed call, and checks
// each run for exceptions that reached the host and for host and Core Foundation objects left
// alive; what the act must have answered is the caller's to check.
#ifndef TGLOT_TESTS_FAULT_SWEEP_H
#define TGLOT_TESTS_FAULT_SWEEP_H

#include "hostsim/fmwrapper/hostsim.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include "cf_controls.h"
#endif

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tglot_test {

// Live objects of the host and, in the Mac OS X build, of Core Foundation, compared as a whole.
struct Census {
    long hostObjects = 0;
    long cfObjects = 0;
    static Census take() {
#ifdef _WIN32
        return {hostsim::liveObjects().total(), 0};
#else
        return {hostsim::liveObjects().total(), hostsim::cf::liveCounts().total()};
#endif
    }
    bool operator==(const Census& other) const {
        return hostObjects == other.hostObjects && cfObjects == other.cfObjects;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Census& census) {
    return out << "{host " << census.hostObjects << ", CF " << census.cfObjects << "}";
}

// How a sweep arms the host.
enum class FaultMode {
    EachCall,     // call n fails, for n = 1, 2, ...
    FromEachCall, // call n and every call after it fail, for n = 1, 2, ...
    EachPair,     // calls n and m fail, for every n < m that the act reaches
};

inline std::ostream& operator<<(std::ostream& out, FaultMode mode) {
    switch (mode) {
    case FaultMode::EachCall:
        return out << "each call";
    case FaultMode::FromEachCall:
        return out << "from each call on";
    case FaultMode::EachPair:
        return out << "each pair of calls";
    }
    return out;
}

// The error-block codes of the host layer's failures: out of memory, and any other.
inline const std::vector<int32_t> kFailureCodes = {FMX_ErrorOutOfMemory, FMX_ErrorGeneral};

// A failure code and a mode: the parameter of a sweep test.
struct SweepRow {
    int32_t code;
    FaultMode mode;
};

inline std::ostream& operator<<(std::ostream& out, const SweepRow& row) {
    return out << "code " << row.code << ", " << row.mode;
}

// Every failure code with each of these modes.
inline std::vector<SweepRow> SweepRows(const std::vector<FaultMode>& modes) {
    std::vector<SweepRow> rows;
    for (const int32_t code : kFailureCodes) {
        for (const FaultMode mode : modes) {
            rows.push_back({code, mode});
        }
    }
    return rows;
}

// One arming of a sweep: which calls fail, and with which code.
struct FaultPlan {
    FaultMode mode;
    int32_t code;
    uint64_t first;
    uint64_t second = 0; // EachPair only

    void arm() const {
        switch (mode) {
        case FaultMode::EachCall:
            hostsim::failNthCall(first, code);
            break;
        case FaultMode::FromEachCall:
            hostsim::failCallsFrom(first, code);
            break;
        case FaultMode::EachPair:
            hostsim::failCalls({first, second}, code);
            break;
        }
    }

    std::string describe() const {
        const std::string failing = "code " + std::to_string(code) + ", failing ";
        switch (mode) {
        case FaultMode::EachCall:
            return failing + "host call " + std::to_string(first);
        case FaultMode::FromEachCall:
            return failing + "every host call from " + std::to_string(first) + " on";
        case FaultMode::EachPair:
            return failing + "host calls " + std::to_string(first) + " and " +
                   std::to_string(second);
        }
        return failing;
    }
};

namespace sweep_detail {

// Far more host calls than any message or call of the plug-in makes.
inline constexpr uint64_t kMostCalls = 100000;

// One run of a sweep; gives the number of armed calls that failed.
template <typename Prepare, typename Act, typename Verify>
uint64_t RunPlan(const FaultPlan& plan, Prepare& prepare, Act& act, Verify& verify) {
    SCOPED_TRACE(plan.describe());
    const Census before = Census::take();
    hostsim::resetControls();
    prepare();
    plan.arm();
    act();
    const uint64_t failures = hostsim::injectedFailureCount();
    const uint64_t escaped = hostsim::escapedExceptions();
    hostsim::resetControls();
    EXPECT_EQ(escaped, 0u) << "an exception reached the host";
    verify(failures > 0);
    EXPECT_EQ(Census::take(), before) << "objects left alive";
    return failures;
}

} // namespace sweep_detail

// For every arming of the mode, in order: resets the host's controls, runs prepare() (whose host
// calls never fail), arms, runs act(), resets the controls again so that verify's own host calls
// succeed, and calls verify(failed) with whether an armed call failed. The sweep ends with the
// first run in which no armed call failed (in the pair mode: in which the first call of the pair
// was not reached; a run that does not reach the second moves on to the next first call). Every
// run must let no exception reach the host and leave the live objects as they were before
// prepare(). Gives the number of runs in which an armed call failed.
template <typename Prepare, typename Act, typename Verify>
uint64_t SweepHostFaults(FaultMode mode, int32_t code, Prepare prepare, Act act, Verify verify) {
    using sweep_detail::kMostCalls;
    uint64_t failing = 0;
    for (uint64_t first = 1; first <= kMostCalls; ++first) {
        if (mode != FaultMode::EachPair) {
            if (sweep_detail::RunPlan({mode, code, first}, prepare, act, verify) == 0) {
                return failing;
            }
            ++failing;
            continue;
        }
        for (uint64_t second = first + 1; second <= kMostCalls; ++second) {
            const uint64_t failures =
                sweep_detail::RunPlan({mode, code, first, second}, prepare, act, verify);
            if (failures == 0) {
                return failing;
            }
            ++failing;
            if (failures < 2) {
                break;
            }
        }
    }
    ADD_FAILURE() << "still failing after " << kMostCalls << " host calls";
    return failing;
}

template <typename Act, typename Verify>
uint64_t SweepHostFaults(FaultMode mode, int32_t code, Act act, Verify verify) {
    return SweepHostFaults(
        mode, code, [] {}, act, verify);
}

} // namespace tglot_test

#endif // TGLOT_TESTS_FAULT_SWEEP_H
