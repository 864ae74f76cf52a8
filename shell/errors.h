// The shell's vocabulary of numbers that it hands back to the host: the answers to the
// initialise message, and the codes with which a registered function's handler fails its
// calculation when the host layer raised an exception inside it.
#ifndef TGLOT_SHELL_ERRORS_H
#define TGLOT_SHELL_ERRORS_H

#include "host/fmx.h"

#include <cstdint>

// Answers to the initialise message, written into the call block's resultOrBuffer.
enum InitResult : std::int32_t {
    // Every function of the registration table is registered.
    kInitDone = 51,
    // The host's interface version lies outside kHostVersionLeast..kHostVersionGreatest;
    // nothing was registered.
    kInitBadHostVersion = -1,
    // A registration was refused or failed by an exception of the host layer; whatever this
    // attempt had registered is unregistered again.
    kInitRegistrationFailed = -2,
    // The host's functions are nowhere in the process (BindHostFunctions), so nothing can be
    // registered: the answer of a failed registration, the refusal that every host knows.
    kInitHostFunctionsMissing = kInitRegistrationFailed
};

// The window of host interface versions the plug-in accepts, both ends included.
constexpr fmx::int16 kHostVersionLeast = 50;
constexpr fmx::int16 kHostVersionGreatest = 255;

// Codes a handler returns to the host in place of its own when a host call inside it failed.
enum HandlerFailure : fmx::errcode {
    // The host layer ran out of memory (std::bad_alloc).
    kHandlerOutOfMemory = 1,
    // Any other exception of the host layer.
    kHandlerFailure = 2
};

#endif // TGLOT_SHELL_ERRORS_H
