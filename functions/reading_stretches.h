// The stretches of bytes in which readings of them in different encodings can differ, for
// TGlot_Detect: the model's costs add up over the stretches between ASCII blanks, punctuation and
// symbols (text_model.h), which every encoding reads as themselves, so that a stretch of ASCII
// letters and digits costs the same in every reading that keeps it and only the stretches that
// hold a byte of 80 or above need be scored, each different one once.
#ifndef TGLOT_FUNCTIONS_READING_STRETCHES_H
#define TGLOT_FUNCTIONS_READING_STRETCHES_H

#include "text_model.h"

#include "../shell/host/fmx.h"

#include <cstdint>
#include <memory>

// A stretch of the bytes that holds a byte of 80 or above, bounded by bytes that end stretches or
// by the ends of the bytes, and which of the different stretches its bytes are.
struct SBStretch {
    fmx::uint32 start;
    fmx::uint32 end;
    fmx::uint32 distinct;
};

// The bytes' stretches in order, and the different ones among them: the index of the first
// stretch of each, and how often each occurs.
struct SBStretches {
    std::unique_ptr<SBStretch[]> stretches;
    fmx::uint32 count = 0;
    std::unique_ptr<fmx::uint32[]> firsts;
    std::unique_ptr<fmx::uint32[]> occurrences;
    fmx::uint32 firstCount = 0;
    fmx::uint32 longest = 0; // the most bytes of a stretch
};

// Finds the stretches of the bytes; false when the memory for them cannot be had.
bool SBFindStretches(const unsigned char* bytes, fmx::uint32 count, SBStretches& stretches);

// What one call needs beside the stretches to score readings by them: room for a reading's cost
// of each different stretch and for where it holds each stretch's units, and the cost of what
// lies outside the stretches, once it is known.
struct SBStretchScoring {
    std::unique_ptr<SBCost[]> costs;
    std::unique_ptr<fmx::uint32[]> starts;
    std::unique_ptr<fmx::uint32[]> ends;
    bool knowsOutside = false;
    SBCost outside = 0;
};

// Room for scoring readings of the stretches; false when it cannot be had.
bool SBPrepareStretchScoring(const SBStretches& stretches, SBStretchScoring& scoring);

// No limit on the costs sought: every reading's exact cost.
constexpr SBCost kSBNoCostLimit = INT64_MAX;

// The cost of a reading of the bytes that is comparable with every other one given by these
// functions: the model's cost of the reading less that of the bytes' ASCII outside the
// stretches. A reading that keeps that ASCII where it stands, each stretch between it read as
// a run of units without a stretch's end, costs the sum of its stretches' costs, each different
// stretch scored once; any other reading is scored whole. A stretch costs nothing below 0, so a
// reading scored by its stretches is given up once what it has cost so far exceeds `limit`: its
// cost is then that much, above the limit, and no more is scored. False when memory for the cost
// of what lies outside the stretches cannot be had.
bool SBCostOfReading(const unsigned char* bytes, fmx::uint32 count, const SBStretches& stretches,
                     const fmx::unichar16* units, fmx::uint32 unitCount, SBCost limit,
                     SBStretchScoring& scoring, SBCost& cost);

// How a single-byte set reads the bytes of 80 and above, a unit a byte, by the byte less 80 (the
// set reads ASCII as itself); only the entries of the bytes that the stretches hold are read.
struct SBByteReading {
    fmx::unichar16 high[128];
};

// The cost, comparable with SBCostOfReading's, of the bytes read through each of `sets` byte
// readings, into costs: each different stretch is scored once for all the sets that read it
// alike; at most kSBSingleByteSetCount of them. When only the least cost is sought (`least` is the
// least known elsewhere, or kSBNoCostLimit), the reading that costs least over the first different
// stretch is scored whole first, and a reading is given up once it costs more than the least known:
// its cost is then what it had cost, above that least. False when room for a stretch's reading
// cannot be had.
bool SBCostsOfByteReadings(const unsigned char* bytes, const SBStretches& stretches,
                           const SBByteReading* readings, int sets, bool leastOnly, SBCost least,
                           SBCost* costs);

// Whether the bytes read through each of `sets` byte readings hold what real text never holds
// (plausibility.h's refusals: a word of two scripts, a stranger such as a C1 control, a private-use
// code point, a stray mark), into refused: the stretches' readings are looked at, since the ASCII
// between them holds none of it. False when room for a stretch's reading cannot be had.
bool SBRefusedByteReadings(const unsigned char* bytes, const SBStretches& stretches,
                           const SBByteReading* readings, int sets, bool* refused);

// Whether a reading of the bytes holds what real text never holds, as SBRefusedByteReadings tells
// it: a reading that lines up with the bytes (SBCostOfReading) is looked at in its stretches, each
// different one once where it reads alike, with the room that `scoring` holds; any other reading
// whole.
bool SBRefusedReading(const unsigned char* bytes, fmx::uint32 count, const SBStretches& stretches,
                      const fmx::unichar16* units, fmx::uint32 unitCount,
                      SBStretchScoring& scoring);

#endif // TGLOT_FUNCTIONS_READING_STRETCHES_H
