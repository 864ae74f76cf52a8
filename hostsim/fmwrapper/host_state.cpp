// The host's process-wide controls, the fault injection that every counted FM_ call passes, and
// the reports of plug-ins' evaluations.
#include "host_state.h"

namespace hostsim::detail {

Controls& controls() {
    static Controls instance;
    return instance;
}

void reportPluginEvaluation(std::u16string_view expression, const Outcome& outcome) {
    const EvaluationObserver& observer = controls().evaluationObserver;
    if (observer) {
        observer(PluginEvaluation{std::u16string(expression), outcome});
    }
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
