// Which single-byte sets may read a text as UTF-8: one pass over its units that follows a UTF-8
// reader's states for all the sets at once, one bit a set (single_byte_sets.h), and stops as soon
// as no set is left. It says no only where no reading can be had, so that a candidate it rules
// out costs no host call; a set it leaves in is read exactly (candidate_readings.h).
#ifndef TGLOT_FUNCTIONS_READABLE_SETS_H
#define TGLOT_FUNCTIONS_READABLE_SETS_H

#include "single_byte_sets.h"

#include "../shell/host/fmx.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Whether the unit marks a loss: a "?" or U+FFFD that a program put where it met bytes it could
// not read.
constexpr bool SBIsLossMarker(fmx::unichar16 unit) {
    return unit == 0xFFFD || unit == u'?';
}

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
// allowed after a whole sequence or a loss (which the exact reading then decides).
SBSetMask SBSetsThatMayRead(const fmx::unichar16* units, fmx::uint32 count, SBSetMask sets,
                            SBLossReading losses);

// The first of the `count` units from `at` on that is 0x80 or above, or `count`: four units at a
// time.
fmx::uint32 SBNextHighUnit(const fmx::unichar16* units, fmx::uint32 at, fmx::uint32 count);

// Every set.
constexpr SBSetMask kSBEverySet = (SBSetMask{1} << kSBSingleByteSetCount) - 1;

// A range of code units, both ends in it.
struct SBUnitRange {
    fmx::unichar16 first;
    fmx::unichar16 last;

    constexpr bool Holds(fmx::unichar16 unit) const { return unit >= first && unit <= last; }
};

// What ends a run of a text: the ASCII units whose bits are set (bit u % 64 of word u / 64), and
// the units of `beyond`, U+FFFD among them when `replacement` says so. Data, so that the pass
// over a text tests a unit in place.
struct SBRunBreaks {
    std::uint64_t ascii[2];
    bool replacement;
    SBUnitRange beyond;

    constexpr bool Ends(fmx::unichar16 unit) const {
        if (unit < 0x80) {
            return ((ascii[unit >> 6] >> (unit & 63u)) & 1u) != 0;
        }
        return (replacement && unit == 0xFFFD) || beyond.Holds(unit);
    }
};

// A run of a text between breaks, with what may read it: the sets that SBSetsThatMayRead leaves
// in, and whether it holds a unit of the other ranges (which readings other than the sets' need).
struct SBReadableRun {
    fmx::uint32 start;
    fmx::uint32 length;
    SBSetMask sets;
    bool holdsOtherUnits;
};

// Which runs SBReadableRuns gives: every one, or the first alone (whether there is any).
enum class SBRunsWanted { Every, First };

// The runs of the units between breaks, in one pass, that some set in `sets` may read around
// losses, or that hold a unit beyond ASCII in one of the `otherCount` ranges at `other`: each as
// SBSetsThatMayRead would judge it alone.
void SBReadableRuns(const fmx::unichar16* units, fmx::uint32 count, SBSetMask sets,
                    const SBRunBreaks& breaks, const SBUnitRange* other, std::size_t otherCount,
                    SBRunsWanted wanted, std::vector<SBReadableRun>& runs);

#endif // TGLOT_FUNCTIONS_READABLE_SETS_H
