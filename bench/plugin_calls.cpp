// Calls through the host's registry, the throughput loop, and the run's caches of texts and
// converters.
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

Work ValueCall(std::u16string function, std::vector<hostsim::Value> parameters,
               hostsim::Value expected) {
    return [function = std::move(function), parameters = std::move(parameters),
            expected = std::move(expected)] {
        const hostsim::Outcome outcome = hostsim::callFunction(function, parameters);
        return outcome.code == 0 && outcome.value == expected;
    };
}

void RunThroughput(benchmark::State& state, const Work& work, std::int64_t size, Counted counted) {
    for (auto _ : state) {
        if (!work()) {
            state.SkipWithError("a call did not give the expected result");
            break;
        }
    }
    if (counted == Counted::Bytes) {
        state.SetBytesProcessed(state.iterations() * size);
    } else {
        state.SetItemsProcessed(state.iterations() * size);
    }
    state.SetComplexityN(size);
}

void RunTextCalls(benchmark::State& state, std::u16string function,
                  std::vector<hostsim::Value> parameters, std::size_t expectedUnits) {
    RunThroughput(
        state,
        TextCall(std::move(function), std::move(parameters), static_cast<long>(expectedUnits)),
        state.range(0));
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
