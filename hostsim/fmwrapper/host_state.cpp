// Arming the fault injection that every counted FM_ call passes, the armed failures' test, and the
// reports of plug-ins' evaluations.
#include "host_state.h"

#include <utility>

namespace hostsim::detail {

void arm(std::set<std::uint64_t> calls, std::optional<std::uint64_t> from, std::int32_t code) {
    Controls& c = controls();
    c.calls = 0;
    c.failuresHappened = 0;
    c.failCode = code;
    c.failAtCalls = std::move(calls);
    c.failFromCall = from;
    c.anyArmed = !c.failAtCalls.empty() || c.failFromCall.has_value();
}

void reportPluginEvaluation(std::u16string_view expression, const Outcome& outcome) {
    const EvaluationObserver& observer = controls().evaluationObserver;
    if (observer) {
        observer(PluginEvaluation{std::u16string(expression), outcome});
    }
}

bool takeArmedFailure(Controls& c, std::int32_t& code) noexcept {
    const bool armed =
        (c.failFromCall && c.calls >= *c.failFromCall) || c.failAtCalls.count(c.calls) != 0;
    if (!armed) {
        return false;
    }
    ++c.failuresHappened;
    code = c.failCode;
    return true;
}

} // namespace hostsim::detail
