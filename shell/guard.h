// The outermost level of every registered function's handler: it runs the handler's body and
// turns an exception of the host layer into a failure code for the host, so that no exception
// crosses the C boundary. The owning holders inside the body have released everything by the
// time the code is returned.
#ifndef TGLOT_SHELL_GUARD_H
#define TGLOT_SHELL_GUARD_H

#include "errors.h"
#include "host/fmx.h"

#include <new>

// Runs body(), which returns the handler's own code; answers kHandlerOutOfMemory or
// kHandlerFailure instead when body() throws.
template <typename Body>
fmx::errcode GuardHandler(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return kHandlerOutOfMemory;
    } catch (...) {
        return kHandlerFailure;
    }
}

#endif // TGLOT_SHELL_GUARD_H
