// What the benchmarks share around the loaded plug-in and the baseline: calls of a registered
// function as work that checks its outcome, the loop of a throughput benchmark, and texts and
// ICU converters made once per run.
#ifndef TGLOT_BENCH_PLUGIN_CALLS_H
#define TGLOT_BENCH_PLUGIN_CALLS_H

#include "comparison.h"
#include "direct_icu.h"
#include "hostsim/fmwrapper/hostsim.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tglot_bench {

// A call of the registered function with these parameters, as a host evaluating a calculation
// for each record makes it (hostsim::PreparedCall: the function found once, each call one
// evaluation with its parameter values made afresh); the work fails unless the outcome is a text
// of `expectedUnits` code units.
Work TextCall(std::u16string function, std::vector<hostsim::Value> parameters, long expectedUnits);

// The same, failing unless the outcome is exactly `expected` (kind, text and locale).
Work ValueCall(std::u16string function, std::vector<hostsim::Value> parameters,
               hostsim::Value expected);

// The floor of a comparison, "Floor/<its name>": the baseline's work after a call through the host
// that does nothing (the probe's Probe_Echo of one unit), over the baseline. No function that does
// the baseline's work through this host can show a lower ratio; at 16 units it tells how much of
// a ratio is the host's call alone.
Comparison FloorOf(const Comparison& comparison);

// What a throughput benchmark counts per call: bytes, or items (code units, say).
enum class Counted { Bytes, Items };

// Runs the work for as long as Google Benchmark times it, counting `size` bytes or items per
// call and fitting the cost against that size; stops with an error at the first call that is
// not what it must be.
void RunThroughput(benchmark::State& state, const Work& work, std::int64_t size,
                   Counted counted = Counted::Bytes);

// The throughput of TextCall over the benchmark's argument, range(0) bytes a call.
void RunTextCalls(benchmark::State& state, std::u16string function,
                  std::vector<hostsim::Value> parameters, std::size_t expectedUnits);

// The text made by `make` under this key, made on first use and kept for the run.
const std::u16string& CachedText(const std::string& key,
                                 const std::function<std::u16string()>& make);

// The ICU converter of that name, opened on first use and kept for the run.
DirectConverter& CachedConverter(const char* icuName);

} // namespace tglot_bench

#endif // TGLOT_BENCH_PLUGIN_CALLS_H
