// The case mappings through Windows: LCMapStringEx with the invariant locale, lower case for
// Text::Lowercase (linguistic casing, so that the mapping follows Unicode rather than the file
// system's table) and upper case as the folding under which names match regardless of case.
#include "casemap.h"

#include <windows.h>

#include <climits>
#include <new>
#include <stdexcept>

namespace hostsim::detail {
namespace {

std::u16string mapCase(std::u16string_view text, DWORD flags) {
    if (text.empty()) {
        return {};
    }
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("text too long for case mapping");
    }
    const auto source = reinterpret_cast<LPCWSTR>(text.data());
    const int length = static_cast<int>(text.size());
    const int needed = LCMapStringEx(LOCALE_NAME_INVARIANT, flags, source, length, nullptr, 0,
                                     nullptr, nullptr, 0);
    if (needed <= 0) {
        throw std::runtime_error("LCMapStringEx failed");
    }
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    const int written =
        LCMapStringEx(LOCALE_NAME_INVARIANT, flags, source, length,
                      reinterpret_cast<LPWSTR>(out.data()), needed, nullptr, nullptr, 0);
    if (written <= 0) {
        throw std::runtime_error("LCMapStringEx failed");
    }
    out.resize(static_cast<std::size_t>(written));
    return out;
}

} // namespace

std::u16string lowercase(std::u16string_view text) {
    std::u16string ascii(text);
    if (mapAsciiCase(ascii, false)) {
        return ascii;
    }
    return mapCase(text, LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING);
}

bool foldAsciiCase(std::u16string_view text, char16_t* out) {
    return mapAsciiCase(text, true, out);
}

std::u16string foldCase(std::u16string_view text) {
    std::u16string ascii(text);
    if (mapAsciiCase(ascii, true)) {
        return ascii;
    }
    return mapCase(text, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING);
}

} // namespace hostsim::detail
