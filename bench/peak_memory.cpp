// The peak memory of one call, measured in a forked child (peak_memory.h).
#include "peak_memory.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>

#if defined(__linux__)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tglot_bench {

namespace {

#if defined(__linux__)
constexpr long kBytesInKiB = 1024;

// The high-water mark of the resident set, in bytes, from /proc/self/status; -1 without it.
long HighWaterMark() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmHWM:") {
            long kib = -1;
            status >> kib;
            return kib < 0 ? -1 : kib * kBytesInKiB;
        }
    }
    return -1;
}

// Sets the high-water mark to the resident set as it is now.
bool ResetHighWaterMark() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

// The growth of the high-water mark over one call of the work, made and run in a child; none
// when it could not be measured or the work failed.
std::optional<double> PeakGrowth(const MakeWork& make) {
    int ends[2];
    if (pipe(ends) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const Work work = make();
        double growth = -1;
        if (ResetHighWaterMark()) {
            const long before = HighWaterMark();
            const bool done = work();
            const long peak = HighWaterMark();
            if (done && before >= 0 && peak >= before) {
                growth = static_cast<double>(peak - before);
            }
        }
        const bool written = write(ends[1], &growth, sizeof growth) == sizeof growth;
        _exit(written ? 0 : 1);
    }
    close(ends[1]);
    double growth = -1;
    const bool read = child > 0 && ::read(ends[0], &growth, sizeof growth) == sizeof growth;
    close(ends[0]);
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    if (!read || growth < 0) {
        return std::nullopt;
    }
    return growth;
}
#else
std::optional<double> PeakGrowth(const MakeWork&) {
    return std::nullopt;
}
#endif

} // namespace

void RegisterPeakMemory(const std::string& name, std::int64_t inputBytes, MakeWork makeSubject,
                        MakeWork makeBaseline) {
    benchmark::RegisterBenchmark(("Memory/" + name).c_str(),
                                 [inputBytes, makeSubject = std::move(makeSubject),
                                  makeBaseline = std::move(makeBaseline)](benchmark::State& state) {
                                     std::optional<double> subject;
                                     std::optional<double> baseline;
                                     for (auto _ : state) {
                                         subject = PeakGrowth(makeSubject);
                                         baseline = PeakGrowth(makeBaseline);
                                     }
                                     if (!subject || !baseline) {
                                         state.SkipWithError(
                                             "the peak memory could not be measured here");
                                         return;
                                     }
                                     const auto input = static_cast<double>(inputBytes);
                                     state.counters["subject_peak_over_input"] = *subject / input;
                                     state.counters["baseline_peak_over_input"] = *baseline / input;
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace tglot_bench
