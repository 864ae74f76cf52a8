// Failures of host calls, drawn from the fuzzer's input and injected through the host's fault
// injection: whether they are armed, which calls from the arming on they take (one call, every
// call from one on, or two calls), and their code (1 out of memory, 2 failure).
#ifndef TGLOT_FUZZ_INJECTED_FAILURE_H
#define TGLOT_FUZZ_INJECTED_FAILURE_H

#include "fuzz_input.h"

#include <cstdint>
#include <string>

namespace tglot_fuzz {

struct InjectedFailure {
    enum class Mode { OneCall, FromCall, TwoCalls };
    bool armed = false;
    Mode mode = Mode::OneCall;
    std::uint64_t call = 0;
    std::uint64_t secondCall = 0; // TwoCalls only: a later call that fails too
    std::int32_t code = 0;

    // "call 7", "every call from 7 on", "calls 7 and 9", for messages.
    std::string show() const;
};

// Two bytes: flags (bit 0 arms the failure, bit 1 makes its code 1 instead of 2, bits 2 and 3
// the mode: 0 and 3 one call, 1 every call from it on, 2 two calls), then the failing call's
// number less one; for two calls a third byte, the distance to the second less one.
InjectedFailure DrawFailure(FuzzInput& input);

// Arms the failure, when it is armed, from the next host call on.
void Arm(const InjectedFailure& failure);
// Disarms it; true when it took a call.
bool Disarm();

} // namespace tglot_fuzz

#endif // TGLOT_FUZZ_INJECTED_FAILURE_H
