// The host's process-wide controls: the count of FM_ calls and the one armed injected failure,
// the settings (host version), the count of exceptions that reached the host, the refusals
// and log of the registry, and the observer of plug-ins' evaluations. The host runs one call at a
// time on its calling thread, as plug-ins expect, so none of this is locked.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_HOST_STATE_H
#define TGLOT_HOSTSIM_FMWRAPPER_HOST_STATE_H

#include "hostsim/fmwrapper/hostsim.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace hostsim::detail {

constexpr std::int16_t kDefaultHostVersion = 50;

struct Controls {
    std::uint64_t calls = 0;                  // counted FM_ calls since arming (or reset)
    std::optional<std::uint64_t> failAtCall;  // the armed failure, as a value of `calls`
    std::int32_t failCode = FMX_ErrorGeneral; // the code the armed failure leaves
    bool failureHappened = false;             // the armed failure has fired
    std::int16_t hostVersion = kDefaultHostVersion;
    std::uint64_t escapedExceptions = 0;
    std::map<std::int16_t, std::int16_t> refusals; // function number to the answer given
    std::vector<RegistryEvent> log;
    EvaluationObserver evaluationObserver;
};

Controls& controls();

// Hands a plug-in's evaluation to the observer, when there is one.
void reportPluginEvaluation(std::u16string_view expression, const Outcome& outcome);

// Counts one FM_ call; true when it is the armed one, which then fails with `code`.
bool takeInjectedFailure(std::int32_t& code) noexcept;

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_HOST_STATE_H
