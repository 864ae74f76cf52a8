// Reading and writing over the compiled-in mapping tables of codec_table.h: one pass over the
// input with a direct table look-up per character (a row of pairs for each first byte, a block
// of byte codes for each page of the BMP), so every conversion is linear in its length.
#include "codec_table.h"

#include <algorithm>
#include <optional>

namespace hostsim::codecs::tables {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::uint16_t kQuestionMark = 0x3F;

std::uint8_t byteAt(std::string_view bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

bool isSequenceRef(const MappingTable& table, char16_t value) {
    return value >= kSequenceBase && value < kSequenceBase + table.sequenceCount;
}

std::u16string_view sequence(const MappingTable& table, std::size_t k) {
    const std::size_t start = table.sequenceStart[k];
    return {table.sequenceUnits + start, table.sequenceStart[k + 1] - start};
}

// One byte sequence at a position and what it reads as (a unit, a sequence reference, or
// kUnmapped).
struct Read {
    std::size_t length;
    char16_t value;
};

Read readAt(const MappingTable& table, std::string_view bytes, std::size_t i) {
    const std::uint8_t first = byteAt(bytes, i);
    const char16_t single = table.singleByte[first];
    if (single != kLeadByte) {
        return {1, single};
    }
    if (i + 1 == bytes.size() || !table.isTrail[byteAt(bytes, i + 1)]) {
        return {1, kUnmapped}; // truncated, or followed by a byte that cannot be a second byte
    }
    const std::size_t row = table.leadRow[first];
    const std::size_t column = byteAt(bytes, i + 1) - table.trailFirst;
    return {2, table.pairs[row * table.trailCount + column]};
}

void appendRead(const MappingTable& table, char16_t value, std::u16string& out) {
    if (isSequenceRef(table, value)) {
        out.append(sequence(table, value - kSequenceBase));
    } else {
        out.push_back(value);
    }
}

// Reads all bytes; at an unmapped sequence, strict reading stops and gives false.
bool decodeInto(const MappingTable& table, std::string_view bytes, bool strict,
                std::u16string& out) {
    out.reserve(out.size() + bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Read read = readAt(table, bytes, i);
        if (read.value == kUnmapped) {
            if (strict) {
                return false;
            }
            out.push_back(kReplacement);
        } else {
            appendRead(table, read.value, out);
        }
        i += read.length;
    }
    return true;
}

// One character of text and the bytes written for it.
struct Write {
    std::size_t units;
    std::uint16_t bytes;
};

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The first sequence of the pool, in code unit order, that is not less than the key.
std::size_t firstSequenceFrom(const MappingTable& table, std::u16string_view key) {
    std::size_t low = 0;
    std::size_t high = table.sequenceCount;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (sequence(table, mid) < key) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

// The longest mapping to several code points that the text starts with, if any: one search for
// each length, longest first.
std::optional<Write> matchSequence(const MappingTable& table, std::u16string_view text) {
    for (std::size_t length = std::min<std::size_t>(table.longestSequence, text.size());
         length >= 2; --length) {
        const std::u16string_view key = text.substr(0, length);
        const std::size_t k = firstSequenceFrom(table, key);
        if (k < table.sequenceCount && sequence(table, k) == key) {
            return Write{length, table.sequenceBytes[k]};
        }
    }
    return std::nullopt;
}

std::uint16_t unitBytes(const MappingTable& table, char16_t unit) {
    constexpr std::size_t kPageSize = 256;
    return table.unitBytes[kPageSize * table.pageBlock[unit >> 8] + (unit & 0xFF)];
}

bool startsSequence(const MappingTable& table, char16_t unit) {
    return table.sequenceStarts != nullptr && (table.sequenceStarts[unit >> 3] >> (unit & 7)) & 1;
}

Write writeAt(const MappingTable& table, std::u16string_view text) {
    const char16_t unit = text[0];
    if (isHighSurrogate(unit) && text.size() > 1 && isLowSurrogate(text[1])) {
        return {2, kQuestionMark}; // beyond the BMP: no table maps there
    }
    if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
        return {1, kQuestionMark};
    }
    if (startsSequence(table, unit)) {
        if (const std::optional<Write> matched = matchSequence(table, text)) {
            return *matched;
        }
    }
    const std::uint16_t bytes = unitBytes(table, unit);
    return {1, bytes == kNoBytes ? kQuestionMark : bytes};
}

std::size_t byteCount(std::uint16_t bytes) {
    return bytes < 0x100 ? 1 : 2;
}

// Puts the one or two bytes at out; gives the position after them.
char* putBytes(std::uint16_t bytes, char* out) {
    if (bytes >= 0x100) {
        *out++ = static_cast<char>(bytes >> 8);
    }
    *out++ = static_cast<char>(bytes & 0xFF);
    return out;
}

} // namespace

void decodeAppend(const MappingTable& table, std::string_view bytes, std::u16string& out) {
    decodeInto(table, bytes, false, out);
}

bool decodeStrictAppend(const MappingTable& table, std::string_view bytes, std::u16string& out) {
    return decodeInto(table, bytes, true, out);
}

std::size_t encodeInto(const MappingTable& table, std::u16string_view text, char* out,
                       std::size_t room) {
    char* next = out;
    for (std::size_t i = 0; i < text.size();) {
        const Write write = writeAt(table, text.substr(i));
        if (static_cast<std::size_t>(next - out) + byteCount(write.bytes) > room) {
            break;
        }
        next = putBytes(write.bytes, next);
        i += write.units;
    }
    return static_cast<std::size_t>(next - out);
}

} // namespace hostsim::codecs::tables
