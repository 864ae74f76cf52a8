// Throughput of TGlot_Bytes and TGlot_FromBytes on 1 MiB to 64 MiB of bytes, called through the
// host's registry in the loaded plug-in, with the cost fitted against the byte count: the cost per
// byte must stay flat. Both run in utf8 on é repeated (two bytes each), so FromBytes also runs the
// validity test on every byte it reads. Linked into functions_bench, whose main loads the
// plug-ins.
#include "hostsim/fmwrapper/hostsim.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr long kSmallestBytes = 1L << 20;
constexpr long kLargestBytes = 1L << 26;

// Calls the function until the benchmark has timed enough, giving up when a result is not a text
// of the expected length.
void CallRepeatedly(benchmark::State& state, const char16_t* function,
                    const std::vector<hostsim::Value>& parameters, std::size_t resultUnits) {
    for (auto _ : state) {
        const hostsim::Outcome outcome = hostsim::callFunction(function, parameters);
        if (outcome.code != 0 || outcome.value.kind != hostsim::Value::Kind::Text ||
            outcome.value.text.size() != resultUnits) {
            state.SkipWithError("the call did not give the expected text");
            break;
        }
        benchmark::DoNotOptimize(outcome.value.text.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

// range(0) bytes of utf8: é written range(0) / 2 times, its pairs four digits each.
void BM_BytesUtf8(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    CallRepeatedly(state, u"TGlot_Bytes",
                   {hostsim::Value::ofText(std::u16string(bytes / 2, u'\u00E9')),
                    hostsim::Value::ofText(u"utf8")},
                   2 * bytes);
}

void BM_FromBytesUtf8(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    std::u16string hex;
    hex.reserve(2 * bytes);
    while (hex.size() < 2 * bytes) {
        hex += u"C3A9";
    }
    CallRepeatedly(state, u"TGlot_FromBytes",
                   {hostsim::Value::ofText(hex), hostsim::Value::ofText(u"utf8")}, bytes / 2);
}

BENCHMARK(BM_BytesUtf8)
    ->RangeMultiplier(2)
    ->Range(kSmallestBytes, kLargestBytes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_FromBytesUtf8)
    ->RangeMultiplier(2)
    ->Range(kSmallestBytes, kLargestBytes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
