// TGlot_Bytes: has the host write a text as bytes in the named encoding and gives those bytes as
// hexadecimal pairs, two upper-case digits a byte, without separators. Contract for odd input: a
// parameter count other than 2 gives the error result -50 and reads no text; an encoding name
// not in the table gives -32764, matched as SBFindEnc matches; a text too long to size its
// buffers (up to 4 bytes and 8 result units a code unit), or a buffer that cannot be had, gives
// -108. An empty text gives the empty text; a text holding U+0000 is cut before it, as the host's
// bytes are everywhere in this plug-in; a character that the encoding cannot write appears as the
// host writes it ("?", 3F); a number arrives as its text. The result is text with the locale of
// parameter 0, read from ASCII digits in utf8, so it reads the same whatever the host's default
// encoding.
// Every failure of the host layer is answered with the shell's handler code; every object and
// buffer of the call is released on every way out.
#include "bytes.h"

#include "byte_buffers.h"
#include "encodings.h"
#include "parameters.h"
#include "results.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr fmx::uint32 kDigitsPerByte = 2;
constexpr unsigned kBitsPerDigit = 4;
constexpr unsigned kDigitMask = 0xF;
constexpr int kByteValues = 256;
// The digits are ASCII, and utf8 reads ASCII bytes as themselves whatever the default encoding.
constexpr fmx::int16 kDigitsEncoding = kSBEncodingUtf8;

// The two upper-case digits of every byte value, as ASCII bytes and as code units.
struct HexTable {
    char pairs[kByteValues][kDigitsPerByte];
    fmx::unichar16 unitPairs[kByteValues][kDigitsPerByte];
    constexpr HexTable() : pairs(), unitPairs() {
        constexpr char kDigits[] = "0123456789ABCDEF";
        for (int byte = 0; byte < kByteValues; ++byte) {
            pairs[byte][0] = kDigits[static_cast<unsigned>(byte) >> kBitsPerDigit];
            pairs[byte][1] = kDigits[static_cast<unsigned>(byte) & kDigitMask];
            unitPairs[byte][0] = static_cast<fmx::unichar16>(pairs[byte][0]);
            unitPairs[byte][1] = static_cast<fmx::unichar16>(pairs[byte][1]);
        }
    }
};
constexpr HexTable kHex;

// Rewrites the `length` bytes at the front of buffer as their pairs, from the last byte to the
// first: the pair of byte i lands at 2 i, never before a byte still to be read.
void SpellInPlace(char* buffer, fmx::uint32 length) {
    for (fmx::uint32 at = length; at-- > 0;) {
        const auto byte = static_cast<unsigned char>(buffer[at]);
        std::memcpy(buffer + kDigitsPerByte * at, kHex.pairs[byte], kDigitsPerByte);
    }
}

// Up to this many bytes (a field's, say) the pairs are spelt as code units on the stack and
// stored in one host call, without a conversion.
constexpr fmx::uint32 kShortPairBytes = 128;

// Stores the pairs of the `length` bytes, at most kShortPairBytes of them, as the result.
void StoreShortPairs(const char* bytes, fmx::uint32 length, const fmx::DataVect& parameters,
                     fmx::Data& result) {
    fmx::unichar16 units[kDigitsPerByte * kShortPairBytes];
    for (fmx::uint32 at = 0; at < length; ++at) {
        std::memcpy(units + kDigitsPerByte * at,
                    kHex.unitPairs[static_cast<unsigned char>(bytes[at])],
                    sizeof(kHex.unitPairs[0]));
    }
    SBStoreUnits(units, kDigitsPerByte * length, parameters, result);
}

// Stores the pairs of the `length` bytes at the front of `bytes`, a buffer of `size`: spelt, as
// ASCII digits, over the bytes in their own buffer when it has the room (two digits a byte, as
// long as the text's bytes average at most two a unit), or in one buffer of their final size,
// and read into the result's text in one host call. False when that buffer cannot be had.
bool StoreLongPairs(char* bytes, fmx::uint32 size, fmx::uint32 length,
                    const fmx::DataVect& parameters, fmx::Data& result) {
    // Fewer than 2^31 bytes (the buffer's size is an int), so their digits count in 32 bits.
    const fmx::uint32 digits = kDigitsPerByte * length;
    std::unique_ptr<char[]> room;
    char* spelt = bytes;
    if (digits > size) {
        room.reset(new (std::nothrow) char[digits]);
        if (!room) {
            return false;
        }
        std::memcpy(room.get(), bytes, length);
        spelt = room.get();
    }
    SpellInPlace(spelt, length);
    fmx::TextAutoPtr hex;
    hex->AssignWithLength(spelt, digits, kDigitsEncoding);
    SBStoreText(*hex, parameters, result);
    return true;
}

// The body of one call: stores the pairs and answers kSBNoError, or answers the error result to
// store.
fmx::int16 Bytes(const fmx::DataVect& parameters, fmx::Data& result) {
    fmx::int16 encoding = 0;
    const fmx::int16 error = SBTextAndEncoding(parameters, encoding);
    if (error != kSBNoError) {
        return error;
    }
    const fmx::Text& text = parameters.AtAsText(0);
    const fmx::uint32 units = text.GetSize();
    SBBytes bytes;
    if (!bytes.ReserveForText(units)) {
        return kSBErrNoBuffer;
    }
    text.GetBytes(bytes.Data(), bytes.Size(), 0, units, encoding);
    const fmx::uint32 length = SBByteCount(bytes.Data(), bytes.Size());
    if (length <= kShortPairBytes) {
        StoreShortPairs(bytes.Data(), length, parameters, result);
        return kSBNoError;
    }
    return StoreLongPairs(bytes.Data(), bytes.Size(), length, parameters, result) ? kSBNoError
                                                                                  : kSBErrNoBuffer;
}

} // namespace

fmx::errcode TGlot_Bytes(fmx::int16 /*functionId*/, const fmx::ExprEnv& /*env*/,
                         const fmx::DataVect& parameters, fmx::Data& result) {
    return SBAnswerWith(result, [&] { return Bytes(parameters, result); });
}
