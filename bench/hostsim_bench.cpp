// The cost of a registry request as the stand-in host's registration log grows, measured through
// the FM_ calls that plug-ins make: register and unregister pairs into a fresh log, timed over
// the first 1,000 requests and, in the same iteration, over as many requests as the argument
// (2,000 to 8,000). The counter per_request_vs_1000 is the cost of one request over the larger
// log divided by that over the first 1,000: near 1 when the cost per request is flat, near the
// ratio of the lengths when each request costs time proportional to the log's length.
#include "hostsim/fmwrapper/hostsim.h"
#include "shell/host/fmx.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr long kBaselineRequests = 1000;
constexpr fmx::int16 kFunctionId = 1;

fmx::errcode Nothing(fmx::int16, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data&) {
    return 0;
}

// One registered function and its withdrawal: two requests, two entries of the log.
class RequestPairs {
public:
    RequestPairs() : id_('B', 'N', 'C', 'H') {
        const std::u16string name = u"Bench_Nothing";
        name_->AssignUnicodeWithLength(reinterpret_cast<const fmx::unichar16*>(name.data()),
                                       static_cast<fmx::uint32>(name.size()));
    }

    // Seconds that `requests` requests took, made into a fresh log.
    double time(long requests) {
        hostsim::clearRegistrationLog();
        const auto start = std::chrono::steady_clock::now();
        for (long made = 0; made < requests; made += 2) {
            fmx::ExprEnv::RegisterExternalFunction(*id_, kFunctionId, *name_, *name_, 0, 0, 0,
                                                   Nothing);
            fmx::ExprEnv::UnRegisterExternalFunction(*id_, kFunctionId);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(hostsim::registrationLog().size());
        return took.count();
    }

private:
    fmx::QuadCharAutoPtr id_;
    fmx::TextAutoPtr name_;
};

void BM_RegistrationLogCostPerRequest(benchmark::State& state) {
    const long requests = state.range(0);
    RequestPairs pairs;
    double baseline = 0;
    double larger = 0;
    for (auto _ : state) {
        baseline += pairs.time(kBaselineRequests);
        larger += pairs.time(requests);
    }
    hostsim::clearRegistrationLog();
    const double perBaselineRequest = baseline / static_cast<double>(kBaselineRequests);
    const double perLargerRequest = larger / static_cast<double>(requests);
    state.counters["per_request_vs_1000"] = perLargerRequest / perBaselineRequest;
}

BENCHMARK(BM_RegistrationLogCostPerRequest)->Arg(2000)->Arg(4000)->Arg(8000);

} // namespace

BENCHMARK_MAIN();
