// The case mappings through ICU: u_strToLower with the root locale, u_strFoldCase with the
// default folding. Both measure first and map again into a buffer of the measured size.
#include "casemap.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <climits>
#include <new>
#include <stdexcept>

namespace hostsim::detail {
namespace {

// Text made only of ASCII units is mapped by mapAsciiCase without calling ICU; other text goes to
// mapCase, which sizes the buffer and turns ICU errors into exceptions around the ICU call its
// caller passes in.
constexpr const char* kRootLocale = "";

template <typename Mapping>
std::u16string mapCase(std::u16string_view text, Mapping&& map) {
    // ICU takes lengths as int32_t, so a longer text would not survive the casts below.
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw std::length_error("text too long for case mapping");
    }
    const auto sourceLength = static_cast<int32_t>(text.size());
    std::u16string out(text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed =
        map(out.data(), static_cast<int32_t>(out.size()), text.data(), sourceLength, &status);
    // Mapping can lengthen a text: U+0130 lower-cases to two units, so a one-unit buffer overflows
    // and needed becomes 2. The status is reset because ICU does nothing when entered with a
    // failure.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(needed), u'\0');
        status = U_ZERO_ERROR;
        needed = map(out.data(), needed, text.data(), sourceLength, &status);
    }
    if (status == U_MEMORY_ALLOCATION_ERROR) {
        throw std::bad_alloc();
    }
    // A result that exactly fills the buffer gives only a missing-terminator warning, which is no
    // failure.
    if (U_FAILURE(status)) {
        throw std::runtime_error(u_errorName(status));
    }
    out.resize(static_cast<std::size_t>(needed));
    return out;
}

} // namespace

std::u16string lowercase(std::u16string_view text) {
    std::u16string ascii(text);
    if (mapAsciiCase(ascii, false)) {
        return ascii;
    }
    return mapCase(text, [](UChar* dest, int32_t capacity, const UChar* src, int32_t length,
                            UErrorCode* status) {
        return u_strToLower(dest, capacity, src, length, kRootLocale, status);
    });
}

// The direction must match foldCase's ASCII branch, or the same name would fold differently
// through each.
bool foldAsciiCase(std::u16string_view text, char16_t* out) {
    return mapAsciiCase(text, false, out);
}

std::u16string foldCase(std::u16string_view text) {
    std::u16string ascii(text);
    if (mapAsciiCase(ascii, false)) {
        return ascii;
    }
    return mapCase(text, [](UChar* dest, int32_t capacity, const UChar* src, int32_t length,
                            UErrorCode* status) {
        return u_strFoldCase(dest, capacity, src, length, U_FOLD_CASE_DEFAULT, status);
    });
}

} // namespace hostsim::detail
