// Cost of TGlot_Repair, called through the host's registry in the loaded plug-in with the
// default candidates. Throughput from 1 MiB to 64 MiB, fitted against the text's length: a clean
// text, which the readable sets' pass clears with no candidate tried; eight layers through the
// first candidate; eight layers through windows-1254, the tenth; and ASCII with one © at its end,
// which no candidate reads. A text's size is its length in code units, which is its byte count in
// every single-byte candidate. Compared in the same run (comparison.h), with the direct minimal
// repair (direct_icu.h: windows-1252 alone, up to eight steps, no judgement) of the same text as
// the baseline: clean, one layer and three layers at 1 MiB and 16 MiB, a 16-unit field clean,
// mis-read once and three times; many short runs between lost bytes over the one-layer text of
// the same size; clean text with every name but the defaults listed over the default list; and
// the peak memory of a call over its input beside the direct repair's (peak_memory.h). The older
// comparisons over TGlot_Check of the clean text in windows-1252 (one write and one read-back)
// stay at 16 MiB. Linked into functions_bench, whose main loads the plug-ins.
#include "comparison.h"
#include "direct_icu.h"
#include "functions/cost_changes.h"
#include "hostsim/fmwrapper/hostsim.h"
#include "peak_memory.h"
#include "plugin_calls.h"
#include "texts.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using tglot_bench::Counted;
using tglot_bench::RunThroughput;
using tglot_bench::ValueCall;
using tglot_bench::Work;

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

// A call of the function, with its parameters and the result it must give.
struct Call {
    const char16_t* function;
    std::vector<hostsim::Value> parameters;
    hostsim::Value expected;

    Work work() const { return ValueCall(function, parameters, expected); }
    long units() const { return static_cast<long>(parameters.front().text.size()); }
};

// Calls the function until the benchmark has timed enough, giving up when a result is not the
// expected one; counts the text's code units.
void CallRepeatedly(benchmark::State& state, const Call& call) {
    RunThroughput(state, call.work(), call.units(), Counted::Items);
}

