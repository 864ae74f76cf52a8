// The registry's tables and its rules for deciding a request.
#include "registry.h"

#include "casemap.h"
#include "evaluator.h"
#include "host_state.h"

#include <algorithm>
#include <cstring>

namespace hostsim::detail {
namespace {

using Key = std::pair<std::string, std::int16_t>;

// Orders names by length, then by their code units: any strict order serves the lookup, and this
// one settles most comparisons on the lengths alone. Transparent, so that a view finds a name.
struct ShortlexLess {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const noexcept {
        if (a.size() != b.size()) {
            return a.size() < b.size();
        }
        return std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) < 0;
    }
};

// Each registration under its key and under its folded name, so that a call finds it in one
// lookup.
struct Tables {
    std::map<Key, std::shared_ptr<const Registration>> byKey;
    std::map<std::u16string, std::shared_ptr<const Registration>, ShortlexLess> byFoldedName;
};

// Process-wide by nature: the functions that the loaded plug-ins registered.
Tables& tables() {
    static Tables instance;
    return instance;
}

bool isWellFormed(const Registration& r) {
    return r.handler != nullptr && !r.name.empty() && r.minArgs >= 0 &&
           (r.maxArgs == kNoGreatestCount || r.maxArgs >= r.minArgs);
}

std::int16_t decide(const Registration& r, const std::u16string& folded) {
    const auto refusal = controls().refusals.find(r.functionId);
    if (refusal != controls().refusals.end()) {
        return refusal->second;
    }
    if (!isWellFormed(r)) {
        return code::kBadRegistration;
    }
    if (tables().byKey.count(Key(r.pluginId, r.functionId)) != 0) {
        return code::kAlreadyRegistered;
    }
    if (isBuiltinFunction(folded) || tables().byFoldedName.count(folded) != 0) {
        return code::kNameTaken;
    }
    return 0;
}

// The log's first allocation; from there it doubles, so that a request costs the same however
// long the log has grown.
constexpr std::size_t kFirstLogCapacity = 64;

// Room for one more entry, made before the registry changes, so that logging cannot fail after.
void reserveLogEntry() {
    std::vector<RegistryEvent>& log = controls().log;
    if (log.size() == log.capacity()) {
        log.reserve(std::max(kFirstLogCapacity, 2 * log.capacity()));
    }
}

void logRequest(RegistryEvent::Kind kind, const std::string& pluginId, std::int16_t functionId,
                std::int16_t answer, std::int32_t injectedFailure = 0) {
    controls().log.push_back(RegistryEvent{kind, pluginId, functionId, answer, injectedFailure});
}

constexpr std::size_t kShortName = 64;

} // namespace

bool Registration::acceptsCount(std::size_t count) const {
    return count >= static_cast<std::size_t>(minArgs) &&
           (maxArgs == kNoGreatestCount || count <= static_cast<std::size_t>(maxArgs));
}

std::int16_t registerFunction(Registration registration) {
    std::u16string folded = foldCase(registration.name);
    const std::int16_t answer = decide(registration, folded);
    const Key key(registration.pluginId, registration.functionId);
    reserveLogEntry();
    if (answer == 0) {
        Tables& t = tables();
        const auto added =
            t.byKey.emplace(key, std::make_shared<const Registration>(std::move(registration)))
                .first;
        try {
            t.byFoldedName.emplace(std::move(folded), added->second);
        } catch (...) {
            t.byKey.erase(added);
            throw;
        }
    }
    logRequest(RegistryEvent::Kind::Register, key.first, key.second, answer);
    return answer;
}

std::int16_t unregisterFunction(const std::string& pluginId, std::int16_t functionId) {
    reserveLogEntry();
    Tables& t = tables();
    const auto found = t.byKey.find(Key(pluginId, functionId));
    std::int16_t answer = code::kNotRegistered;
    if (found != t.byKey.end()) {
        t.byFoldedName.erase(foldCase(found->second->name));
        t.byKey.erase(found);
        answer = 0;
    }
    logRequest(RegistryEvent::Kind::Unregister, pluginId, functionId, answer);
    return answer;
}

void logInjectedRequest(RegistryEvent::Kind kind, const std::string& pluginId,
                        std::int16_t functionId, std::int32_t failure) noexcept {
    try {
        reserveLogEntry();
        logRequest(kind, pluginId, functionId, 0, failure);
    } catch (...) {
        // Out of memory: the entry is lost, the request failed all the same.
    }
}

std::shared_ptr<const Registration> findRegistration(std::u16string_view name) {
    const Tables& t = tables();
    // An ASCII name of the usual length is folded on the stack.
    char16_t shortName[kShortName];
    std::u16string folded;
    std::u16string_view key16;
    if (name.size() <= kShortName && foldAsciiCase(name, shortName)) {
        key16 = std::u16string_view(shortName, name.size());
    } else {
        folded = foldCase(name);
        key16 = folded;
    }
    const auto found = t.byFoldedName.find(key16);
    return found == t.byFoldedName.end() ? nullptr : found->second;
}

std::vector<RegisteredFunction> listRegistrations() {
    std::vector<RegisteredFunction> out;
    for (const auto& [key, shared] : tables().byKey) {
        const Registration& r = *shared;
        out.push_back(RegisteredFunction{r.pluginId, r.functionId, r.name, r.prototype, r.minArgs,
                                         r.maxArgs, r.typeFlags});
    }
    return out;
}

} // namespace hostsim::detail
