// The registry of external functions, keyed by plug-in ID and function number, with a second
// index by name regardless of case. It decides each registration request: refused function
// numbers answer the refusal; malformed requests, a key already registered and a name already
// taken (by another function or a built-in) are refused with codes of their own; every request
// and its answer goes to the log in order, also one that an injected failure took.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_REGISTRY_H
#define TGLOT_HOSTSIM_FMWRAPPER_REGISTRY_H

#include "hostsim/fmwrapper/hostsim.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hostsim::detail {

struct Registration {
    std::string pluginId;
    std::int16_t functionId = 0;
    std::u16string name;
    std::u16string prototype;
    std::int16_t minArgs = 0;
    std::int16_t maxArgs = 0; // -1: no greatest count
    std::uint32_t typeFlags = 0;
    FMX_ExtPluginType handler = nullptr;

    bool acceptsCount(std::size_t count) const;
};

constexpr std::int16_t kNoGreatestCount = -1;

// Decides and records a registration request; returns the host's answer (0 registered).
std::int16_t registerFunction(Registration registration);
std::int16_t unregisterFunction(const std::string& pluginId, std::int16_t functionId);
// Records a request that an injected failure took before the registry saw it. Never throws: an
// entry that cannot be had for want of memory is left out.
void logInjectedRequest(RegistryEvent::Kind kind, const std::string& pluginId,
                        std::int16_t functionId, std::int32_t failure) noexcept;

// The registration of that name regardless of case, shared so that it outlives its
// unregistration by a handler while that handler runs.
std::shared_ptr<const Registration> findRegistration(std::u16string_view name);
std::vector<RegisteredFunction> listRegistrations();

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_REGISTRY_H
