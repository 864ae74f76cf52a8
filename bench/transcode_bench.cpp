// TGlot_Transcode against the direct ICU pipeline of its four conversions, in the same run: Latin
// text repaired from windows-1252 (1 to 64 MiB, a series) and from iso-8859-1 to utf8, Chinese
// big5 to big5, Japanese euc-jp to euc-jp, and a field of 16 units. Sizes are those of the
// text in UTF-16.
#include "comparison.h"
#include "direct_icu.h"
#include "plugin_calls.h"
#include "texts.h"

#include <functional>
#include <string>
#include <utility>

namespace tglot_bench {
namespace {

// One case: the text, the encoding names as the function takes them, and the ICU converters
// that the host converts with for them.
struct TranscodeCase {
    std::string name;
    std::string series;
    std::size_t units;
    std::function<std::u16string(std::size_t)> makeText;
    std::u16string newName;
    std::u16string intermediateName;
    const char* targetIcu;
    const char* intermediateIcu;
    bool tested; // whether the validity test examines the new encoding's bytes
};

constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kWindows1252 = "ibm-5348_P100-1997";
constexpr const char* kIso8859_1 = "ISO-8859-1";
constexpr const char* kBig5 = "windows-950-2000";
constexpr const char* kEucJp = "euc-jp-2007";
constexpr std::size_t kFieldUnits = 16;

std::u16string misreadFrom1252(std::size_t units) {
    return MisreadLatin(units, kWindows1252);
}

std::u16string misreadFrom8859(std::size_t units) {
    return MisreadLatin(units, kIso8859_1);
}

TranscodeCase latinFrom1252(std::size_t mebibytes) {
    return {"Transcode/latin-1252-to-utf8/" + std::to_string(mebibytes) + "MiB",
            "Transcode/latin-1252-to-utf8",
            UnitsIn(mebibytes * kMiB),
            misreadFrom1252,
            u"utf8",
            u"windows-1252",
            kUtf8,
            kWindows1252,
            true};
}

void registerCase(const TranscodeCase& c) {
    Comparison comparison;
    comparison.name = c.name;
    comparison.series = c.series;
    comparison.bytes = static_cast<std::int64_t>(2 * c.units);
    comparison.makeBaseline = [c] {
        const std::u16string& text = CachedText(c.name, [&] { return c.makeText(c.units); });
        DirectConverter& target = CachedConverter(c.targetIcu);
        DirectConverter& intermediate = CachedConverter(c.intermediateIcu);
        const long expected = DirectTranscode(text, intermediate, target, c.tested);
        return Work([&text, &target, &intermediate, expected, tested = c.tested] {
            return expected >= 0 && DirectTranscode(text, intermediate, target, tested) == expected;
        });
    };
    comparison.makeSubject = [c] {
        const std::u16string& text = CachedText(c.name, [&] { return c.makeText(c.units); });
        const long expected = DirectTranscode(text, CachedConverter(c.intermediateIcu),
                                              CachedConverter(c.targetIcu), c.tested);
        return TextCall(u"TGlot_Transcode",
                        {hostsim::Value::ofText(text), hostsim::Value::ofText(c.newName),
                         hostsim::Value::ofText(c.intermediateName)},
                        expected);
    };
    if (c.units == kFieldUnits) {
        RegisterComparison(FloorOf(comparison));
    }
    RegisterComparison(std::move(comparison));
}

const bool kRegistered = [] {
    for (std::size_t mebibytes : {1, 4, 16, 64}) {
        registerCase(latinFrom1252(mebibytes));
    }
    registerCase({"Transcode/latin-8859-1-to-utf8/16MiB", "", UnitsIn(16 * kMiB), misreadFrom8859,
                  u"utf8", u"iso-8859-1", kUtf8, kIso8859_1, true});
    registerCase({"Transcode/big5/16MiB", "", UnitsIn(16 * kMiB), Chinese, u"big5", u"big5", kBig5,
                  kBig5, true});
    registerCase({"Transcode/euc-jp/16MiB", "", UnitsIn(16 * kMiB), Japanese, u"euc-jp", u"euc-jp",
                  kEucJp, kEucJp, true});
    registerCase({"Transcode/field-16-units", "", kFieldUnits, misreadFrom1252, u"utf8",
                  u"windows-1252", kUtf8, kWindows1252, true});
    return true;
}();

} // namespace
} // namespace tglot_bench
