// The host's single-byte character sets as constant data: the character that each byte of 0x80 to
// 0xFF reads as in every set, and the byte that every set writes each character as, with the
// class of that byte that a UTF-8 reader tells apart. Generated from the host's own mapping data
// by scripts/generate/dump_single_byte_sets.cpp into single_byte_sets_data.cpp, committed. The
// functions read them to rule a set out before any host round trip: a set that cannot write a
// text, or whose bytes for it could not be read in another encoding, costs no conversion.
#ifndef TGLOT_FUNCTIONS_SINGLE_BYTE_SETS_H
#define TGLOT_FUNCTIONS_SINGLE_BYTE_SETS_H

#include "../shell/host/fmx.h"

// The single-byte sets among the host's 37 encodings, by set index in the host's order.
constexpr int kSBSingleByteSetCount = 26;
extern const fmx::int16 kSBSingleByteSetEncodings[kSBSingleByteSetCount];

// A set of single-byte sets, bit i for set index i.
using SBSetMask = fmx::uint32;

// The set index of an encoding number, -1 for default, utf8 and the multi-byte sets.
int SBSingleByteSetOf(fmx::int16 encoding);

// What each set reads the bytes 0x80 to 0xFF as, by themselves and strictly: a code point, or 0
// where the set leaves the byte undefined (the host reads it as U+FFFD).
constexpr int kSBHighByteCount = 128;
extern const fmx::uint16 kSBHighBytesRead[kSBSingleByteSetCount][kSBHighByteCount];

// The classes of a written byte that tell a UTF-8 reader's states apart.
enum SBByteClass : unsigned char {
    kSBByteAscii = 0,      // 00-7F
    kSBByteTrail80 = 1,    // 80-8F
    kSBByteTrail90 = 2,    // 90-9F
    kSBByteTrailA0 = 3,    // A0-BF
    kSBByteLead2 = 4,      // C2-DF
    kSBByteLeadE0 = 5,     // E0
    kSBByteLead3 = 6,      // E1-EC, EE-EF
    kSBByteLeadED = 7,     // ED
    kSBByteLeadF0 = 8,     // F0
    kSBByteLead4 = 9,      // F1-F3
    kSBByteLeadF4 = 10,    // F4
    kSBByteNever = 11,     // C0, C1, F5-FF: in no UTF-8 sequence
    kSBByteUnwritten = 12, // the set cannot write the character exactly
    kSBByteClassCount = 13
};

// How every set writes one character: its byte (0 where the set cannot write it exactly: the
// host writes "?", or a byte that reads back as another character), and, for each byte class,
// the sets whose byte is of it. A character of U+0080-U+00FF has the byte of its own value in a
// set that leaves that byte undefined (kSBHighBytesRead 0): other programs' converters read the
// byte as that character, which so stands for it, although the host writes "?" for it.
struct SBWriteRow {
    unsigned char bytes[kSBSingleByteSetCount];
    SBSetMask classes[kSBByteClassCount];
};

// Row 0: a character that no set writes; row 1: ASCII that every set writes as itself (its bytes
// stand for any such unit: SBWrittenByte gives the unit's own).
constexpr fmx::uint16 kSBAsciiWriteRow = 1;
extern const SBWriteRow kSBWriteRows[];
extern const fmx::uint32 kSBWriteRowCount;

// The row of every unit below U+0800.
constexpr fmx::uint32 kSBDirectWriteRowCount = 0x0800;
extern const fmx::uint16 kSBDirectWriteRows[kSBDirectWriteRowCount];

// The rows of the units from U+0800 up that some set writes, sorted by unit; every other unit
// has row 0.
struct SBWriteRowOf {
    fmx::uint16 unit;
    fmx::uint16 row;
};
extern const SBWriteRowOf kSBSortedWriteRows[];
extern const fmx::uint32 kSBSortedWriteRowCount;

// How the sets write a code unit beyond the direct rows, from the sorted ones.
const SBWriteRow& SBSortedWriteRowOfUnit(fmx::unichar16 unit);

// How the sets write one code unit (a surrogate half: as no set writes it). Inline, since the
// readings look up every unit beyond ASCII of a text.
inline const SBWriteRow& SBWriteRowOfUnit(fmx::unichar16 unit) {
    return unit < kSBDirectWriteRowCount ? kSBWriteRows[kSBDirectWriteRows[unit]]
                                         : SBSortedWriteRowOfUnit(unit);
}

// The byte that the set (a set index) writes the unit as, 0 when it cannot write it exactly.
inline unsigned char SBWrittenByte(fmx::unichar16 unit, int set) {
    if (unit < kSBDirectWriteRowCount && kSBDirectWriteRows[unit] == kSBAsciiWriteRow) {
        return static_cast<unsigned char>(unit);
    }
    return SBWriteRowOfUnit(unit).bytes[set];
}

#endif // TGLOT_FUNCTIONS_SINGLE_BYTE_SETS_H
