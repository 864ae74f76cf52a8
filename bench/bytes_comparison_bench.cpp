// TGlot_Bytes, TGlot_FromBytes and TGlot_Check against the direct ICU pipeline of the same
// conversions, in the same run, on French and German text in utf8 (two bytes for each letter
// beyond ASCII): a field of 16 units, 1 MiB and 16 MiB, sizes of the text (TGlot_FromBytes: of
// the bytes its pairs spell, which are those of the text). Check runs on text that comes back, so
// that it reads back and compares the whole text.
#include "comparison.h"
#include "direct_icu.h"
#include "plugin_calls.h"
#include "texts.h"

#include <string>
#include <utility>

namespace tglot_bench {
namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr std::size_t kFieldUnits = 16;

// A size's name and its units: "16-units" or "1MiB".
struct Size {
    std::string name;
    std::size_t units;
};

const std::u16string& LatinText(const Size& size) {
    return CachedText("latin-utf8/" + size.name, [&] { return Latin(size.units); });
}

// Registers the comparison, and at a field's size its floor too.
void registerAtSize(const Size& size, Comparison comparison) {
    if (size.units == kFieldUnits) {
        RegisterComparison(FloorOf(comparison));
    }
    RegisterComparison(std::move(comparison));
}

void registerSize(const Size& size) {
    const std::int64_t bytes = static_cast<std::int64_t>(2 * size.units);
    registerAtSize(
        size,
        {"Bytes/latin-utf8/" + size.name, "", bytes,
         [size] {
             const std::u16string& text = LatinText(size);
             const long expected = DirectBytes(text, CachedConverter(kUtf8));
             return TextCall(u"TGlot_Bytes",
                             {hostsim::Value::ofText(text), hostsim::Value::ofText(u"utf8")},
                             expected);
         },
         [size] {
             const std::u16string& text = LatinText(size);
             DirectConverter& utf8 = CachedConverter(kUtf8);
             const long expected = DirectBytes(text, utf8);
             return Work([&text, &utf8, expected] { return DirectBytes(text, utf8) == expected; });
         }});
    registerAtSize(
        size, {"FromBytes/latin-utf8/" + size.name, "", bytes,
               [size] {
                   const std::u16string& hex = CachedText(
                       "pairs/" + size.name, [&] { return HexPairsIn(LatinText(size), kUtf8); });
                   return TextCall(u"TGlot_FromBytes",
                                   {hostsim::Value::ofText(hex), hostsim::Value::ofText(u"utf8")},
                                   static_cast<long>(LatinText(size).size()));
               },
               [size] {
                   const std::u16string& hex = CachedText(
                       "pairs/" + size.name, [&] { return HexPairsIn(LatinText(size), kUtf8); });
                   DirectConverter& utf8 = CachedConverter(kUtf8);
                   const long expected = static_cast<long>(LatinText(size).size());
                   return Work([&hex, &utf8, expected] {
                       return DirectFromBytes(hex, utf8, true) == expected;
                   });
               }});
    registerAtSize(size, {"Check/latin-utf8/" + size.name, "", bytes,
                          [size] {
                              const std::u16string& text = LatinText(size);
                              return ValueCall(
                                  u"TGlot_Check",
                                  {hostsim::Value::ofText(text), hostsim::Value::ofText(u"utf8")},
                                  hostsim::Value::ofNumber("0"));
                          },
                          [size] {
                              const std::u16string& text = LatinText(size);
                              DirectConverter& utf8 = CachedConverter(kUtf8);
                              return Work([&text, &utf8] { return DirectCheck(text, utf8) == 0; });
                          }});
}

const bool kRegistered = [] {
    registerSize({"16-units", kFieldUnits});
    registerSize({"1MiB", UnitsIn(kMiB)});
    registerSize({"16MiB", UnitsIn(16 * kMiB)});
    return true;
}();

} // namespace
} // namespace tglot_bench
