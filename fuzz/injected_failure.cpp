// Injected host failures drawn from the input; see injected_failure.h.
#include "injected_failure.h"

#include "hostsim/fmwrapper/hostsim.h"

namespace tglot_fuzz {
namespace {

constexpr std::uint8_t kArmFailure = 1;
constexpr std::uint8_t kOutOfMemoryFailure = 2;
constexpr unsigned kModeShift = 2;
constexpr std::uint8_t kModeMask = 3;
constexpr std::uint8_t kFromCallMode = 1;
constexpr std::uint8_t kTwoCallsMode = 2;

InjectedFailure::Mode ModeOf(std::uint8_t flags) {
    switch ((flags >> kModeShift) & kModeMask) {
    case kFromCallMode:
        return InjectedFailure::Mode::FromCall;
    case kTwoCallsMode:
        return InjectedFailure::Mode::TwoCalls;
    default:
        return InjectedFailure::Mode::OneCall;
    }
}

} // namespace

std::string InjectedFailure::show() const {
    switch (mode) {
    case Mode::FromCall:
        return "every call from " + std::to_string(call) + " on";
    case Mode::TwoCalls:
        return "calls " + std::to_string(call) + " and " + std::to_string(secondCall);
    case Mode::OneCall:
        break;
    }
    return "call " + std::to_string(call);
}

InjectedFailure DrawFailure(FuzzInput& input) {
    const std::uint8_t flags = input.byte();
    InjectedFailure failure;
    failure.armed = (flags & kArmFailure) != 0;
    failure.code = (flags & kOutOfMemoryFailure) != 0 ? FMX_ErrorOutOfMemory : FMX_ErrorGeneral;
    failure.mode = ModeOf(flags);
    failure.call = std::uint64_t{input.byte()} + 1;
    if (failure.mode == InjectedFailure::Mode::TwoCalls) {
        failure.secondCall = failure.call + input.byte() + 1;
    }
    return failure;
}

void Arm(const InjectedFailure& failure) {
    if (!failure.armed) {
        return;
    }
    switch (failure.mode) {
    case InjectedFailure::Mode::OneCall:
        hostsim::failNthCall(failure.call, failure.code);
        break;
    case InjectedFailure::Mode::FromCall:
        hostsim::failCallsFrom(failure.call, failure.code);
        break;
    case InjectedFailure::Mode::TwoCalls:
        hostsim::failCalls({failure.call, failure.secondCall}, failure.code);
        break;
    }
}

bool Disarm() {
    const bool happened = hostsim::injectedFailureHappened();
    hostsim::failNthCall(0, FMX_ErrorGeneral);
    return happened;
}

} // namespace tglot_fuzz
