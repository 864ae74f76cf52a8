// The host's process-wide controls and the fault injection that every counted FM_ call passes.
#include "host_state.h"

namespace hostsim::detail {

Controls& controls() {
    static Controls instance;
    return instance;
}

bool takeInjectedFailure(std::int32_t& code) noexcept {
    Controls& c = controls();
    ++c.calls;
    if (!c.failAtCall || *c.failAtCall != c.calls) {
        return false;
    }
    c.failAtCall.reset();
    c.failureHappened = true;
    code = c.failCode;
    return true;
}

} // namespace hostsim::detail
