// TGlot_Bytes: has the host write a text as bytes in the named encoding and gives those bytes as
// hexadecimal pairs, two upper-case digits a byte, without separators. Contract for odd input: a
// parameter count other than 2 gives the error result -50 and reads no text; an encoding name
// not in the table gives -32764, matched as SBFindEnc matches; a text too long to size its
// buffers (up to 4 bytes and 8 result units a code unit), or a buffer that cannot be had, gives
// -108. An empty text gives the empty text; a text holding U+0000 is cut before it, as the host's
// bytes are everywhere in this plug-in; a character that the encoding cannot write appears as the
// host writes it ("?", 3F); a number arrives as its text. The result is text with the locale of
// parameter 0, built from code units, so it reads the same whatever the host's default encoding.
// Every failure of the host layer is answered with the shell's handler code; every object and
// buffer of the call is released on every way out.
#include "bytes.h"

#include "helpers.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <new>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr fmx::uint32 kUnitsPerByte = 2;
constexpr unsigned kBitsPerDigit = 4;
constexpr unsigned kDigitMask = 0xF;

// The size of the result for `length` bytes; false when a buffer of its units cannot be sized
// in a size_t or its count in the host's 32 bits.
bool HexUnitCount(fmx::uint32 length, fmx::uint32& units) {
    constexpr std::size_t kMostUnits =
        std::numeric_limits<std::size_t>::max() / sizeof(fmx::unichar16);
    if (length > std::numeric_limits<fmx::uint32>::max() / kUnitsPerByte ||
        static_cast<std::size_t>(length) > kMostUnits / kUnitsPerByte) {
        return false;
    }
    units = kUnitsPerByte * length;
    return true;
}

// The hexadecimal pairs of the bytes in a new buffer of `units` units; null when it cannot be
// sized or had.
std::unique_ptr<fmx::unichar16[]> NewHexUnits(const char* bytes, fmx::uint32 length,
                                              fmx::uint32& units) {
    if (!HexUnitCount(length, units)) {
        return nullptr;
    }
    std::unique_ptr<fmx::unichar16[]> hex(new (std::nothrow)
                                              fmx::unichar16[units == 0 ? 1 : units]);
    if (hex) {
        fmx::unichar16* out = hex.get();
        for (fmx::uint32 at = 0; at < length; ++at) {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            *out++ = static_cast<fmx::unichar16>(kHexDigits[byte >> kBitsPerDigit]);
            *out++ = static_cast<fmx::unichar16>(kHexDigits[byte & kDigitMask]);
        }
    }
    return hex;
}

// The body of one call: stores the pairs and answers kSBNoError, or answers the error result to
// store.
fmx::int16 Bytes(const fmx::DataVect& parameters, fmx::Data& result) {
    fmx::int16 encoding = 0;
    const fmx::int16 error = SBTextAndEncoding(parameters, encoding);
    if (error != kSBNoError) {
        return error;
    }
    fmx::uint32 length = 0;
    std::unique_ptr<char[]> bytes = SBNewTextBytes(parameters.AtAsText(0), encoding, length);
    if (!bytes) {
        return kSBErrNoBuffer;
    }
    fmx::uint32 units = 0;
    std::unique_ptr<fmx::unichar16[]> hex = NewHexUnits(bytes.get(), length, units);
    bytes.reset();
    if (!hex) {
        return kSBErrNoBuffer;
    }
    SBStoreUnits(hex.get(), units, parameters, result);
    return kSBNoError;
}

} // namespace

fmx::errcode TGlot_Bytes(fmx::int16 /*functionId*/, const fmx::ExprEnv& /*env*/,
                         const fmx::DataVect& parameters, fmx::Data& result) {
    return SBAnswerWith(result, [&] { return Bytes(parameters, result); });
}
