// The comparison benchmark's loop, its statistics and the summary. Within each iteration the
// order of subject and baseline alternates, so that neither always runs on the caches and
// pages the other left. Each is timed in blocks of calls, as many as take about a tenth of a
// millisecond (one call, for a call longer than that), so that reading the clock costs nothing
// beside a short call. An iteration's time, the one Google Benchmark shows, is the subject's
// block; the counters (ratio, subject_us, baseline_us) are per call.
#include "comparison.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace tglot_bench {
namespace {

constexpr int kRepetitions = 9;
constexpr double kMicroseconds = 1e6;
constexpr double kBlockSeconds = 1e-4;
constexpr std::size_t kMostCallsInABlock = 1 << 16;

// Where each registered comparison belongs, for the summary.
struct Membership {
    std::string series;
    std::int64_t bytes;
};

std::map<std::string, Membership>& memberships() {
    static std::map<std::string, Membership> registered;
    return registered;
}

double minimum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// The time of `calls` calls of the work.
double secondsOf(const Work& work, std::size_t calls, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t call = 0; call < calls; ++call) {
        ok = work() && ok;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

// The calls in a block of the work: a first call, which warms it, then a timed one.
std::size_t callsInABlock(const Work& work, bool& ok) {
    secondsOf(work, 1, ok);
    const double one = secondsOf(work, 1, ok);
    if (one >= kBlockSeconds) {
        return 1;
    }
    const double calls = one > 0 ? kBlockSeconds / one : kMostCallsInABlock;
    return std::min(kMostCallsInABlock, static_cast<std::size_t>(calls) + 1);
}

void runComparison(benchmark::State& state, const Comparison& comparison) {
    const Work subject = comparison.makeSubject();
    const Work baseline = comparison.makeBaseline();
    double subjectSeconds = 0;
    double baselineSeconds = 0;
    bool ok = true;
    const std::size_t subjectCalls = callsInABlock(subject, ok);
    const std::size_t baselineCalls = callsInABlock(baseline, ok);
    const auto perSubjectCall = static_cast<double>(subjectCalls);
    const auto perBaselineCall = static_cast<double>(baselineCalls);
    bool subjectFirst = true;
    for (auto _ : state) {
        double subjectBlock = 0;
        double baselineBlock = 0;
        if (subjectFirst) {
            subjectBlock = secondsOf(subject, subjectCalls, ok);
            baselineBlock = secondsOf(baseline, baselineCalls, ok);
        } else {
            baselineBlock = secondsOf(baseline, baselineCalls, ok);
            subjectBlock = secondsOf(subject, subjectCalls, ok);
        }
        subjectFirst = !subjectFirst;
        subjectSeconds += subjectBlock / perSubjectCall;
        baselineSeconds += baselineBlock / perBaselineCall;
        state.SetIterationTime(subjectBlock);
        if (!ok) {
            state.SkipWithError("a call did not give the expected result");
            break;
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    if (!ok || iterations == 0 || baselineSeconds <= 0) {
        return;
    }
    state.counters["ratio"] = subjectSeconds / baselineSeconds;
    state.counters["subject_us"] = kMicroseconds * subjectSeconds / iterations;
    state.counters["baseline_us"] = kMicroseconds * baselineSeconds / iterations;
    state.SetBytesProcessed(state.iterations() * comparison.bytes);
}

std::string aggregateOf(const benchmark::BenchmarkReporter::Run& run) {
    return run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate ? run.aggregate_name
                                                                           : std::string();
}

double counterOf(const benchmark::BenchmarkReporter::Run& run, const char* name) {
    const auto found = run.counters.find(name);
    return found == run.counters.end() ? 0.0 : found->second.value;
}

} // namespace

void RegisterComparison(Comparison comparison) {
    memberships()[comparison.name] = Membership{comparison.series, comparison.bytes};
    const std::string name = comparison.name;
    benchmark::RegisterBenchmark(name.c_str(),
                                 [comparison = std::move(comparison)](benchmark::State& state) {
                                     runComparison(state, comparison);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", minimum)
        ->ComputeStatistics("max", maximum);
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const std::string name = run.run_name.function_name;
        if (!run.error_occurred && run.counters.count("subject_peak_over_input") != 0) {
            peaks_[name] = {counterOf(run, "subject_peak_over_input"),
                            counterOf(run, "baseline_peak_over_input")};
            continue;
        }
        if (run.error_occurred || memberships().count(name) == 0) {
            continue;
        }
        Result& result = results_[name];
        const std::string aggregate = aggregateOf(run);
        if (aggregate == "median") {
            result.ratioMedian = counterOf(run, "ratio");
            result.subjectMicroseconds = counterOf(run, "subject_us");
            result.baselineMicroseconds = counterOf(run, "baseline_us");
        } else if (aggregate == "min") {
            result.ratioMin = counterOf(run, "ratio");
        } else if (aggregate == "max") {
            result.ratioMax = counterOf(run, "ratio");
        }
    }
}

void SummaryReporter::PrintSummary(std::FILE* out) const {
    PrintRatios(out);
    if (peaks_.empty()) {
        return;
    }
    std::fprintf(out, "\n%-52s %14s %14s\n", "peak memory over the input", "subject", "baseline");
    for (const auto& [name, peak] : peaks_) {
        std::fprintf(out, "%-52s %14.2f %14.2f\n", name.c_str(), peak.subject, peak.baseline);
    }
}

void SummaryReporter::PrintRatios(std::FILE* out) const {
    if (results_.empty()) {
        return;
    }
    std::fprintf(out, "\n%-52s %8s %17s %14s %14s\n", "comparison (subject over baseline)", "ratio",
                 "min - max", "subject us", "baseline us");
    // The sizes of each series that ran, by their byte counts.
    std::map<std::string, std::map<std::int64_t, std::string>> series;
    for (const auto& [name, result] : results_) {
        std::fprintf(out, "%-52s %8.3f %8.3f - %6.3f %14.2f %14.2f\n", name.c_str(),
                     result.ratioMedian, result.ratioMin, result.ratioMax,
                     result.subjectMicroseconds, result.baselineMicroseconds);
        const Membership& member = memberships().at(name);
        if (!member.series.empty()) {
            series[member.series][member.bytes] = name;
        }
    }
    // The growth to the largest size from every smaller one: the ratio at the smallest size
    // alone moves with the allocator's thresholds, so the growth is quoted from each.
    for (const auto& [name, sizes] : series) {
        const std::string& largest = sizes.rbegin()->second;
        for (auto size = sizes.begin(); size->second != largest; ++size) {
            std::fprintf(out,
                         "%s: growth of the time per byte from %s to %s, subject's over "
                         "baseline's: %.3f\n",
                         name.c_str(), size->second.c_str(), largest.c_str(),
                         results_.at(largest).ratioMedian / results_.at(size->second).ratioMedian);
        }
    }
}

} // namespace tglot_bench
