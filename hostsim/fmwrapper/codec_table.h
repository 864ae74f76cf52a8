// The compiled-in mapping tables of the character sets that the codecs do not take from ICU, and
// the conversions over them. The tables are generated once by
// scripts/generate/gen-encoding-tables.pl from Perl's Encode module and committed
// (codec_tables_data.cpp, and the sentinels in codec_table_sentinels.h); this file fixes their layout and the
// reading and writing rules, which are the same as for the ICU-backed sets: one U+FFFD for each
// ill-formed or unmapped sequence, "?" for each character the set cannot write, whole characters
// only. Nothing here depends on ICU.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_CODEC_TABLE_H
#define TGLOT_HOSTSIM_FMWRAPPER_CODEC_TABLE_H

#include "codec_table_sentinels.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hostsim::codecs::tables {

// One character set of one or two bytes per character.
struct MappingTable {
    const char* source; // the Encode name the table was made from

    // Reading: the meaning of each single byte; for a lead byte, its row of pairs, indexed by the
    // second byte minus trailFirst. isTrail marks every byte that can follow a lead byte: a lead
    // byte and such a byte form one sequence even when the pair has no mapping, while a lead byte
    // followed by any other byte is ill-formed by itself and the other byte is read anew.
    const char16_t* singleByte;
    const std::uint8_t* leadRow;
    const std::uint8_t* isTrail;
    const char16_t* pairs;
    std::uint8_t trailFirst;
    std::uint16_t trailCount;

    // Mappings to several code points: sequence k is sequenceUnits[sequenceStart[k] ..
    // sequenceStart[k + 1]), in code unit order, written as sequenceBytes[k].
    const char16_t* sequenceUnits;
    const std::uint16_t* sequenceStart;
    const std::uint16_t* sequenceBytes;
    std::uint16_t sequenceCount;
    std::uint8_t longestSequence;

    // Writing single characters: the bytes of unit u are unitBytes[256 * pageBlock[u >> 8] +
    // (u & 0xFF)]. sequenceStarts, a bitmap over the BMP (nullptr when the set has no sequences),
    // marks the units that begin a mapping to several code points.
    const std::uint16_t* pageBlock;
    const std::uint16_t* unitBytes;
    const std::uint8_t* sequenceStarts;
};

extern const MappingTable cp437;
extern const MappingTable macJapanese;
extern const MappingTable macKorean;
extern const MappingTable johab;
extern const MappingTable macChineseTrad;
extern const MappingTable macChineseSimp;
extern const MappingTable macArabic;
extern const MappingTable macHebrew;

// Reads bytes, appending to out: one U+FFFD for each ill-formed or unmapped sequence.
void decodeAppend(const MappingTable& table, std::string_view bytes, std::u16string& out);

// Reads bytes, appending to out; false at the first ill-formed or unmapped sequence.
bool decodeStrictAppend(const MappingTable& table, std::string_view bytes, std::u16string& out);

// Writes whole characters into out, at most `room` bytes, and gives the number written; "?" for
// what the set cannot write (one for each code point, an unpaired surrogate included).
std::size_t encodeInto(const MappingTable& table, std::u16string_view text, char* out,
                       std::size_t room);

} // namespace hostsim::codecs::tables

#endif // TGLOT_HOSTSIM_FMWRAPPER_CODEC_TABLE_H
