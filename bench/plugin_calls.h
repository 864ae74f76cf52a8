// What the benchmarks share around the loaded plug-in and the baseline: calls of a registered
// function as work that checks its outcome, and texts and ICU converters made once per run.
#ifndef TGLOT_BENCH_PLUGIN_CALLS_H
#define TGLOT_BENCH_PLUGIN_CALLS_H

#include "comparison.h"
#include "direct_icu.h"
#include "hostsim/fmwrapper/hostsim.h"

#include <functional>
#include <string>
#include <vector>

namespace tglot_bench {

// A call of the registered function with these parameters, as a calculation makes it; the work
// fails unless the outcome is a text of `expectedUnits` code units.
Work TextCall(std::u16string function, std::vector<hostsim::Value> parameters, long expectedUnits);

// The text made by `make` under this key, made on first use and kept for the run.
const std::u16string& CachedText(const std::string& key,
                                 const std::function<std::u16string()>& make);

// The ICU converter of that name, opened on first use and kept for the run.
DirectConverter& CachedConverter(const char* icuName);

} // namespace tglot_bench

#endif // TGLOT_BENCH_PLUGIN_CALLS_H
