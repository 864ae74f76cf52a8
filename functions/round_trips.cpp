// The round trips. Contract for odd input: an empty text comes back from every encoding; a
// read-back that stops short or goes on is a difference, named at the first unit it lacks or at
// the text's length + 1; a difference inside a surrogate pair is named at its high half.
#include "round_trips.h"

#include "byte_buffers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr fmx::unichar16 kFirstHighSurrogate = 0xD800;
constexpr fmx::unichar16 kFirstLowSurrogate = 0xDC00;
constexpr fmx::unichar16 kLastLowSurrogate = 0xDFFF;

bool IsHighSurrogate(fmx::unichar16 unit) {
    return unit >= kFirstHighSurrogate && unit < kFirstLowSurrogate;
}

bool IsLowSurrogate(fmx::unichar16 unit) {
    return unit >= kFirstLowSurrogate && unit <= kLastLowSurrogate;
}

// The first unit in which the two pieces differ, `units` when they are equal: compared whole
// first, as the pieces of a text that comes back are, and unit by unit only where they differ.
fmx::uint32 FirstDifferingUnit(const fmx::unichar16* one, const fmx::unichar16* other,
                               fmx::uint32 units) {
    if (std::memcmp(one, other, units * sizeof(fmx::unichar16)) == 0) {
        return units;
    }
    return static_cast<fmx::uint32>(std::mismatch(one, one + units, other).first - one);
}

// The index of the first unit in which the two texts differ; the shorter one's length when it
// is the start of the other, and their length when they are equal.
fmx::uint32 FirstDifference(const fmx::Text& one, fmx::uint32 oneSize, const fmx::Text& other,
                            fmx::uint32 otherSize) {
    const fmx::uint32 common = std::min(oneSize, otherSize);
    fmx::uint32 index = common;
    SBForEachPiecePair(one, other, common,
                       [&](fmx::uint32 at, const fmx::unichar16* oneUnits,
                           const fmx::unichar16* otherUnits, fmx::uint32 units) {
                           const fmx::uint32 differs =
                               FirstDifferingUnit(oneUnits, otherUnits, units);
                           if (differs == units) {
                               return true;
                           }
                           index = at + differs;
                           return false;
                       });
    return index;
}

// The index of the first unit of the character that holds unit `index` of the text.
fmx::uint32 CharacterStart(const fmx::Text& text, fmx::uint32 size, fmx::uint32 index) {
    if (index == 0 || index >= size) {
        return index;
    }
    fmx::unichar16 pair[2];
    text.GetUnicode(pair, index - 1, 2);
    return IsHighSurrogate(pair[0]) && IsLowSurrogate(pair[1]) ? index - 1 : index;
}

} // namespace

fmx::uint32 SBFirstChangedCharacter(const fmx::Text& text, const fmx::Text& other) {
    const fmx::uint32 size = text.GetSize();
    const fmx::uint32 otherSize = other.GetSize();
    const fmx::uint32 index = FirstDifference(text, size, other, otherSize);
    return index == size && index == otherSize ? 0 : CharacterStart(text, size, index) + 1;
}

namespace {

constexpr fmx::unichar16 kFirstStretchEnd = 0x01;
constexpr fmx::unichar16 kLastStretchEnd = 0x2F;

// The end of the stretch that starts at `start`: the whole rest when it holds no more than
// stretchUnits units; else just after the last stretch end among the last kSBPieceUnits units of
// those; else just after the first stretch end beyond them; else the end of the text.
fmx::uint32 StretchEnd(const fmx::Text& text, fmx::uint32 size, fmx::uint32 start,
                       fmx::uint32 stretchUnits) {
    if (size - start <= stretchUnits) {
        return size;
    }
    fmx::unichar16 units[kSBPieceUnits];
    const fmx::uint32 limit = start + stretchUnits;
    const fmx::uint32 from = limit - std::min(kSBPieceUnits, stretchUnits);
    text.GetUnicode(units, from, limit - from);
    for (fmx::uint32 i = limit - from; i > 0; --i) {
        if (SBIsStretchEnd(units[i - 1])) {
            return from + i;
        }
    }
    for (fmx::uint32 at = limit; at < size;) {
        const fmx::uint32 count = std::min(kSBPieceUnits, size - at);
        text.GetUnicode(units, at, count);
        const auto end = std::find_if(units, units + count, SBIsStretchEnd);
        if (end != units + count) {
            return at + static_cast<fmx::uint32>(end - units) + 1;
        }
        at += count;
    }
    return size;
}

// Compares the read-back of one stretch with the text from `compared`, the units that the
// read-backs before it matched. True, with `compared` moved past it, when the text goes on with
// exactly its units; else false, with `index` the first unit of the text that it does not hold
// at the same place (the text's size when it holds the rest of the text and more).
bool StretchComesBack(const fmx::Text& text, fmx::uint32 size, const fmx::Text& back,
                      fmx::uint32& compared, fmx::uint32& index) {
    const fmx::uint32 backSize = back.GetSize();
    const fmx::uint32 common = std::min(backSize, size - compared);
    const bool same =
        SBForEachPiecePairFrom(text, compared, back, 0, common,
                               [&](fmx::uint32 at, const fmx::unichar16* textUnits,
                                   const fmx::unichar16* backUnits, fmx::uint32 units) {
                                   const fmx::uint32 differs =
                                       FirstDifferingUnit(textUnits, backUnits, units);
                                   if (differs == units) {
                                       return true;
                                   }
                                   index = compared + at + differs;
                                   return false;
                               });
    if (!same) {
        return false;
    }
    if (backSize > common) {
        index = size;
        return false;
    }
    compared += backSize;
    return true;
}

} // namespace

bool SBIsStretchEnd(fmx::unichar16 unit) {
    return unit >= kFirstStretchEnd && unit <= kLastStretchEnd;
}

bool SBFirstChangedPositionByStretches(const fmx::Text& text, fmx::int16 encoding,
                                       fmx::uint32 stretchUnits, fmx::uint32& position) {
    const fmx::uint32 size = text.GetSize();
    fmx::uint32 wholeSize = 0;
    if (!SBByteBufferSize(size, wholeSize)) {
        return false;
    }
    SBBytes bytes;
    fmx::TextAutoPtr back;
    fmx::uint32 compared = 0;
    for (fmx::uint32 start = 0; start < size;) {
        const fmx::uint32 end = StretchEnd(text, size, start, stretchUnits);
        fmx::uint32 bufferSize = 0;
        SBByteBufferSize(end - start, bufferSize);
        if (bufferSize > bytes.Size() && !bytes.ReserveForText(end - start)) {
            return false;
        }
        text.GetBytes(bytes.Data(), bufferSize, start, end - start, encoding);
        back->AssignWithLength(bytes.Data(), SBByteCount(bytes.Data(), bufferSize), encoding);
        fmx::uint32 index = 0;
        if (!StretchComesBack(text, size, *back, compared, index)) {
            position = CharacterStart(text, size, index) + 1;
            return true;
        }
        start = end;
    }
    position = compared == size ? 0 : CharacterStart(text, size, compared) + 1;
    return true;
}

bool SBFirstChangedPosition(const fmx::Text& text, fmx::int16 encoding, fmx::uint32& position) {
    return SBFirstChangedPositionByStretches(text, encoding, kSBReadBackStretchUnits, position);
}
