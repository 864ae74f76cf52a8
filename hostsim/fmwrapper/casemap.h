// The host's case mappings: lower case for Text::Lowercase (the root locale's full mapping, which
// may change a text's length), and case folding for matching function names regardless of case.
// One implementation per platform library (ICU's, or Windows'); both take the ASCII shortcut
// below first.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_CASEMAP_H
#define TGLOT_HOSTSIM_FMWRAPPER_CASEMAP_H

#include <string>
#include <string_view>

namespace hostsim::detail {

std::u16string lowercase(std::u16string_view text);
std::u16string foldCase(std::u16string_view text);

// A text of ASCII units alone has no letters to map but A to Z (to lower case) or a to z (to
// upper case), and every platform's mapping maps those so: such a text is mapped here into out
// (room for its units; it may be the text's own), without the platform. False, with out
// untouched, for a text with a unit of 0x80 or above.
inline bool mapAsciiCase(std::u16string_view text, bool toUpper, char16_t* out) {
    for (const char16_t unit : text) {
        if (unit >= 0x80) {
            return false;
        }
    }
    constexpr char16_t kCaseDistance = u'a' - u'A';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (toUpper && unit >= u'a' && unit <= u'z') {
            out[i] = static_cast<char16_t>(unit - kCaseDistance);
        } else if (!toUpper && unit >= u'A' && unit <= u'Z') {
            out[i] = static_cast<char16_t>(unit + kCaseDistance);
        } else {
            out[i] = unit;
        }
    }
    return true;
}

inline bool mapAsciiCase(std::u16string& text, bool toUpper) {
    return mapAsciiCase(text, toUpper, text.data());
}

// Folds an ASCII text as foldCase does, into out (room for its units); false for a text with a
// unit of 0x80 or above.
bool foldAsciiCase(std::u16string_view text, char16_t* out);

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_CASEMAP_H
