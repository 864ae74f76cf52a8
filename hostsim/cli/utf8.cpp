// UTF-8 <-> UTF-16 for fmxhost: a strict reader of arguments and input lines, and a writer of
// results that replaces what UTF-8 cannot carry (an unpaired surrogate) by U+FFFD.
#include "utf8.h"

#include <cstdint>

namespace fmxhost {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastScalar = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;
constexpr char32_t kHighSurrogateLast = 0xDBFF;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence that a lead byte opens, and the smallest scalar it may carry
// (anything smaller is an overlong form); length 0 for a byte that opens nothing.
struct Lead {
    int length;
    char32_t initial;
    char32_t smallest;
};

Lead leadOf(unsigned char byte) {
    if (byte < 0x80) {
        return {1, byte, 0};
    }
    if ((byte & 0xE0) == 0xC0) {
        return {2, char32_t{byte} & 0x1F, 0x80};
    }
    if ((byte & 0xF0) == 0xE0) {
        return {3, char32_t{byte} & 0x0F, 0x800};
    }
    if ((byte & 0xF8) == 0xF0) {
        return {4, char32_t{byte} & 0x07, 0x10000};
    }
    return {0, 0, 0};
}

void appendUtf16(std::u16string& out, char32_t scalar) {
    if (scalar < 0x10000) {
        out.push_back(static_cast<char16_t>(scalar));
        return;
    }
    scalar -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (scalar >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (scalar & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t scalar) {
    if (scalar < 0x80) {
        out.push_back(static_cast<char>(scalar));
    } else if (scalar < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else if (scalar < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    }
}

bool isSurrogate(char32_t value) {
    return value >= kSurrogateFirst && value <= kSurrogateLast;
}

} // namespace

std::optional<std::u16string> utf16FromUtf8(std::string_view bytes, std::size_t* invalidAt) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const Lead lead = leadOf(static_cast<unsigned char>(bytes[i]));
        char32_t scalar = lead.initial;
        bool valid = lead.length > 0 && i + static_cast<std::size_t>(lead.length) <= bytes.size();
        for (int k = 1; valid && k < lead.length; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            valid = isContinuation(byte);
            scalar = (scalar << 6) | (byte & 0x3Fu);
        }
        valid = valid && scalar >= lead.smallest && scalar <= kLastScalar && !isSurrogate(scalar);
        if (!valid) {
            if (invalidAt != nullptr) {
                *invalidAt = i;
            }
            return std::nullopt;
        }
        appendUtf16(out, scalar);
        i += static_cast<std::size_t>(lead.length);
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        const bool high = unit >= kSurrogateFirst && unit <= kHighSurrogateLast;
        if (high && i + 1 < units.size() && units[i + 1] > kHighSurrogateLast &&
            units[i + 1] <= kSurrogateLast) {
            const char32_t low = units[++i];
            appendUtf8(out, 0x10000 + ((unit - kSurrogateFirst) << 10) + (low - 0xDC00));
        } else {
            appendUtf8(out, isSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

} // namespace fmxhost
