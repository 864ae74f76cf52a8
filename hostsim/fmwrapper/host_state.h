// The host's process-wide controls: the count of FM_ calls and the armed injected failures,
// the settings (host version), the count of exceptions that reached the host, the refusals
// and log of the registry, and the observer of plug-ins' evaluations. The host runs one call at a
// time on its calling thread, as plug-ins expect, so none of this is locked.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_HOST_STATE_H
#define TGLOT_HOSTSIM_FMWRAPPER_HOST_STATE_H

#include "hostsim/fmwrapper/hostsim.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace hostsim::detail {

constexpr std::int16_t kDefaultHostVersion = 50;

struct Controls {
    std::uint64_t calls = 0;                   // counted FM_ calls since arming (or reset)
    std::set<std::uint64_t> failAtCalls;       // armed calls that fail once, as values of `calls`
    std::optional<std::uint64_t> failFromCall; // from this value of `calls` on, every call fails
    bool anyArmed = false;                     // either of the two holds a call: tested first
    std::int32_t failCode = FMX_ErrorGeneral;  // the code the armed failures leave
    std::uint64_t failuresHappened = 0;        // armed calls that have failed since arming
    std::int16_t hostVersion = kDefaultHostVersion;
    std::uint64_t escapedExceptions = 0;
    std::map<std::int16_t, std::int16_t> refusals; // function number to the answer given
    std::vector<RegistryEvent> log;
    EvaluationObserver evaluationObserver;
};

// Process-wide by nature; inline, so that the check that every FM_ call makes costs no calls.
inline Controls& controls() {
    static Controls instance;
    return instance;
}

// Arms a new plan of failures: the count starts again and nothing has failed yet.
void arm(std::set<std::uint64_t> calls, std::optional<std::uint64_t> from, std::int32_t code);

// Hands a plug-in's evaluation to the observer, when there is one.
void reportPluginEvaluation(std::u16string_view expression, const Outcome& outcome);

// Whether the call just counted is an armed one, which then fails with `code`.
bool takeArmedFailure(Controls& c, std::int32_t& code) noexcept;

// Counts one FM_ call; true when it is an armed one, which then fails with `code`. With nothing
// armed, as in every call but those of fault-injection tests, that is one test.
inline bool takeInjectedFailure(std::int32_t& code) noexcept {
    Controls& c = controls();
    ++c.calls;
    return c.anyArmed && takeArmedFailure(c, code);
}

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_HOST_STATE_H
