// The peak memory of one call: the work made and run once in a child process forked for it, and
// the growth of the child's resident set's high-water mark from the moment the work is made (its
// texts in place) to the end of the call, over the size of the work's input. A subject and its
// baseline are measured alike, each in a child of its own. Linux only (the mark is read from, and
// reset through, /proc/self); elsewhere the benchmark is skipped.
#ifndef TGLOT_BENCH_PEAK_MEMORY_H
#define TGLOT_BENCH_PEAK_MEMORY_H

#include "comparison.h"

#include <cstdint>
#include <string>

namespace tglot_bench {

// Registers the benchmark "Memory/<name>", which reports the peak growth over `inputBytes` of
// the subject's call and of the baseline's as the counters "subject_peak_over_input" and
// "baseline_peak_over_input".
void RegisterPeakMemory(const std::string& name, std::int64_t inputBytes, MakeWork makeSubject,
                        MakeWork makeBaseline);

} // namespace tglot_bench

#endif // TGLOT_BENCH_PEAK_MEMORY_H
