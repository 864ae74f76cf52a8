// The readings of a piece of text through TGlot_Repair's candidates: for each candidate
// encoding that writes the piece exactly as bytes that are valid UTF-8, those bytes read as UTF-8.
// The single-byte sets' generated data (single_byte_sets.h) rules a candidate out before any host
// call, predicts the readings so that only the one a step takes is made by the host, and tells
// where a loss broke a sequence: a "?" or U+FFFD that a reading program put for a byte it could
// not read, or the cut end of a field.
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
// (a multi-byte encoding, and "default", the host's own encoding). `defaultSet` is the set that
// the host's own encoding writes as, found by the host writing every set's characters once the
// first piece asks (`defaultAsked`); -1 for a host's own encoding that writes as none of them.
struct SBRepairCandidates {
    fmx::int16 encodings[kSBEncodingCount];
    int sets[kSBEncodingCount];
    fmx::int16 count;
    int defaultSet;
    bool defaultAsked;
};

// No candidate yet, and the host's own encoding not yet asked.
void SBStartCandidates(SBRepairCandidates& candidates);

// One reading of a piece: its units, the candidate (by its place in the list) that it is read
// through, how its losses were taken and what those it was read around cost. A reading of a set
// the plug-in knows is first made by the plug-in from the set's data, the set's bytes for the
// piece (`written`) kept, until the host makes it (SBMakeThroughHost); one that only the host
// knows is the host's (`made`).
struct SBReading {
    std::u16string units;
    fmx::int16 candidate;
    SBCost lossCost;
    SBLossReading losses;
    std::string written;
    bool made;
};

// How the readings are made.
enum class SBReadingsBy {
    // By the plug-in where it knows the set, by the host where it does not.
    Prediction,
    // By the host, every one.
    Host,
};

// The readings of the piece through the candidates, in their order, one for each distinct bytes
// a candidate writes the piece as, leaving out readings that are the piece itself. A set that
// SBSetsThatMayRead rules out costs no host call; "default" is written by the host until a piece
// shows the set it writes as (whose readings it then takes); a multi-byte candidate, and
// "default" when its bytes are no set's, are tried only on a piece that holds Han, Kana, Hangul
// or their punctuation and full-width forms (what such a set reads from UTF-8's bytes), and read
// when the host reads their bytes back as the piece. kSBNoError, or kSBErrNoBuffer when a buffer
// could not be had. Raises what the host layer raises.
fmx::int16 SBReadThroughCandidates(const std::u16string& piece, SBRepairCandidates& candidates,
                                   SBLossReading losses, SBReadingsBy by,
                                   std::vector<SBReading>& readings);

// The runs of the `count` units between breaks that some candidate may read
// (SBReadThroughCandidates), every one or the first (SBReadableRuns): a set that SBSetsThatMayRead
// leaves in, or a candidate that only the host knows where the run holds what it reads. One pass,
// no host call.
void SBRunsThatMayBeRead(const fmx::unichar16* units, fmx::uint32 count,
                         const SBRepairCandidates& candidates, const SBRunBreaks& breaks,
                         SBRunsWanted wanted, std::vector<SBReadableRun>& runs);

// Whether a candidate that only the host knows may read some piece of the `count` units: there
// is such a candidate, and the units hold what it reads. One pass at most, no host call.
bool SBHostAloneMayRead(const fmx::unichar16* units, fmx::uint32 count,
                        const SBRepairCandidates& candidates);

// Asks the host which set its own encoding writes as, where "default" is a candidate and the host
// has not been asked yet (SBReadThroughCandidates asks when a piece first needs it). Until then
// every set may be the host's. kSBNoError or kSBErrNoBuffer. Raises what the host layer raises.
fmx::int16 SBAskDefaultSetOnce(SBRepairCandidates& candidates);

// Makes the reading of the piece through the host, as it was predicted: the host writes the
// piece in the candidate and reads the bytes as UTF-8. `same` says whether the host wrote the
// bytes predicted and read the units predicted (the reading then holds the host's units).
// kSBNoError or kSBErrNoBuffer. Raises what the host layer raises.
fmx::int16 SBMakeThroughHost(const std::u16string& piece, const SBRepairCandidates& candidates,
                             SBReading& reading, bool& same);

#endif // TGLOT_FUNCTIONS_CANDIDATE_READINGS_H
