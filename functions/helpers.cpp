// The text and result helpers. Contract for odd input: an empty text is a valid text for every
// helper (appending to it, quoting it, escaping it and trimming it all work; quoting gives two
// quotation marks); an empty byte string appends nothing; an empty search string replaces
// nothing; a text of blanks only trims to the empty text. The helpers edit host texts through
// the host layer, so a failed host call raises its exception and the text keeps whatever the
// helper had completed. Replacing and escaping read the text's code units once, build the new
// units in a buffer of their own and assign them once, so that their cost stays linear in the
// length of the text however many occurrences it holds.
#include "helpers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

using Units = std::vector<fmx::unichar16>;

constexpr fmx::unichar16 kBlank = 0x0020;
constexpr fmx::unichar16 kQuotationMark = 0x0022;
constexpr fmx::unichar16 kBackslash = 0x005C;
constexpr fmx::unichar16 kPilcrow = 0x00B6;

// The code units of a whole text.
Units ReadUnits(const fmx::Text& text) {
    Units units(text.GetSize());
    if (!units.empty()) {
        text.GetUnicode(units.data(), 0, static_cast<fmx::uint32>(units.size()));
    }
    return units;
}

// Makes text exactly these units; a host text cannot be longer than 32 bits can count.
void AssignUnits(fmx::Text& text, const Units& units) {
    if (units.size() > std::numeric_limits<fmx::uint32>::max()) {
        throw std::bad_alloc();
    }
    static const fmx::unichar16 kNone = 0;
    text.AssignUnicodeWithLength(units.empty() ? &kNone : units.data(),
                                 static_cast<fmx::uint32>(units.size()));
}

// The code units of a zero-terminated ASCII string as the host reads it in encoding 0.
Units UnitsOf(char const* bytes) {
    fmx::TextAutoPtr text;
    text->Assign(bytes, 0);
    return ReadUnits(*text);
}

} // namespace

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
    const Units pattern = UnitsOf(search);
    const Units replacement = UnitsOf(replace);
    if (pattern.empty()) {
        return;
    }
    const Units source = ReadUnits(text);
    Units result;
    result.reserve(source.size());
    auto from = source.begin();
    for (;;) {
        const auto found = std::search(from, source.end(), pattern.begin(), pattern.end());
        result.insert(result.end(), from, found);
        if (found == source.end()) {
            break;
        }
        result.insert(result.end(), replacement.begin(), replacement.end());
        from = found + static_cast<Units::difference_type>(pattern.size());
    }
    AssignUnits(text, result);
}

void SBEscapeLiteral(fmx::Text& text) {
    const Units source = ReadUnits(text);
    const auto escaped = static_cast<std::size_t>(
        std::count_if(source.begin(), source.end(), [](fmx::unichar16 unit) {
            return unit == kBackslash || unit == kQuotationMark || unit == kPilcrow;
        }));
    if (escaped == 0) {
        return;
    }
    Units result;
    result.reserve(source.size() + escaped);
    for (const fmx::unichar16 unit : source) {
        if (unit == kBackslash || unit == kQuotationMark || unit == kPilcrow) {
            result.push_back(kBackslash);
        }
        result.push_back(unit);
    }
    AssignUnits(text, result);
}

void SBTrim(fmx::Text& text) {
    const fmx::uint32 size = text.GetSize();
    if (size == 0) {
        return;
    }
    std::unique_ptr<fmx::unichar16[]> units(new (std::nothrow) fmx::unichar16[size]);
    if (!units) {
        return;
    }
    text.GetUnicode(units.get(), 0, size);
    fmx::uint32 first = 0;
    while (first < size && units[first] == kBlank) {
        ++first;
    }
    fmx::uint32 end = size;
    while (end > first && units[end - 1] == kBlank) {
        --end;
    }
    text.AssignUnicodeWithLength(units.get() + first, end - first);
}

void SBULong2Data(unsigned long value, fmx::Data& result) {
    fmx::FixPtAutoPtr number(0, 16);
    number->AssignInt(static_cast<fmx::int32>(static_cast<fmx::uint32>(value)));
    result.SetAsNumber(*number, fmx::Data::kDTNumber);
}

void SBStoreError(fmx::int16 code, fmx::Data& result) {
    SBULong2Data(static_cast<unsigned long>(static_cast<fmx::int32>(code)), result);
}

bool SBByteBufferSize(fmx::uint32 units, fmx::uint32& size) {
    // The largest size whose byte count (size - 1) still fits the validity test's int; it is
    // also below the host's 32-bit capacity and below SIZE_MAX on 32-bit builds.
    constexpr fmx::uint32 kLargest = static_cast<fmx::uint32>(INT_MAX);
    static_assert(kLargest <= std::numeric_limits<std::size_t>::max(), "size_t holds the size");
    if (units > (kLargest - 1) / 4) {
        return false;
    }
    size = 4 * units + 1;
    return true;
}

std::unique_ptr<char[]> SBNewByteBuffer(fmx::uint32 units, fmx::uint32& size) {
    if (!SBByteBufferSize(units, size)) {
        return nullptr;
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    if (buffer) {
        buffer[0] = '\0';
        buffer[size - 1] = '\0';
    }
    return buffer;
}

fmx::uint32 SBByteCount(const char* buffer, fmx::uint32 size) {
    const void* zero = std::memchr(buffer, '\0', size);
    return zero == nullptr ? size
                           : static_cast<fmx::uint32>(static_cast<const char*>(zero) - buffer);
}
