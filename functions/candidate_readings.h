// The readings of a piece of text through TGlot_Repair's candidates: for each candidate
// encoding that writes the piece exactly as bytes that are valid UTF-8, those bytes read as UTF-8
// by the host. The single-byte sets' generated data (single_byte_sets.h) rules a candidate out
// before any host call, and tells where a loss broke a sequence: a "?" or U+FFFD that a reading
// program put for a byte it could not read, or the cut end of a field.
#ifndef TGLOT_FUNCTIONS_CANDIDATE_READINGS_H
#define TGLOT_FUNCTIONS_CANDIDATE_READINGS_H

#include "encodings.h"
#include "text_model.h"

#include "../shell/host/fmx.h"

#include <string>
#include <vector>

// The candidates of one call, in the order tried, each once: the encoding, and its single-byte
// set (single_byte_sets.h) where the plug-in knows the set's bytes, -1 where only the host does
// (a multi-byte encoding, and "default" until the host's encoding is known).
struct SBRepairCandidates {
    fmx::int16 encodings[kSBEncodingCount];
    int sets[kSBEncodingCount];
    fmx::int16 count;
    // Whether "default" among them has been matched with a set (SBIdentifyDefault).
    bool defaultIdentified;
};

// The host's encoding when it is one of the single-byte sets, found once a call by the bytes the
// host writes for a probe text: the candidates' "default" then takes that set's bytes. A host
// encoding that is no single-byte set leaves it to the host. Raises what the host layer raises.
void SBIdentifyDefault(SBRepairCandidates& candidates);

// One reading of a piece: its units, the candidate (by its place in the list) that it is read
// through, and what the losses it was read around cost.
struct SBReading {
    std::u16string units;
    fmx::int16 candidate;
    SBCost lossCost;
};

// How the losses of a piece are read.
enum class SBLossReading {
    // A "?" or U+FFFD is a character of its own that must come back as itself.
    Strict,
    // A "?" or U+FFFD next to a sequence that it broke (a lead byte without all its continuation
    // bytes before it, continuation bytes without their lead after it) stands, alone, for that
    // sequence, and a last sequence that the field's end cut short is read as one U+FFFD, where
    // the bytes around hold a whole sequence besides: the loss stays, what it broke goes.
    AroundLosses,
};

// The readings of the piece through the candidates, in their order, one for each distinct bytes
// a candidate writes the piece as, leaving out readings that are the piece itself. kSBNoError,
// or kSBErrNoBuffer when a buffer or the validity test's memory could not be had. Raises what
// the host layer raises.
fmx::int16 SBReadThroughCandidates(const std::u16string& piece, SBRepairCandidates& candidates,
                                   SBLossReading losses, std::vector<SBReading>& readings);

#endif // TGLOT_FUNCTIONS_CANDIDATE_READINGS_H