std::size_t Units(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

Call CheckBaseline(std::size_t units) {
    return {u"TGlot_Check",
            {Text(Repeated(kCleanSentence, units)), Text(u"windows-1252")},
            hostsim::Value::ofNumber("0")};
}

Call RepairClean(std::size_t units) {
    const std::u16string text = Repeated(kCleanSentence, units);
    return {u"TGlot_Repair", {Text(text)}, Text(text)};
}

// Eight layers grow the sentence about 150-fold; the original is repeated so that its eight
// layers fill the size. No call when the sentence did not take eight layers.
std::optional<Call> RepairLayers(std::size_t units, const char16_t* encoding) {
    const std::u16string layers = MisRead(kCleanSentence, encoding, kLayers);
    if (layers.empty()) {
        return std::nullopt;
    }
    const std::size_t times = Repeated(layers, units).size() / layers.size();
    return Call{u"TGlot_Repair",
                {Text(Repeated(layers, layers.size() * times))},
                Text(Repeated(kCleanSentence, (sizeof kCleanSentence / 2 - 1) * times))};
}

std::optional<Call> RepairEightLayersFirstCandidate(std::size_t units) {
    return RepairLayers(units, u"windows-1252");
}

std::optional<Call> RepairEightLayersWindows1254(std::size_t units) {
    return RepairLayers(units, u"windows-1254");
}

// ASCII and one copyright sign at the end, which every default candidate writes as the one byte
// A9: its bytes are not UTF-8 only there.
Call RepairRejectedLate(std::size_t units) {
    const std::u16string text = Repeated(u"plain ASCII text, ", units - 1) + u"\u00A9";
    return {u"TGlot_Repair", {Text(text)}, Text(text)};
}

void RunCall(benchmark::State& state, const std::optional<Call>& call) {
    if (!call) {
        state.SkipWithError("the sentence did not take eight layers");
        return;
    }
    CallRepeatedly(state, *call);
}

void BM_CheckBaseline(benchmark::State& state) {
    CallRepeatedly(state, CheckBaseline(Units(state)));
}

void BM_RepairClean(benchmark::State& state) {
    CallRepeatedly(state, RepairClean(Units(state)));
}

void BM_RepairEightLayersFirstCandidate(benchmark::State& state) {
    RunCall(state, RepairEightLayersFirstCandidate(Units(state)));
}

void BM_RepairEightLayersWindows1254(benchmark::State& state) {
    RunCall(state, RepairEightLayersWindows1254(Units(state)));
}

void BM_RepairRejectedLate(benchmark::State& state) {
    CallRepeatedly(state, RepairRejectedLate(Units(state)));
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

// The comparisons at one size: each case of Repair over Check of the clean text, in the same
// run. A case that cannot be made fails its comparison's first call.
constexpr std::size_t kComparedUnits = tglot_bench::UnitsIn(16 * tglot_bench::kMiB);

tglot_bench::MakeWork workOf(std::function<std::optional<Call>(std::size_t)> make) {
    return [make = std::move(make)] {
        const std::optional<Call> call = make(kComparedUnits);
        return call ? call->work() : Work([] { return false; });
    };
}

void registerOverCheck(const char* name, std::function<std::optional<Call>(std::size_t)> make) {
    tglot_bench::RegisterComparison({name, "", static_cast<std::int64_t>(2 * kComparedUnits),
                                     workOf(std::move(make)), workOf(CheckBaseline)});
}

// The direct minimal repair of the same text (direct_icu.h: windows-1252 alone, up to eight
// steps, no judgement), which must give a result of the expected length; converters opened once
// for the comparison.
constexpr const char* kWindows1252Icu = "ibm-5348_P100-1997";
constexpr const char* kUtf8Icu = "UTF-8";
constexpr int kDirectSteps = 8;

Work DirectRepairOf(std::u16string text, long expectedUnits) {
    auto windows1252 = std::make_shared<tglot_bench::DirectConverter>(kWindows1252Icu);
    auto utf8 = std::make_shared<tglot_bench::DirectConverter>(kUtf8Icu);
    return [text = std::move(text), expectedUnits, windows1252, utf8] {
        return tglot_bench::DirectMinimalRepair(text, *windows1252, *utf8, kDirectSteps) ==
               expectedUnits;
    };
}

// A field of kFieldUnits units, clean or mis-read through windows-1252, as a form or an import
// hands them over one at a time.
constexpr std::size_t kFieldUnits = 16;
constexpr std::size_t kOneMiBUnits = tglot_bench::UnitsIn(tglot_bench::kMiB);

std::u16string CleanField() {
    return std::u16string(kCleanSentence, kFieldUnits);
}

// A text and its repair, made when the comparison starts, with the plug-in loaded.
using MakeTexts = std::function<std::pair<std::u16string, std::u16string>()>;

// The clean sentence repeated to fill `units`, and its mis-read through `layers` layers of
// windows-1252, each repeated as often: the text to repair and the repair it must give.
MakeTexts Layered(std::size_t units, int layers) {
    return [units, layers] {
        const std::u16string layer = MisRead(kCleanSentence, u"windows-1252", layers);
        const std::size_t times = Repeated(layer, units).size() / layer.size();
        return std::make_pair(Repeated(layer, layer.size() * times),
                              Repeated(kCleanSentence, (sizeof kCleanSentence / 2 - 1) * times));
    };
}

MakeTexts Field(int layers) {
    return [layers] {
        return std::make_pair(MisRead(CleanField(), u"windows-1252", layers), CleanField());
    };
}

Work RepairOf(const MakeTexts& make, const std::u16string& encodings = {}) {
    auto texts = make();
    std::vector<hostsim::Value> parameters{Text(texts.first)};
    if (!encodings.empty()) {
        parameters.push_back(Text(encodings));
    }
    return Call{u"TGlot_Repair", std::move(parameters), Text(texts.second)}.work();
}

Work DirectOf(const MakeTexts& make) {
    auto texts = make();
    const auto expected = static_cast<long>(texts.second.size());
    return DirectRepairOf(std::move(texts.first), expected);
}

// The direct repair, then the judgement of its outcome against the text as a step judges it
// (SBChangeBetween, linked in from the plug-in's object library, with a fresh store of scored
// stretches, as each call starts with): the stretches that differ scored once each, their
// refusal counts taken. What any repair that judges the one right step by the model pays at
// least.
Work DirectAndJudgementOf(const MakeTexts& make) {
    auto texts = std::make_shared<std::pair<std::u16string, std::u16string>>(make());
    Work direct = DirectOf(make);
    return [direct = std::move(direct), texts] {
        SBStretchCosts costs;
        SBChange change;
        SBChangeBetween(texts->first, texts->second, costs, change);
        benchmark::DoNotOptimize(change.cost);
        return direct();
    };
}

// A comparison over the direct repair, with its floors: for a field, what any call through the
// host costs beside the direct repair (plugin_calls.h); for a text that is repaired, the direct
// repair with the judgement of its outcome.
void registerOverDirect(const char* name, std::size_t units, MakeTexts make, bool repaired) {
    const tglot_bench::Comparison comparison{name, "", static_cast<std::int64_t>(2 * units),
                                             [make] { return RepairOf(make); },
                                             [make] { return DirectOf(make); }};
    if (units == kFieldUnits) {
        tglot_bench::RegisterComparison(tglot_bench::FloorOf(comparison));
    }
    if (repaired) {
        tglot_bench::RegisterComparison(
            {"Floor/" + std::string(name) + "/direct-and-judgement", "", comparison.bytes,
             [make] { return DirectAndJudgementOf(make); }, [make] { return DirectOf(make); }});
    }
    tglot_bench::RegisterComparison(comparison);
}

// The probe's echo of the clean text over its direct minimal repair: what the host's handing a
// text to a plug-in and storing it as the result costs, which every call of TGlot_Repair pays and
// the direct repair does not.
void registerEchoOverDirect(const char* name, std::size_t units) {
    const MakeTexts clean = Layered(units, 0);
    tglot_bench::RegisterComparison(
        {name, "", static_cast<std::int64_t>(2 * units),
         [clean] {
             auto texts = clean();
             const auto expected = static_cast<long>(texts.first.size());
             return tglot_bench::TextCall(u"Probe_Echo", {Text(std::move(texts.first))}, expected);
         },
         [clean] { return DirectOf(clean); }});
}

// The mis-read sentence with one byte lost in every word that holds a mis-read, as a program
// that met bytes it could not read leaves it: each such word's last mis-read pair cut to its
// first character and a U+FFFD. Its repair reads each broken sequence as the U+FFFD alone.
MakeTexts WithLosses(std::size_t units) {
    return [units] {
        const std::u16string layer = MisRead(kCleanSentence, u"windows-1252", 1);
        std::u16string damaged;
        for (std::size_t at = 0; at < layer.size(); ++at) {
            const bool pairStart = layer[at] == u'\u00C3' && at + 1 < layer.size();
            const bool wordEnds = at + 2 >= layer.size() || layer[at + 2] == u' ';
            damaged += layer[at];
            if (pairStart && wordEnds) {
                damaged += u'\uFFFD';
                ++at;
            }
        }
        const hostsim::Outcome repaired = hostsim::callFunction(u"TGlot_Repair", {Text(damaged)});
        const std::size_t times = Repeated(damaged, units).size() / damaged.size();
        return std::make_pair(Repeated(damaged, damaged.size() * times),
                              Repeated(repaired.value.text, repaired.value.text.size() * times));
    };
}

// Every name of the host's numbering but the default candidates', one a line: a list of
// candidates that the clean text must not pay round trips for.
std::u16string OtherNames() {
    std::u16string names;
    for (const char16_t* name : {u"x-mac-japanese", u"euc-jp",
                                 u"x-mac-korean",   u"euc-kr",
                                 u"johab",          u"x-mac-chinesetrad",
                                 u"big5",           u"x-mac-chinesesimp",
                                 u"gb2312",         u"iso-8859-5",
                                 u"iso-8859-2",     u"x-mac-turkish",
                                 u"iso-8859-3",     u"iso-8859-9",
                                 u"iso-8859-4",     u"x-mac-arabic",
                                 u"windows-1256",   u"iso-8859-6",
                                 u"x-mac-greek",    u"iso-8859-7",
                                 u"x-mac-hebrew",   u"windows-1255",
                                 u"iso-8859-8",     u"iso-8859-15"}) {
        names += std::u16string(name) + u"\r";
    }
    return names;
}

void registerOverDirectCases() {
    for (const auto& [size, units] :
         {std::make_pair("1MiB", kOneMiBUnits), std::make_pair("16MiB", kComparedUnits)}) {
        registerOverDirect(("Repair/clean-over-direct/" + std::string(size)).c_str(), units,
                           Layered(units, 0), false);
        registerOverDirect(("Repair/one-layer-over-direct/" + std::string(size)).c_str(), units,
                           Layered(units, 1), true);
        registerOverDirect(("Repair/three-layers-over-direct/" + std::string(size)).c_str(), units,
                           Layered(units, 3), true);
        registerEchoOverDirect(("Floor/Repair/echo-over-direct/" + std::string(size)).c_str(),
                               units);
    }
    registerOverDirect("Repair/field-16-units-over-direct", kFieldUnits, Field(0), false);
    registerOverDirect("Repair/misread-field-over-direct", kFieldUnits, Field(1), true);
    registerOverDirect("Repair/three-layer-field-over-direct", kFieldUnits, Field(3), true);
    // Many short runs between losses, over the one-layer text of the same size.
    tglot_bench::RegisterComparison({"Repair/lost-bytes-over-one-layer/1MiB", "",
                                     static_cast<std::int64_t>(2 * kOneMiBUnits),
                                     [] { return RepairOf(WithLosses(kOneMiBUnits)); },
                                     [] { return RepairOf(Layered(kOneMiBUnits, 1)); }});
    // Candidates named that are none of the defaults, over the default list, on clean text.
    tglot_bench::RegisterComparison(
        {"Repair/clean-other-names-over-default-list/16MiB", "",
         static_cast<std::int64_t>(2 * kComparedUnits),
         [] { return RepairOf(Layered(kComparedUnits, 0), OtherNames()); },
         [] { return RepairOf(Layered(kComparedUnits, 0)); }});
    for (const auto& [name, layers] : {std::make_pair("clean", 0), std::make_pair("one-layer", 1),
                                       std::make_pair("three-layers", 3)}) {
        const MakeTexts make = Layered(kComparedUnits, layers);
        tglot_bench::RegisterPeakMemory(
            std::string("Repair/") + name + "-over-direct/16MiB", 2 * kComparedUnits,
            [make] { return RepairOf(make); }, [make] { return DirectOf(make); });
    }
}

const bool kRegistered = [] {
    registerOverDirectCases();
    registerOverCheck("Repair/clean-over-check/16MiB", RepairClean);
    registerOverCheck("Repair/eight-layers-first-candidate-over-check/16MiB",
                      RepairEightLayersFirstCandidate);
    registerOverCheck("Repair/eight-layers-windows-1254-over-check/16MiB",
                      RepairEightLayersWindows1254);
    registerOverCheck("Repair/rejected-late-over-check/16MiB", RepairRejectedLate);
    return true;
}();

} // namespace
