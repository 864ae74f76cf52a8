// An injected host failure drawn from the input; see injected_failure.h.
#include "injected_failure.h"

#include "hostsim/fmwrapper/hostsim.h"

namespace tglot_fuzz {
namespace {

constexpr std::uint8_t kArmFailure = 1;
constexpr std::uint8_t kOutOfMemoryFailure = 2;

} // namespace

InjectedFailure DrawFailure(FuzzInput& input) {
    const std::uint8_t flags = input.byte();
    InjectedFailure failure;
    failure.armed = (flags & kArmFailure) != 0;
    failure.code = (flags & kOutOfMemoryFailure) != 0 ? FMX_ErrorOutOfMemory : FMX_ErrorGeneral;
    failure.call = std::uint64_t{input.byte()} + 1;
    return failure;
}

void Arm(const InjectedFailure& failure) {
    if (failure.armed) {
        hostsim::failNthCall(failure.call, failure.code);
    }
}

bool Disarm() {
    const bool happened = hostsim::injectedFailureHappened();
    hostsim::failNthCall(0, FMX_ErrorGeneral);
    return happened;
}

} // namespace tglot_fuzz
