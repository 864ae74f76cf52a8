// UTF-8 and UTF-16 conversions of the stand-in host's own texts, after the Unicode Standard's
// table of well-formed UTF-8 byte sequences (section 3.9): the bounds of the second byte depend
// on the first, which is what excludes overlong forms, surrogates and values above U+10FFFF.
#include "utf.h"

#include <cstdint>

namespace hostsim::utf {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char32_t kLastBmp = 0xFFFF;
constexpr char32_t kSupplementaryBase = 0x10000;
constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kLowSurrogateFirst = 0xDC00;
constexpr char16_t kSurrogateEnd = 0xE000;

bool isHighSurrogate(char16_t unit) {
    return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= kLowSurrogateFirst && unit < kSurrogateEnd;
}

void appendCodePoint(std::u16string& out, char32_t cp) {
    if (cp <= kLastBmp) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= kSupplementaryBase;
    out.push_back(static_cast<char16_t>(kHighSurrogateFirst + (cp >> 10)));
    out.push_back(static_cast<char16_t>(kLowSurrogateFirst + (cp & 0x3FF)));
}

// The length of the well-formed sequence that starts at bytes[at] and its code point, or 0 when
// the sequence there is ill-formed (its first byte alone is then the ill-formed unit).
std::size_t readSequence(std::string_view bytes, std::size_t at, char32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if (next < low || next > high) {
            return 0;
        }
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (next & 0x3F);
    }
    return length;
}

void appendUtf8(std::string& out, char32_t cp) {
    const auto put = [&](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < kSupplementaryBase) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::optional<std::u16string> toUtf16(std::string_view bytes, IllFormed policy,
                                      std::size_t* invalidAt) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t cp = 0;
        const std::size_t length = readSequence(bytes, at, cp);
        if (length == 0) {
            if (policy == IllFormed::Refuse) {
                if (invalidAt != nullptr) {
                    *invalidAt = at;
                }
                return std::nullopt;
            }
            out.push_back(kReplacement);
            ++at;
            continue;
        }
        appendCodePoint(out, cp);
        at += length;
    }
    return out;
}

std::string toUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            const char32_t high = unit - kHighSurrogateFirst;
            const char32_t low = units[++i] - kLowSurrogateFirst;
            appendUtf8(out, kSupplementaryBase + ((high << 10) | low));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

bool isWellFormedUtf16(std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            ++i;
        } else if (isHighSurrogate(units[i]) || isLowSurrogate(units[i])) {
            return false;
        }
    }
    return true;
}

} // namespace hostsim::utf
