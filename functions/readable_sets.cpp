// The pass that rules out the sets that cannot read a text as UTF-8. Each set is one bit in each
// of the UTF-8 reader's states: ready for a new character; waiting for one, two or three more
// continuation bytes (with the narrower second-byte ranges after E0, ED, F0 and F4); and, around
// losses, just after a loss, where up to three continuation bytes whose lead was lost may stand,
// and at the end, where a set still waiting reads the text only after a whole sequence or a loss.
// A unit's row of the single-byte sets' data gives, for each class of byte, the sets whose byte
// for it is of that class, so that a unit moves every set's state at once. Contract for odd
// input: an empty text is read by no set (it holds no byte of 0x80 or above); a unit that a set
// cannot write rules the set out; nothing is read beyond `count` units.
#include "readable_sets.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr fmx::unichar16 kReplacement = 0xFFFD;
constexpr fmx::unichar16 kNull = 0x0000;
constexpr fmx::unichar16 kQuestionMark = u'?';
constexpr fmx::unichar16 kFirstHighUnit = 0x80;

// The sets in each state of the reader.
struct States {
    SBSetMask ready = 0;
    SBSetMask needOne = 0;
    SBSetMask needTwo = 0;
    SBSetMask needTwoAfterE0 = 0; // the next byte is A0-BF
    SBSetMask needTwoAfterED = 0; // the next byte is 80-9F
    SBSetMask needThree = 0;
    SBSetMask needThreeAfterF0 = 0; // the next byte is 90-BF
    SBSetMask needThreeAfterF4 = 0; // the next byte is 80-8F
    SBSetMask orphansThree = 0;     // after a loss: up to three continuation bytes may follow
    SBSetMask orphansTwo = 0;
    SBSetMask orphansOne = 0;

    SBSetMask Waiting() const {
        return needOne | needTwo | needTwoAfterE0 | needTwoAfterED | needThree | needThreeAfterF0 |
               needThreeAfterF4;
    }
    SBSetMask AfterLoss() const { return orphansThree | orphansTwo | orphansOne; }
    SBSetMask Alive() const { return ready | Waiting() | AfterLoss(); }
};

// A marker of a loss: every set is ready again, whatever it waited for, and the bytes a lost
// lead left may follow.
void TakeLoss(States& states) {
    const SBSetMask alive = states.Alive();
    states = States{};
    states.orphansThree = alive;
}

// A unit that every set writes as itself, an ASCII byte: a set waiting for continuation bytes
// is out.
void TakeAscii(States& states) {
    const SBSetMask ready = states.ready | states.AfterLoss();
    states = States{};
    states.ready = ready;
}

// One unit of the single-byte sets' data; `high` gains the sets that write it as a byte of 0x80
// or above, `whole` those whose sequence it completes.
void TakeRow(States& states, const SBWriteRow& row, SBSetMask& high, SBSetMask& whole) {
    const SBSetMask* const is = row.classes;
    const SBSetMask trail80 = is[kSBByteTrail80];
    const SBSetMask trail90 = is[kSBByteTrail90];
    const SBSetMask trailA0 = is[kSBByteTrailA0];
    const SBSetMask trail = trail80 | trail90 | trailA0;
    const SBSetMask ready = states.ready | states.AfterLoss();
    States next;
    next.ready =
        (ready & is[kSBByteAscii]) | (states.needOne & trail) | (states.orphansOne & trail);
    next.needOne = (ready & is[kSBByteLead2]) | (states.needTwo & trail) |
                   (states.needTwoAfterE0 & trailA0) |
                   (states.needTwoAfterED & (trail80 | trail90));
    next.needTwo = (ready & is[kSBByteLead3]) | (states.needThree & trail) |
                   (states.needThreeAfterF0 & (trail90 | trailA0)) |
                   (states.needThreeAfterF4 & trail80);
    next.needTwoAfterE0 = ready & is[kSBByteLeadE0];
    next.needTwoAfterED = ready & is[kSBByteLeadED];
    next.needThree = ready & is[kSBByteLead4];
    next.needThreeAfterF0 = ready & is[kSBByteLeadF0];
    next.needThreeAfterF4 = ready & is[kSBByteLeadF4];
    next.orphansTwo = states.orphansThree & trail;
    next.orphansOne = states.orphansTwo & trail;
    high |= ~(is[kSBByteAscii] | is[kSBByteUnwritten]);
    whole |= states.needOne & trail;
    states = next;
}

