// TGlot_FromBytes: reads hexadecimal pairs as bytes and has the host read those bytes as text in
// the named encoding, once the validity test has found them valid there; the inverse of
// TGlot_Bytes for every text that the encoding can write. Contract for odd input: a parameter
// count other than 2 gives the error result -50 and reads no text; an encoding name not in the
// table gives -32764, matched as SBFindEnc matches; hexadecimal digits may be in either case,
// and blanks, tabs, carriage returns and line feeds may stand between pairs, before the first and
// after the last; a character that is none of these, one of these between the two digits of a
// pair, an odd number of digits, or the pair 00 gives -50 (a zero byte ends a text's bytes
// everywhere in this plug-in); bytes that are not valid in a tested encoding give -50, as in
// TGlot_Transcode, and those of an untested one are read as the host reads them. An empty text,
// or one of separators only, gives the empty text. A buffer for the bytes that cannot be had
// gives -108. The result is text with the locale of parameter 0. Every failure of the host layer
// is answered with the shell's handler code; every object and buffer of the call is released on
// every way out.
#include "from_bytes.h"

#include "byte_buffers.h"
#include "parameters.h"
#include "results.h"
#include "validity.h"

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

// Reads the bytes that the hexadecimal text spells into bytes, which holds size / 2 of them;
// false at anything but whole pairs of digits, with separators between them, or at the pair 00.
bool ParseHex(const fmx::Text& hex, fmx::uint32 size, char* bytes, fmx::uint32& length) {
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

// The body of one call: stores the text and answers kSBNoError, or answers the error result to
// store.
fmx::int16 FromBytes(const fmx::DataVect& parameters, fmx::Data& result) {
    fmx::int16 encoding = 0;
    const fmx::int16 error = SBTextAndEncoding(parameters, encoding);
    if (error != kSBNoError) {
        return error;
    }
    const fmx::Text& hex = parameters.AtAsText(0);
    const fmx::uint32 size = hex.GetSize();
    SBBytes bytes;
    if (!bytes.Reserve(size / kDigitsPerByte)) {
        return kSBErrNoBuffer;
    }
    fmx::uint32 length = 0;
    if (!ParseHex(hex, size, bytes.Data(), length)) {
        return kSBErrParameter;
    }
    // The validity test's round trip reads the bytes in the encoding into the text, which is
    // the read-back itself.
    fmx::TextAutoPtr text;
    const int validity =
        SBAssignValidBytes(*text, bytes.Data(), static_cast<int>(length), encoding);
    bytes.Release();
    if (validity != kSBBytesValid) {
        return SBInvalidBytesError(validity);
    }
    SBStoreText(*text, parameters, result);
    return kSBNoError;
}

} // namespace

fmx::errcode TGlot_FromBytes(fmx::int16 /*functionId*/, const fmx::ExprEnv& /*env*/,
                             const fmx::DataVect& parameters, fmx::Data& result) {
    return SBAnswerWith(result, [&] { return FromBytes(parameters, result); });
}
