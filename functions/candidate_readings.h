// The readings of a piece of text through TGlot_Repair's candidates: for each candidate
// encoding that writes the piece exactly as bytes that are valid UTF-8, those bytes read as UTF-8
// by the host. The single-byte sets' generated data (single_byte_sets.h) rules a candidate out
// before any host call, and tells where a loss broke a sequence: a "?" or U+FFFD that a reading
// program put for a byte it could not read, or the cut end of a field.
#ifndef TGLOT_FUNCTIONS_CANDIDATE_READINGS_H
#define TGLOT_FUNCTIONS_CANDIDATE_READINGS_H

#include "encodings.h"
#include "readable_sets.h"
#include "text_model.h"

#include "../shell/host/fmx.h"

#include <string>
#include <vector>

// The candidates of one call, in the order tried, each once: the encoding, and its single-byte
// set (single_byte_sets.h) where the plug-in knows the set's bytes, -1 where only the host does
// (a multi-byte encoding, and "default", the host's own encoding, whichever it is).
struct SBRepairCandidates {
    fmx::int16 encodings[kSBEncodingCount];
    int sets[kSBEncodingCount];
    fmx::int16 count;
};

// One reading of a piece: its units, the candidate (by its place in the list) that it is read
// through, and what the losses it was read around cost.
struct SBReading {
    std::u16string units;
    fmx::int16 candidate;
    SBCost lossCost;
};

// The readings of the piece through the candidates, in their order, one for each distinct bytes
// a candidate writes the piece as, leaving out readings that are the piece itself. A set that
// SBSetsThatMayRead rules out costs no host call; "default" is written by the host and, where
// its bytes are those of a set that may read the piece, read as that set's; a multi-byte
// candidate, and "default" when its bytes are no set's, are tried only on a piece that holds Han,
// Kana, Hangul or their punctuation and full-width forms (what such a set reads from UTF-8's
// bytes), and read when the host reads their bytes back as the piece. kSBNoError, or
// kSBErrNoBuffer when a buffer could not be had. Raises what the host layer raises.
fmx::int16 SBReadThroughCandidates(const std::u16string& piece,
                                   const SBRepairCandidates& candidates, SBLossReading losses,
                                   std::vector<SBReading>& readings);

#endif // TGLOT_FUNCTIONS_CANDIDATE_READINGS_H
