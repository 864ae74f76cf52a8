// Cost of TGlot_Repair on texts of 1 MiB to 64 MiB, called through the host's registry in the
// loaded plug-in with the default candidates, fitted against the text's length: a clean text, in
// which every candidate is tried once and none passes; a text of eight layers through the first
// candidate, which passes at each step; eight layers through windows-1254, the tenth candidate,
// which alone passes the outer three, after windows-1252 and x-mac-roman wrote them exactly up to
// near their end (the inner five read alike in windows-1252); and a text that every candidate
// writes exactly, and whose bytes only the validity test rejects, at their last byte. A text's size
// is its length in code units, which is its byte count in every single-byte candidate. TGlot_Check
// of the clean text in windows-1252, one write and one read-back, is the baseline that the others
// are set against. Linked into functions_bench, whose main loads the plug-ins.
#include "hostsim/fmwrapper/hostsim.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr long kSmallestUnits = 1L << 20;
constexpr long kLargestUnits = 1L << 26;
constexpr int kLayers = 8;

const char16_t kCleanSentence[] = u"Où est la bibliothèque ? Ça coûte déjà vingt-cinq euros. ";

hostsim::Value Text(std::u16string text) {
    return hostsim::Value::ofText(std::move(text));
}

// The sentence mis-read through the encoding `layers` times, each time its UTF-8 bytes read in
// it, by the host's own conversion; empty when a layer did not give a text.
std::u16string MisRead(std::u16string text, const char16_t* encoding, int layers) {
    for (int layer = 0; layer < layers; ++layer) {
        const hostsim::Outcome outcome =
            hostsim::callFunction(u"TGlot_Transcode", {Text(text), Text(encoding), Text(u"utf8")});
        if (outcome.code != 0 || outcome.value.kind != hostsim::Value::Kind::Text) {
            return {};
        }
        text = outcome.value.text;
    }
    return text;
}

// The piece repeated as many whole times as fit in `units`, at least once.
std::u16string Repeated(const std::u16string& piece, std::size_t units) {
    std::u16string text;
    text.reserve(units + piece.size());
    do {
        text += piece;
    } while (text.size() + piece.size() <= units);
    return text;
}

// Calls the function until the benchmark has timed enough, giving up when a result is not the
// expected text.
void CallRepeatedly(benchmark::State& state, const char16_t* function,
                    const std::vector<hostsim::Value>& parameters, const hostsim::Value& expected) {
    for (auto _ : state) {
        const hostsim::Outcome outcome = hostsim::callFunction(function, parameters);
        if (outcome.code != 0 || !(outcome.value == expected)) {
            state.SkipWithError("the call did not give the expected result");
            break;
        }
        benchmark::DoNotOptimize(outcome.value.text.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(parameters.front().text.size()));
    state.SetComplexityN(static_cast<long>(parameters.front().text.size()));
}

std::size_t Units(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

void BM_CheckBaseline(benchmark::State& state) {
    CallRepeatedly(state, u"TGlot_Check",
                   {Text(Repeated(kCleanSentence, Units(state))), Text(u"windows-1252")},
                   hostsim::Value::ofNumber("0"));
}

void BM_RepairClean(benchmark::State& state) {
    const std::u16string text = Repeated(kCleanSentence, Units(state));
    CallRepeatedly(state, u"TGlot_Repair", {Text(text)}, Text(text));
}

// Eight layers grow the sentence about 150-fold; the original is repeated so that its eight
// layers fill the size.
void RepairLayers(benchmark::State& state, const char16_t* encoding) {
    const std::u16string layers = MisRead(kCleanSentence, encoding, kLayers);
    if (layers.empty()) {
        state.SkipWithError("the sentence did not take eight layers");
        return;
    }
    const std::size_t times = Repeated(layers, Units(state)).size() / layers.size();
    CallRepeatedly(state, u"TGlot_Repair", {Text(Repeated(layers, layers.size() * times))},
                   Text(Repeated(kCleanSentence, (sizeof kCleanSentence / 2 - 1) * times)));
}

void BM_RepairEightLayersFirstCandidate(benchmark::State& state) {
    RepairLayers(state, u"windows-1252");
}

void BM_RepairEightLayersWindows1254(benchmark::State& state) {
    RepairLayers(state, u"windows-1254");
}

// ASCII and one copyright sign at the end, which every default candidate writes as the one byte
// A9: its bytes are not UTF-8 only there.
void BM_RepairRejectedLate(benchmark::State& state) {
    std::u16string text = Repeated(u"plain ASCII text, ", Units(state) - 1) + u"\u00A9";
    CallRepeatedly(state, u"TGlot_Repair", {Text(text)}, Text(text));
}

#define TGLOT_REPAIR_BENCHMARK(name)                                                               \
    BENCHMARK(name)                                                                                \
        ->RangeMultiplier(2)                                                                       \
        ->Range(kSmallestUnits, kLargestUnits)                                                     \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Complexity(benchmark::oN)

TGLOT_REPAIR_BENCHMARK(BM_CheckBaseline);
TGLOT_REPAIR_BENCHMARK(BM_RepairClean);
TGLOT_REPAIR_BENCHMARK(BM_RepairEightLayersFirstCandidate);
TGLOT_REPAIR_BENCHMARK(BM_RepairEightLayersWindows1254);
TGLOT_REPAIR_BENCHMARK(BM_RepairRejectedLate);

} // namespace
