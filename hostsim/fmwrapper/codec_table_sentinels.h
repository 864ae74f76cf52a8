// The values of the codecs' mapping tables that are not characters, generated with the tables by
// scripts/generate/gen-encoding-tables.pl, so that the tables and their reader agree on them;
// from Perl 5.36.0's Encode 3.17. Do not edit: regenerate with scripts/generate/check.sh --update.
// clang-format off
#ifndef TGLOT_HOSTSIM_FMWRAPPER_CODEC_TABLE_SENTINELS_H
#define TGLOT_HOSTSIM_FMWRAPPER_CODEC_TABLE_SENTINELS_H

#include <cstddef>
#include <cstdint>

namespace hostsim::codecs::tables {

// Values of the decoding arrays (singleByte, pairs) that are not code units. Surrogates never
// stand for themselves in a mapping, so their range carries the sentinels.
constexpr char16_t kSequenceBase = 0xD800;    // kSequenceBase + k: sequence k of the pool
constexpr std::size_t kSequenceLimit = 0x400; // at most this many sequences per table
constexpr char16_t kLeadByte = 0xDC00;        // singleByte only: the first byte of a pair
constexpr char16_t kUnmapped = 0xDC01;        // no character
constexpr std::uint8_t kNoRow = 0xFF;         // leadRow: not a lead byte

// The bytes written for one character of the BMP: a value below 0x100 is one byte, kNoBytes
// none, otherwise the high byte is the first of two.
constexpr std::uint16_t kNoBytes = 0xFFFF;

} // namespace hostsim::codecs::tables

#endif // TGLOT_HOSTSIM_FMWRAPPER_CODEC_TABLE_SENTINELS_H
