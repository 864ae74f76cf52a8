// The benchmark program: loads the build's plug-in folder (Transglot and the probe) into the
// stand-in host, runs every benchmark registered by the files of bench/, and ends with the
// summary of the comparisons.
#include "comparison.h"
#include "hostsim/loader/loader.h"

#include <benchmark/benchmark.h>

#include <cstdio>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    auto plugins = hostsim::PluginSet::loadFolder(hostsim::defaultPluginFolder());
    for (const hostsim::PluginProblem& problem : plugins->problems()) {
        std::fprintf(stderr, "%s: %s\n", problem.path.string().c_str(), problem.problem.c_str());
    }
    tglot_bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary(stdout);
    benchmark::Shutdown();
    plugins->close();
    return 0;
}
