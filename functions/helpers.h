// The text and result helpers that the encoding functions share: editing a host text in place
// (append, quote, replace, escape for a calculation literal, trim), storing an error number or a
// text as a function's result, the outermost level of a function whose failures are error
// results, the parameters of a ( text ; encoding ) function, the byte buffers of four bytes per
// code unit that carry a text's bytes between two host conversions, and the round trip that
// tells whether an encoding can write a text.
#ifndef TGLOT_FUNCTIONS_HELPERS_H
#define TGLOT_FUNCTIONS_HELPERS_H

#include "errors.h"

#include "../shell/guard.h"
#include "../shell/host/fmx.h"

#include <algorithm>
#include <cstddef>
#include <memory>

// Appends the zero-terminated ASCII bytes, read in encoding 0, to the end of text.
void SBAppend(fmx::Text& text, char const* bytes);

// Puts one quotation mark (U+0022) before and one after text; an empty text becomes two.
void SBAddQuotes(fmx::Text& text);

// Replaces every occurrence of search by replace in text, scanning from the front; the scan
// resumes behind each replacement, so a replacement that holds the search string is not searched
// again. Both strings are zero-terminated ASCII, read in encoding 0. An empty search string
// leaves text unchanged. Runs in time linear in the length of text.
void SBConvertFMText(fmx::Text& text, char const* search, char const* replace);

// Escapes text for the inside of a text literal of the host's calculation language: a backslash
// before every backslash, quotation mark and pilcrow (U+00B6), so that the literal reads back as
// exactly text. Runs in time linear in the length of text.
void SBEscapeLiteral(fmx::Text& text);

// The units of a text of `size` units written by SBWriteEscaped at most: every unit escaped.
// False when that many cannot be counted in a size_t.
bool SBEscapedRoom(fmx::uint32 size, std::size_t& room);

// Writes the `size` units of text at out, escaped as SBEscapeLiteral escapes them, and gives the
// position after them; out must have SBEscapedRoom(size) units of room. The units are read into
// the back half of that room and escaped forward from its front, in one pass and with no buffer
// of their own.
fmx::unichar16* SBWriteEscaped(const fmx::Text& text, fmx::uint32 size, fmx::unichar16* out);

// Removes leading and trailing blanks (U+0020) only. Without a working buffer the text is left
// unchanged.
void SBTrim(fmx::Text& text);

// Stores value, a 16-bit code widened with its sign, as the number result of a function.
void SBULong2Data(unsigned long value, fmx::Data& result);

// Stores an error result (errors.h): the 16-bit code widened with its sign, so the calculation
// sees the negative number.
void SBStoreError(fmx::int16 code, fmx::Data& result);

// Stores text as the function's text result, with the locale of parameter 0.
void SBStoreText(const fmx::Text& text, const fmx::DataVect& parameters, fmx::Data& result);

// Stores exactly these code units as the function's text result, with the locale of parameter 0.
// No unit is read when count is 0.
void SBStoreUnits(const fmx::unichar16* units, fmx::uint32 count, const fmx::DataVect& parameters,
                  fmx::Data& result);

// The handler of a function whose failures reach the calculation as error results: body() stores
// the result and answers kSBNoError, or answers the error result, which is stored here. Answers 0
// to the host, or the shell's failure code when the host layer failed (guard.h).
template <typename Body>
fmx::errcode SBAnswerWith(fmx::Data& result, Body&& body) noexcept {
    return GuardHandler([&]() -> fmx::errcode {
        const fmx::int16 error = body();
        if (error != kSBNoError) {
            SBStoreError(error, result);
        }
        return 0;
    });
}

// The parameters of a call ( text ; encoding ): kSBErrParameter unless there are exactly two;
// else parameter 1 looked up with SBFindEnc, kSBErrEncodingNotFound when no name matches, and
// kSBNoError with encoding set when one does. Parameter 0 is not read.
fmx::int16 SBTextAndEncoding(const fmx::DataVect& parameters, fmx::int16& encoding);

// The size of the byte buffer for a text of `units` code units: four bytes for each unit and one
// for the terminating zero byte. False when the size cannot be represented in every count the
// buffer's bytes are passed on in: a size_t, the host's 32-bit capacity and the validity test's
// int byte count.
bool SBByteBufferSize(fmx::uint32 units, fmx::uint32& size);

// A byte buffer for a text of `units` code units, of SBByteBufferSize bytes, with its first and
// last bytes zero; null when the size cannot be represented or the memory cannot be had.
std::unique_ptr<char[]> SBNewByteBuffer(fmx::uint32 units, fmx::uint32& size);

// The number of bytes before the first zero byte among the first `size` bytes of buffer.
fmx::uint32 SBByteCount(const char* buffer, fmx::uint32 size);

// The bytes that the host writes for the whole text in the encoding, in a new byte buffer
// (SBNewByteBuffer), with `length` the count before the first zero byte: a text holding U+0000
// is cut there. Null when the buffer cannot be sized or had.
std::unique_ptr<char[]> SBNewTextBytes(const fmx::Text& text, fmx::int16 encoding,
                                       fmx::uint32& length);

// Texts that are compared or scanned are read through pieces of this many units, on the stack.
constexpr fmx::uint32 kSBPieceUnits = 1024;

// Reads the first `count` units of both texts, piece by piece onto the stack, and hands each pair
// of pieces to piece(at, oneUnits, otherUnits, units), in order, until it answers false. True
// when every piece was answered true. Both texts must hold at least `count` units.
template <typename Piece>
bool SBForEachPiecePair(const fmx::Text& one, const fmx::Text& other, fmx::uint32 count,
                        Piece&& piece) {
    fmx::unichar16 oneUnits[kSBPieceUnits];
    fmx::unichar16 otherUnits[kSBPieceUnits];
    for (fmx::uint32 at = 0; at < count;) {
        const fmx::uint32 units = std::min(kSBPieceUnits, count - at);
        one.GetUnicode(oneUnits, at, units);
        other.GetUnicode(otherUnits, at, units);
        if (!piece(at, oneUnits, otherUnits, units)) {
            return false;
        }
        at += units;
    }
    return true;
}

// Where `other` first differs from text, in the host's text positions: 0 when it holds exactly
// the code units of text; otherwise the position, counted from 1, of the first unit of text that
// other does not hold at the same place, moved back onto the high half when it is the low half
// of a surrogate pair. When other stops short that is the first unit it lacks; when it holds the
// whole text and more, the text's length + 1.
fmx::uint32 SBFirstChangedCharacter(const fmx::Text& text, const fmx::Text& other);

// Whether the encoding can write the text: has the host write the text's bytes in it
// (SBNewTextBytes) and read them back in it, and sets `position` to SBFirstChangedCharacter of
// the text and the read-back, 0 when it comes back exactly. False, with `position` unchanged,
// when no byte buffer can be had.
bool SBFirstChangedPosition(const fmx::Text& text, fmx::int16 encoding, fmx::uint32& position);

#endif // TGLOT_FUNCTIONS_HELPERS_H
