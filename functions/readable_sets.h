// Which single-byte sets may read a text as UTF-8: one pass over its units that follows a UTF-8
// reader's states for all the sets at once, one bit a set (single_byte_sets.h), and stops as soon
// as no set is left. It says no only where no reading can be had, so that a candidate it rules
// out costs no host call; a set it leaves in is read exactly (candidate_readings.h).
#ifndef TGLOT_FUNCTIONS_READABLE_SETS_H
#define TGLOT_FUNCTIONS_READABLE_SETS_H

#include "single_byte_sets.h"

#include "../shell/host/fmx.h"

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

#endif // TGLOT_FUNCTIONS_READABLE_SETS_H
