// One failure of a host call, drawn from the fuzzer's input and injected through the host's
// fault injection (hostsim::failNthCall): whether it is armed, which call from the arming on it
// takes, and its code (1 out of memory, 2 failure).
#ifndef TGLOT_FUZZ_INJECTED_FAILURE_H
#define TGLOT_FUZZ_INJECTED_FAILURE_H

#include "fuzz_input.h"

#include <cstdint>

namespace tglot_fuzz {

struct InjectedFailure {
    bool armed = false;
    std::uint64_t call = 0;
    std::int32_t code = 0;
};

// Two bytes: flags (bit 0 arms the failure, bit 1 makes its code 1 instead of 2), then the
// failing call's number less one.
InjectedFailure DrawFailure(FuzzInput& input);

// Arms the failure, when it is armed, from the next host call on.
void Arm(const InjectedFailure& failure);
// Disarms it; true when it took a call.
bool Disarm();

} // namespace tglot_fuzz

#endif // TGLOT_FUZZ_INJECTED_FAILURE_H
