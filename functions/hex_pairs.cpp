// The reading of hexadecimal pairs. Contract for odd input: an empty text, or one of separators
// only, spells no bytes; the text is read through a buffer on the stack, a chunk at a time, so a
// pair may be cut by a chunk's end and is refused or read there as anywhere else; nothing beyond
// the bytes it spells is written.
#include "hex_pairs.h"

#include <algorithm>

namespace {

// The pairs are read through a buffer of this many units, on the stack.
constexpr fmx::uint32 kReadChunkUnits = 4096;
constexpr fmx::uint32 kDigitsPerByte = 2;
constexpr unsigned kBitsPerDigit = 4;
constexpr int kNoDigit = -1;
constexpr int kDecimalDigits = 10;

constexpr fmx::unichar16 kAsciiUnits = 128;
constexpr int kHexLetters = 6; // A to F, a to f

// The value of every ASCII unit as a hexadecimal digit in either case, kNoDigit for the others.
struct DigitTable {
    signed char values[kAsciiUnits];
    constexpr DigitTable() : values() {
        for (fmx::unichar16 unit = 0; unit < kAsciiUnits; ++unit) {
            values[unit] = kNoDigit;
        }
        for (int digit = 0; digit < kDecimalDigits; ++digit) {
            values['0' + digit] = static_cast<signed char>(digit);
        }
        for (int letter = 0; letter < kHexLetters; ++letter) {
            values['A' + letter] = static_cast<signed char>(kDecimalDigits + letter);
            values['a' + letter] = static_cast<signed char>(kDecimalDigits + letter);
        }
    }
};
constexpr DigitTable kDigitValues;

// The value of a hexadecimal digit in either case, kNoDigit for any other unit.
int DigitValue(fmx::unichar16 unit) {
    return unit < kAsciiUnits ? kDigitValues.values[unit] : kNoDigit;
}

// Blank, tab, carriage return and line feed: what may stand between pairs.
bool IsSeparator(fmx::unichar16 unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

// Reads the bytes that `count` units spell onto the end of bytes; `high` carries the first digit
// of a pair begun in the units before, and is left so for the units after. False at anything but
// whole pairs of digits, with separators between them, or at the pair 00. Two digits side by
// side, as nearly all are, make their byte at once, so that the pairs of a long text take no
// branch that alternates from one unit to the next.
bool ReadPairs(const fmx::unichar16* units, fmx::uint32 count, int& high, char* bytes,
               fmx::uint32& length) {
    for (fmx::uint32 i = 0; i < count; ++i) {
        if (high == kNoDigit && i + 1 < count) {
            const int first = DigitValue(units[i]);
            const int second = DigitValue(units[i + 1]);
            if (first != kNoDigit && second != kNoDigit) {
                const int byte = (first << kBitsPerDigit) | second;
                if (byte == 0) {
                    return false;
                }
                bytes[length++] = static_cast<char>(byte);
                ++i;
                continue;
            }
        }
        const int digit = DigitValue(units[i]);
        if (digit == kNoDigit) {
            if (high != kNoDigit || !IsSeparator(units[i])) {
                return false;
            }
        } else if (high == kNoDigit) {
            high = digit;
        } else {
            const int byte = (high << kBitsPerDigit) | digit;
            if (byte == 0) {
                return false;
            }
            bytes[length++] = static_cast<char>(byte);
            high = kNoDigit;
        }
    }
    return true;
}

} // namespace

fmx::uint32 SBMostHexPairBytes(fmx::uint32 units) {
    return units / kDigitsPerByte;
}

bool SBReadHexPairs(const fmx::Text& hex, fmx::uint32 size, char* bytes, fmx::uint32& length) {
    fmx::unichar16 units[kReadChunkUnits];
    int high = kNoDigit; // the first digit of a pair begun
    length = 0;
    for (fmx::uint32 at = 0; at < size;) {
        const fmx::uint32 count = std::min(kReadChunkUnits, size - at);
        hex.GetUnicode(units, at, count);
        if (!ReadPairs(units, count, high, bytes, length)) {
            return false;
        }
        at += count;
    }
    return high == kNoDigit;
}
