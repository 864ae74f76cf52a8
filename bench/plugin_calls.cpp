// Calls through the host's registry and the run's caches of texts and converters.
#include "plugin_calls.h"

#include <map>
#include <memory>
#include <utility>

namespace tglot_bench {

Work TextCall(std::u16string function, std::vector<hostsim::Value> parameters, long expectedUnits) {
    return [function = std::move(function), parameters = std::move(parameters), expectedUnits] {
        const hostsim::Outcome outcome = hostsim::callFunction(function, parameters);
        return outcome.code == 0 && outcome.value.kind == hostsim::Value::Kind::Text &&
               static_cast<long>(outcome.value.text.size()) == expectedUnits;
    };
}

const std::u16string& CachedText(const std::string& key,
                                 const std::function<std::u16string()>& make) {
    static std::map<std::string, std::u16string> texts;
    auto found = texts.find(key);
    if (found == texts.end()) {
        found = texts.emplace(key, make()).first;
    }
    return found->second;
}

DirectConverter& CachedConverter(const char* icuName) {
    static std::map<std::string, std::unique_ptr<DirectConverter>> converters;
    std::unique_ptr<DirectConverter>& converter = converters[icuName];
    if (!converter) {
        converter = std::make_unique<DirectConverter>(icuName);
    }
    return *converter;
}

} // namespace tglot_bench
