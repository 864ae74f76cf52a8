// Which single-byte sets may read a text as UTF-8: one pass over its units that follows a UTF-8
// reader's states for all the sets at once, one bit a set (single_byte_sets.h), and stops as soon
// as no set is left. It says no only where no reading can be had, so that a candidate it rules
// out costs no host call; a set it leaves in is read exactly (candidate_readings.h).
#ifndef TGLOT_FUNCTIONS_READABLE_SETS_H
#define TGLOT_FUNCTIONS_READABLE_SETS_H

#include "single_byte_sets.h"

#include "../shell/host/fmx.h"

#include <vector>

// How the marks of a loss ("?" and U+FFFD) are taken.
enum class SBLossReading {
    // A "?" or U+FFFD is a character of its own that must come back as itself.
    Strict,
    // A "?" or U+FFFD next to a sequence that it broke (a lead byte without all its continuation
    // bytes before it, continuation bytes without their lead after it) stands, alone, for that
    // sequence, and a last sequence that the field's end cut short is read as one U+FFFD, where
    // the bytes around hold a whole sequence besides: the loss stays, what it broke goes.
    AroundLosses,
};

// The sets among `sets` that write every unit of the text and whose bytes for it hold a byte of
// 0x80 or above and may be valid UTF-8: exactly so for Strict; around losses, every set whose
// bytes are valid once each marker absorbs what stands beside it and a cut last sequence is
// allowed (which the exact reading then decides).
SBSetMask SBSetsThatMayRead(const fmx::unichar16* units, fmx::uint32 count, SBSetMask sets,
                            SBLossReading losses);

// Every set.
constexpr SBSetMask kSBEverySet = (SBSetMask{1} << kSBSingleByteSetCount) - 1;

// A run of a text between units that `separates` holds, with what may read it: the sets that
// SBSetsThatMayRead leaves in, and whether it holds a unit of `otherUnits` (which readings other
// than the sets' need).
struct SBReadableRun {
    fmx::uint32 start;
    fmx::uint32 length;
    SBSetMask sets;
    bool holdsOtherUnits;
};

// The runs of the units, in one pass, that some set in `sets` may read around losses, or that hold
// a unit beyond ASCII for which otherUnits (when given) holds: each as SBSetsThatMayRead would
// judge it alone.
void SBReadableRuns(const fmx::unichar16* units, fmx::uint32 count, SBSetMask sets,
                    bool (*separates)(fmx::unichar16), bool (*otherUnits)(fmx::unichar16),
                    std::vector<SBReadableRun>& runs);

#endif // TGLOT_FUNCTIONS_READABLE_SETS_H
