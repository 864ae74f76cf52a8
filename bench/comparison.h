// Comparisons measured in one run: a subject (a call through the loaded plug-in) and its
// baseline (the same work done another way, a direct ICU pipeline say) run alternately in every
// iteration, so that whatever else the machine does falls on both alike. Each repetition gives
// the ratio subject over baseline; the summary gives its median and spread over the repetitions,
// and for a series of sizes how much faster the subject's time per byte grows than the
// baseline's. Every benchmark file of bench/ may register comparisons here.
#ifndef TGLOT_BENCH_COMPARISON_H
#define TGLOT_BENCH_COMPARISON_H

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tglot_bench {

// One call of the work; false when its result is not what it must be.
using Work = std::function<bool()>;
// Makes the work ready (texts, parameters) outside the timed loop.
using MakeWork = std::function<Work()>;

struct Comparison {
    std::string name;      // shown in the results: "Transcode/latin-1252-to-utf8/16MiB"
    std::string series;    // comparisons of one series differ only in size; "" for none
    std::int64_t bytes;    // the size of the work, for the series' time per byte
    MakeWork makeSubject;  // the plug-in's call
    MakeWork makeBaseline; // the matching baseline
};

// Registers a comparison with Google Benchmark: manual time (the subject's), repetitions
// aggregated to median, minimum and maximum, counters "ratio", "subject_us" and "baseline_us".
void RegisterComparison(Comparison comparison);

// The console reporter, which also keeps the aggregates of every comparison for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // The table of ratios (median, minimum, maximum) and each series' growth of the time per
    // byte from its smallest to its largest size, subject over baseline; then the peak memory
    // of the calls measured so.
    void PrintSummary(std::FILE* out) const;

private:
    void PrintRatios(std::FILE* out) const;

    // The peak memory of a call (peak_memory.h), subject and baseline, over the input.
    struct Peak {
        double subject = 0, baseline = 0;
    };
    std::map<std::string, Peak> peaks_; // by benchmark name

    struct Result {
        double ratioMedian = 0, ratioMin = 0, ratioMax = 0;
        double subjectMicroseconds = 0, baselineMicroseconds = 0;
    };
    std::map<std::string, Result> results_; // by comparison name
};

} // namespace tglot_bench

#endif // TGLOT_BENCH_COMPARISON_H