// The reading of one text or run: its states, and the sets whose bytes hold a byte of 0x80 or
// above.
class Reading {
public:
    Reading(SBSetMask sets, bool aroundLosses) : aroundLosses_(aroundLosses) {
        states_.ready = sets;
    }

    // Takes one unit, none once no set is left; whether a set is left.
    bool TakeOne(fmx::unichar16 unit) {
        const SBSetMask alive = states_.Alive();
        if (alive == 0) {
            return false;
        }
        if (alive == states_.ready && IsPlainAscii(unit)) {
            return true;
        }
        TakeUnit(unit);
        return states_.Alive() != 0;
    }

    // Whether the unit is ASCII that every set writes as itself and that marks no loss: it moves
    // no set that is ready for a character.
    static bool IsPlainAscii(fmx::unichar16 unit) {
        return unit < kFirstHighUnit && unit != kQuestionMark && unit != kNull &&
               kSBDirectWriteRows[unit] == kSBAsciiWriteRow;
    }

    // Takes the units from `at` to `end`, or until no set is left; where it stopped.
    fmx::uint32 Take(const fmx::unichar16* units, fmx::uint32 at, fmx::uint32 end) {
        for (; at < end && states_.Alive() != 0; ++at) {
            if (states_.Alive() == states_.ready) {
                // Every set ready for a character: the ASCII that every set writes as itself
                // moves none, and is passed over at once.
                while (at < end && IsPlainAscii(units[at])) {
                    ++at;
                }
                if (at == end) {
                    break;
                }
            }
            TakeUnit(units[at]);
        }
        return at;
    }

    // Around losses, a set still waiting for continuation bytes at the end reads the text only
    // where a whole sequence or a loss came before: a field cut inside its last sequence is read
    // so only where it shows a mis-read besides.
    SBSetMask Readable() const {
        if (!aroundLosses_) {
            return states_.ready & high_;
        }
        return (states_.ready | states_.AfterLoss() | (states_.Waiting() & whole_)) & high_;
    }

private:
    void TakeUnit(fmx::unichar16 unit) {
        if (unit == kNull) {
            states_ = States{}; // no set writes it so that it comes back
        } else if (aroundLosses_ && SBIsLossMarker(unit)) {
            whole_ |= states_.Alive();
            TakeLoss(states_);
        } else if (unit == kReplacement) {
            // Its UTF-8 bytes, whole: read by a set that is ready for a character.
            const SBSetMask ready = states_.ready;
            states_ = States{};
            states_.ready = ready;
        } else if (unit < kFirstHighUnit && kSBDirectWriteRows[unit] == kSBAsciiWriteRow) {
            TakeAscii(states_);
        } else {
            TakeRow(states_, SBWriteRowOfUnit(unit), high_, whole_);
        }
    }

    bool aroundLosses_;
    States states_;
    SBSetMask high_ = 0;
    // The sets that have read a whole sequence, or a loss, so far.
    SBSetMask whole_ = 0;
};

// For each ASCII unit, the sets that write it as a byte of 0x80 or above: x-mac-arabic's and
// x-mac-hebrew's right-to-left copies of digits and punctuation. Read from the sets' data once.
struct AsciiWrittenHigh {
    SBSetMask sets[kFirstHighUnit];
    SBSetMask any;
};

const AsciiWrittenHigh& AsciiWrittenHighBy() {
    static const AsciiWrittenHigh found = [] {
        AsciiWrittenHigh each{};
        for (fmx::unichar16 unit = 0; unit < kFirstHighUnit; ++unit) {
            const SBWriteRow& row = kSBWriteRows[kSBDirectWriteRows[unit]];
            for (int set = 0; set < kSBSingleByteSetCount; ++set) {
                if (kSBDirectWriteRows[unit] != kSBAsciiWriteRow && row.bytes[set] >= 0x80) {
                    each.sets[unit] |= SBSetMask{1} << set;
                }
            }
            each.any |= each.sets[unit];
        }
        return each;
    }();
    return found;
}

// Where the units may hold a byte of 0x80 or above in some of the sets: a unit of 0x80 or above,
// or ASCII that one of them writes so.
class HighBytes {
public:
    explicit HighBytes(SBSetMask sets)
        : high_(AsciiWrittenHighBy()), sets_(sets), ascii_((high_.any & sets) != 0) {}

