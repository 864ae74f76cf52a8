// Throughput of TGlot_Bytes and TGlot_FromBytes on 1 MiB to 64 MiB of bytes, called through the
// host's registry in the loaded plug-in, with the cost fitted against the byte count: the cost per
// byte must stay flat. Both run in utf8 on é repeated (two bytes each), so FromBytes also runs the
// validity test on every byte it reads. Linked into functions_bench, whose main loads the
// plug-ins.
#include "hostsim/fmwrapper/hostsim.h"
#include "plugin_calls.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using tglot_bench::RunTextCalls;

constexpr long kSmallestBytes = 1L << 20;
constexpr long kLargestBytes = 1L << 26;

// range(0) bytes of utf8: é written range(0) / 2 times, its pairs four digits each.
void BM_BytesUtf8(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    RunTextCalls(state, u"TGlot_Bytes",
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
    RunTextCalls(state, u"TGlot_FromBytes",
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
