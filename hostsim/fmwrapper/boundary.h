// The one shape of every FM_ function on the host's side: count the call and let an armed
// injected failure take it, then do the work and turn anything thrown into the error block's
// code (out of memory 1, anything else 2). Nothing crosses the C boundary as an exception, and a
// failed call answers 0, null or false and leaves its objects as they were.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_BOUNDARY_H
#define TGLOT_HOSTSIM_FMWRAPPER_BOUNDARY_H

#include "host_state.h"
#include "shell/host/fmx_host.h"

#include <new>
#include <type_traits>
#include <utility>

namespace hostsim::detail {

inline void setErrorCode(FMX_Error* err, std::int32_t code) noexcept {
    if (err != nullptr) {
        err->code = code;
    }
}

// onInjected(code), which must not throw, learns of an injected failure that took the call.
template <typename Body, typename OnInjected>
auto hostCall(FMX_Error* err, Body&& body, OnInjected&& onInjected) noexcept -> decltype(body()) {
    using Result = decltype(body());
    setErrorCode(err, FMX_ErrorNone);
    std::int32_t injected = FMX_ErrorNone;
    if (takeInjectedFailure(injected)) {
        setErrorCode(err, injected);
        onInjected(injected);
        return Result();
    }
    try {
        return body();
    } catch (const std::bad_alloc&) {
        setErrorCode(err, FMX_ErrorOutOfMemory);
    } catch (...) {
        setErrorCode(err, FMX_ErrorGeneral);
    }
    return Result();
}

template <typename Body>
auto hostCall(FMX_Error* err, Body&& body) noexcept -> decltype(body()) {
    return hostCall(err, std::forward<Body>(body), [](std::int32_t) noexcept {});
}

// The release calls: not counted, never failing, never throwing.
template <typename Body>
void releaseCall(FMX_Error* err, Body&& body) noexcept {
    setErrorCode(err, FMX_ErrorNone);
    try {
        body();
    } catch (...) {
        // A release has nothing to report; destructors do not throw here in any case.
    }
}

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_BOUNDARY_H