    bool At(fmx::unichar16 unit) const {
        return unit >= kFirstHighUnit || (ascii_ && (high_.sets[unit] & sets_) != 0);
    }

    // The first unit from `at` on that may be such a byte, or `count`.
    fmx::uint32 Next(const fmx::unichar16* units, fmx::uint32 at, fmx::uint32 count) const {
        if (!ascii_) {
            return SBNextHighUnit(units, at, count);
        }
        while (at < count && !At(units[at])) {
            ++at;
        }
        return at;
    }

private:
    const AsciiWrittenHigh& high_;
    SBSetMask sets_;
    bool ascii_;
};

} // namespace

fmx::uint32 SBNextHighUnit(const fmx::unichar16* units, fmx::uint32 at, fmx::uint32 count) {
    constexpr std::uint64_t kHighBits = 0xFF80FF80FF80FF80u;
    for (; count - at >= 4; at += 4) {
        std::uint64_t four = 0;
        std::memcpy(&four, units + at, sizeof four);
        if ((four & kHighBits) != 0) {
            break;
        }
    }
    while (at < count && units[at] < kFirstHighUnit) {
        ++at;
    }
    return at;
}

SBSetMask SBSetsThatMayRead(const fmx::unichar16* units, fmx::uint32 count, SBSetMask sets,
                            SBLossReading losses) {
    Reading reading(sets, losses == SBLossReading::AroundLosses);
    reading.Take(units, 0, count);
    return reading.Readable();
}

void SBReadableRuns(const fmx::unichar16* units, fmx::uint32 count, SBSetMask sets,
                    const SBRunBreaks& breaks, const SBUnitRange* other, std::size_t otherCount,
                    SBRunsWanted wanted, std::vector<SBReadableRun>& runs) {
    runs.clear();
    const SBUnitRange* const otherEnd = other + otherCount;
    fmx::unichar16 leastOther = 0xFFFF;
    for (const SBUnitRange* range = other; range != otherEnd; ++range) {
        leastOther = std::min(leastOther, range->first);
    }
    const HighBytes highBytes(sets);
    // Only a run that may hold a byte of 0x80 or above may be read: each is found from such a
    // unit, back to the break before it and on to the break after it.
    for (fmx::uint32 judged = 0;;) {
        const fmx::uint32 high = highBytes.Next(units, judged, count);
        if (high == count) {
            return;
        }
        if (breaks.Ends(units[high])) {
            judged = high + 1;
            continue;
        }
        fmx::uint32 start = high;
        while (start > judged && !breaks.Ends(units[start - 1])) {
            --start;
        }
        fmx::uint32 end = start;
        bool holdsOther = false;
        bool mayHoldSequence = false;
        bool previousHigh = false;
        bool previousMarker = false;
        bool holdsMarker = false;
        for (; end < count && !breaks.Ends(units[end]); ++end) {
            const fmx::unichar16 each = units[end];
            const bool marker = SBIsLossMarker(each);
            const bool isHigh = highBytes.At(each) && !marker;
            if (isHigh && each >= kFirstHighUnit && each >= leastOther) {
                for (const SBUnitRange* range = other; range != otherEnd && !holdsOther; ++range) {
                    holdsOther = range->Holds(each);
                }
            }
            mayHoldSequence = mayHoldSequence || (previousHigh && (isHigh || marker)) ||
                              (previousMarker && isHigh);
            previousHigh = isHigh;
            previousMarker = marker;
            holdsMarker = holdsMarker || marker;
        }
        // A sequence of UTF-8 is two bytes of 0x80 or above side by side, or what a loss beside
        // such a byte left of one, or the run's end after such a byte where a loss came before
        // (a run that holds a whole sequence holds two such bytes side by side).
        mayHoldSequence = mayHoldSequence || (previousHigh && holdsMarker);
        SBSetMask readable = 0;
        if (mayHoldSequence) {
            Reading reading(sets, true);
            reading.Take(units, start, end);
            readable = reading.Readable();
        }
        if (readable != 0 || holdsOther) {
            runs.push_back({start, end - start, readable, holdsOther});
            if (wanted == SBRunsWanted::First) {
                return;
            }
        }
        judged = end;
    }
}
