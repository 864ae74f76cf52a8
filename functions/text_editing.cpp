// The text edits. Contract for odd input: an empty text may be appended to, quoted (giving two
// quotation marks) and trimmed; an empty byte string appends nothing; an empty search string
// replaces nothing; a text of blanks only trims to the empty text. A failed host call raises its
// exception and the text keeps whatever the edit had completed. Replacing reads the text's units
// once, builds the new units in a buffer of its own and assigns them once, so that its cost stays
// linear in the length of the text however many occurrences it holds.
#include "text_editing.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>

namespace {

constexpr fmx::unichar16 kBlank = 0x0020;

// Texts up to this many units (encoding names, say) are trimmed in a buffer on the stack.
constexpr fmx::uint32 kShortText = 64;

// The code units of a zero-terminated ASCII string as the host reads it in encoding 0.
SBUnits UnitsOf(char const* bytes) {
    fmx::TextAutoPtr text;
    text->Assign(bytes, 0);
    return SBReadUnits(*text);
}

} // namespace

SBUnits SBReadUnits(const fmx::Text& text) {
    SBUnits units(text.GetSize());
    if (!units.empty()) {
        text.GetUnicode(units.data(), 0, static_cast<fmx::uint32>(units.size()));
    }
    return units;
}

std::u16string SBReadUnitString(const fmx::Text& text) {
    std::u16string units(text.GetSize(), u'\0');
    if (!units.empty()) {
        text.GetUnicode(reinterpret_cast<fmx::unichar16*>(&units[0]), 0,
                        static_cast<fmx::uint32>(units.size()));
    }
    return units;
}

void SBAssignUnits(fmx::Text& text, const SBUnits& units) {
    if (units.size() > std::numeric_limits<fmx::uint32>::max()) {
        throw std::bad_alloc();
    }
    static const fmx::unichar16 kNone = 0;
    text.AssignUnicodeWithLength(units.empty() ? &kNone : units.data(),
                                 static_cast<fmx::uint32>(units.size()));
}

void SBAppend(fmx::Text& text, char const* bytes) {
    fmx::TextAutoPtr piece;
    piece->Assign(bytes, 0);
    text.AppendText(*piece, 0, fmx::Text::kSize_End);
}

void SBAddQuotes(fmx::Text& text) {
    fmx::TextAutoPtr quote;
    quote->Assign("\"", 0);
    text.InsertText(*quote, 0);
    text.AppendText(*quote, 0, fmx::Text::kSize_End);
}

void SBConvertFMText(fmx::Text& text, char const* search, char const* replace) {
    const SBUnits pattern = UnitsOf(search);
    const SBUnits replacement = UnitsOf(replace);
    if (pattern.empty()) {
        return;
    }
    const SBUnits source = SBReadUnits(text);
    const std::size_t size = source.size();
    const std::size_t patternSize = pattern.size();
    // Whether the pattern starts at position at; each occurrence is taken whole, scanning from
    // the front, so the scan resumes behind it.
    const auto startsAt = [&](std::size_t at) {
        return source[at] == pattern[0] &&
               std::equal(pattern.begin() + 1, pattern.end(),
                          source.begin() + static_cast<SBUnits::difference_type>(at) + 1);
    };
    std::size_t occurrences = 0;
    for (std::size_t at = 0; at + patternSize <= size;) {
        if (startsAt(at)) {
            ++occurrences;
            at += patternSize;
        } else {
            ++at;
        }
    }
    if (occurrences == 0) {
        return;
    }
    if (replacement.size() > patternSize &&
        occurrences >
            (std::numeric_limits<fmx::uint32>::max() - size) / (replacement.size() - patternSize)) {
        throw std::bad_alloc(); // longer than a host text can be
    }
    SBUnits result(size - occurrences * patternSize + occurrences * replacement.size());
    std::size_t out = 0;
    std::size_t at = 0;
    while (at < size) {
        if (at + patternSize <= size && startsAt(at)) {
            for (const fmx::unichar16 unit : replacement) {
                result[out++] = unit;
            }
            at += patternSize;
        } else {
            result[out++] = source[at++];
        }
    }
    SBAssignUnits(text, result);
}

void SBTrimmedRange(const fmx::unichar16* units, fmx::uint32 size, fmx::uint32& first,
                    fmx::uint32& end) {
    first = 0;
    while (first < size && units[first] == kBlank) {
        ++first;
    }
    end = size;
    while (end > first && units[end - 1] == kBlank) {
        --end;
    }
}

void SBTrim(fmx::Text& text) {
    const fmx::uint32 size = text.GetSize();
    if (size == 0) {
        return;
    }
    fmx::unichar16 shortUnits[kShortText];
    std::unique_ptr<fmx::unichar16[]> longUnits;
    fmx::unichar16* units = shortUnits;
    if (size > kShortText) {
        longUnits.reset(new (std::nothrow) fmx::unichar16[size]);
        if (!longUnits) {
            return;
        }
        units = longUnits.get();
    }
    text.GetUnicode(units, 0, size);
    fmx::uint32 first = 0;
    fmx::uint32 end = 0;
    SBTrimmedRange(units, size, first, end);
    if (first == 0 && end == size) {
        return; // no blanks at either end: the text is already its own trimmed units
    }
    text.AssignUnicodeWithLength(units + first, end - first);
}
