// TGlot_Detect beside one TGlot_FromBytes of the same pairs in the encoding that wrote them, in the
// same run: French and German text (the bytes comparisons' text) in utf8 and in windows-1252, a
// field of 16 units and 1 MiB of the text (its size in UTF-16, as the other comparisons count),
// and 1 MiB of the same text in which no stretch with a letter beyond ASCII repeats. Beside each,
// the floors of what it does, each after one TGlot_FromBytes: TGlot_Detect with that one encoding
// named, which reads the pairs and has the host read the bytes once, as TGlot_FromBytes does, and
// judges nothing; the model's cost (SBTextCost, linked in from the plug-in's object library) of
// the text read right, once, what judging even one reading whole costs; of every different
// reading that the candidates of "ranked" give, what a detection that judges each reading whole
// pays; and of every different reading of each stretch between ASCII blanks and signs that holds
// a byte of 80 or above, what a detection that judges each stretch's different readings once by
// the model pays. At a field's size, the floor of every 16-unit comparison too (plugin_calls.h).
#include "comparison.h"
#include "plugin_calls.h"
#include "texts.h"

#include "functions/reading_stretches.h"
#include "functions/text_model.h"
#include "hostsim/fmwrapper/hostsim.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tglot_bench {
namespace {

constexpr std::size_t kFieldUnits = 16;

hostsim::Value Text(std::u16string text) {
    return hostsim::Value::ofText(std::move(text));
}

// One case: the text's name, the encoding that writes it (the plug-in's name and ICU's), its
// size, and whether its stretches repeat.
struct Case {
    std::string name;
    const char16_t* encoding;
    const char* icuName;
    std::string sizeName;
    std::size_t units;
    bool unrepeated = false;

    std::string key() const { return name + "/" + sizeName; }
    const std::u16string& text() const {
        return CachedText("detect-text/" + key(),
                          [this] { return unrepeated ? LatinUnrepeated(units) : Latin(units); });
    }
    const std::u16string& hex() const {
        return CachedText("detect-pairs/" + key(), [this] { return HexPairsIn(text(), icuName); });
    }
    std::int64_t bytes() const { return static_cast<std::int64_t>(hex().size() / 2); }
};

// A call's answer, made once when the comparison starts: the work then fails unless every call
// gives it again.
Work DetectCall(std::vector<hostsim::Value> parameters) {
    const hostsim::Outcome answer = hostsim::callFunction(u"TGlot_Detect", parameters);
    return ValueCall(u"TGlot_Detect", std::move(parameters), answer.value);
}

Work FromBytesCall(const Case& each) {
    return TextCall(u"TGlot_FromBytes", {Text(each.hex()), Text(each.encoding)},
                    static_cast<long>(each.text().size()));
}

// The readings that TGlot_Detect judges: every different text that the encodings "ranked" names
// read the bytes as, read by the host.
std::shared_ptr<std::vector<std::u16string>> Readings(const Case& each) {
    const hostsim::Outcome ranked =
        hostsim::callFunction(u"TGlot_Detect", {Text(each.hex()), Text(u""), Text(u"ranked")});
    auto readings = std::make_shared<std::vector<std::u16string>>();
    std::u16string name;
    for (std::size_t at = 0; at <= ranked.value.text.size(); ++at) {
        if (at < ranked.value.text.size() && ranked.value.text[at] != u'\r') {
            name += ranked.value.text[at];
            continue;
        }
        std::u16string reading =
            hostsim::callFunction(u"TGlot_FromBytes", {Text(each.hex()), Text(name)}).value.text;
        if (std::find(readings->begin(), readings->end(), reading) == readings->end()) {
            readings->push_back(std::move(reading));
        }
        name.clear();
    }
    return readings;
}

// Every different reading of each stretch of the readings that holds a unit beyond ASCII.
std::shared_ptr<std::vector<std::u16string>> StretchReadings(const Case& each) {
    std::set<std::u16string> stretches;
    const auto readings = Readings(each);
    for (const std::u16string& reading : *readings) {
        for (std::size_t at = 0; at < reading.size();) {
            std::size_t end = at;
            bool beyondAscii = false;
            while (end < reading.size() && !SBEndsStretch(reading[end])) {
                beyondAscii = beyondAscii || reading[end] >= 0x80;
                ++end;
            }
            if (beyondAscii) {
                stretches.insert(reading.substr(at, end - at));
            }
            at = std::max(end, at + 1);
        }
    }
    return std::make_shared<std::vector<std::u16string>>(stretches.begin(), stretches.end());
}

// TGlot_FromBytes, then the model's cost of each of the texts.
Work CostOfTexts(const Case& each, std::shared_ptr<std::vector<std::u16string>> texts) {
    Work read = FromBytesCall(each);
    return [read = std::move(read), texts] {
        SBCost total = 0;
        for (const std::u16string& text : *texts) {
            total += SBTextCost(reinterpret_cast<const fmx::unichar16*>(text.data()),
                                static_cast<fmx::uint32>(text.size()));
        }
        benchmark::DoNotOptimize(total);
        return read();
    };
}

void RegisterFloor(const Case& each, const std::string& what, MakeWork subject) {
    RegisterComparison({"Floor/Detect/" + each.key() + "/" + what, "", each.bytes(),
                        std::move(subject), [each] { return FromBytesCall(each); }});
}

void registerCase(const Case& each) {
    const std::string name = "Detect/" + each.key();
    const Comparison detect{name, "", each.bytes(),
                            [each] { return DetectCall({Text(each.hex())}); },
                            [each] { return FromBytesCall(each); }};
    if (each.units == kFieldUnits) {
        RegisterComparison(FloorOf(detect));
    }
    RegisterComparison(detect);
    RegisterFloor(each, "one-candidate", [each] {
        return DetectCall({Text(each.hex()), Text(each.encoding)});
    });
    RegisterFloor(each, "cost-of-the-reading", [each] {
        return CostOfTexts(each, std::make_shared<std::vector<std::u16string>>(1, each.text()));
    });
    RegisterFloor(each, "cost-of-every-different-reading",
                  [each] { return CostOfTexts(each, Readings(each)); });
    RegisterFloor(each, "cost-of-every-different-stretch",
                  [each] { return CostOfTexts(each, StretchReadings(each)); });
}

const bool kRegistered = [] {
    for (const auto& [sizeName, units] : std::vector<std::pair<std::string, std::size_t>>{
             {"16-units", kFieldUnits}, {"1MiB", UnitsIn(kMiB)}}) {
        registerCase({"latin-utf8", u"utf8", "UTF-8", sizeName, units});
        registerCase(
            {"latin-windows-1252", u"windows-1252", "ibm-5348_P100-1997", sizeName, units});
    }
    const std::size_t mebibyte = UnitsIn(kMiB);
    registerCase({"latin-unrepeated-utf8", u"utf8", "UTF-8", "1MiB", mebibyte, true});
    registerCase({"latin-unrepeated-windows-1252", u"windows-1252", "ibm-5348_P100-1997", "1MiB",
                  mebibyte, true});
    return true;
}();

} // namespace
} // namespace tglot_bench
