// Calls through the host's registry, the throughput loop, and the run's caches of texts and
// converters.
#include "plugin_calls.h"

#include <map>
#include <memory>
#include <string_view>
#include <utility>

namespace tglot_bench {

namespace {

// The call prepared once as the host prepares a calculation's, shared by the copies of the work;
// each run makes its parameter values afresh.
std::shared_ptr<hostsim::PreparedCall> Prepared(std::u16string_view function,
                                                std::vector<hostsim::Value> parameters) {
    return std::make_shared<hostsim::PreparedCall>(function, std::move(parameters));
}

} // namespace

// The result let go before the call ends, as in ValueCall.
Work TextCall(std::u16string function, std::vector<hostsim::Value> parameters, long expectedUnits) {
    return [call = Prepared(function, std::move(parameters)), expectedUnits] {
        const bool expected = call->run() == 0 &&
                              call->resultKind() == hostsim::Value::Kind::Text &&
                              static_cast<long>(call->resultText().size()) == expectedUnits;
        call->releaseResult();
        return expected;
    };
}

// The whole outcome, locale included, is compared after the first run; every run compares the
// result's kind and units, which is what a later run could change. Each call lets its result go
// before it ends, as the baseline's work frees its own, so that neither holds memory while the
// other runs.
Work ValueCall(std::u16string function, std::vector<hostsim::Value> parameters,
               hostsim::Value expected) {
    return [call = Prepared(function, std::move(parameters)), expected = std::move(expected),
            first = std::make_shared<bool>(true)] {
        bool same = call->run() == 0 && call->resultKind() == expected.kind &&
                    call->resultText() == expected.text;
        if (same && *first) {
            *first = false;
            same = call->outcome().value == expected;
        }
        call->releaseResult();
        return same;
    };
}

Comparison FloorOf(const Comparison& comparison) {
    Comparison floor = comparison;
    floor.name = "Floor/" + comparison.name;
    floor.series.clear();
    floor.makeSubject = [makeBaseline = comparison.makeBaseline] {
        Work echo = TextCall(u"Probe_Echo", {hostsim::Value::ofText(u"x")}, 1);
        Work work = makeBaseline();
        return Work([echo = std::move(echo), work = std::move(work)] { return echo() && work(); });
    };
    return floor;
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
