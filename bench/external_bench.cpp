// TGlot_External through the probe's echo, in the same run: a plain parameter and one made only
// of quotation marks and backslashes (every unit escaped in the expression), each against the
// direct ICU pipeline of the function's four conversions, and the second against the first.
#include "comparison.h"
#include "direct_icu.h"
#include "plugin_calls.h"
#include "texts.h"

#include <string>
#include <utility>

namespace tglot_bench {
namespace {

constexpr std::size_t kUnits = UnitsIn(16 * kMiB);
constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kMacRoman = "macos-0_2-10.2";

using MakeText = std::u16string (*)(std::size_t);

const std::u16string& textOf(const char* key, MakeText make) {
    return CachedText(key, [make] { return make(kUnits); });
}

MakeWork externalEcho(const char* key, MakeText make) {
    return [key, make] {
        const std::u16string& parameter = textOf(key, make);
        return TextCall(u"TGlot_External",
                        {hostsim::Value::ofText(u"Probe_Echo"), hostsim::Value::ofText(parameter),
                         hostsim::Value::ofText(u"utf8")},
                        static_cast<long>(parameter.size()));
    };
}

MakeWork directEcho(const char* key, MakeText make) {
    return [key, make] {
        const std::u16string& parameter = textOf(key, make);
        DirectConverter& chosen = CachedConverter(kUtf8);
        DirectConverter& macRoman = CachedConverter(kMacRoman);
        return Work([&parameter, &chosen, &macRoman] {
            return DirectExternalEcho(parameter, chosen, macRoman) ==
                   static_cast<long>(parameter.size());
        });
    };
}

void registerComparison(std::string name, MakeWork subject, MakeWork baseline) {
    RegisterComparison(Comparison{std::move(name), "", static_cast<std::int64_t>(2 * kUnits),
                                  std::move(subject), std::move(baseline)});
}

const bool kRegistered = [] {
    constexpr const char* kPlainKey = "external plain";
    constexpr const char* kQuotesKey = "external quotes and backslashes";
    registerComparison("External/plain/16MiB", externalEcho(kPlainKey, Plain),
                       directEcho(kPlainKey, Plain));
    registerComparison("External/quotes-and-backslashes/16MiB",
                       externalEcho(kQuotesKey, QuotesAndBackslashes),
                       directEcho(kQuotesKey, QuotesAndBackslashes));
    registerComparison("External/quotes-and-backslashes-over-plain/16MiB",
                       externalEcho(kQuotesKey, QuotesAndBackslashes),
                       externalEcho(kPlainKey, Plain));
    return true;
}();

} // namespace
} // namespace tglot_bench
