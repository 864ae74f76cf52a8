// The pass that rules out the sets that cannot read a text as UTF-8. Each set is one bit in each
// of the UTF-8 reader's states: ready for a new character; waiting for one, two or three more
// continuation bytes (with the narrower second-byte ranges after E0, ED, F0 and F4); and, around
// losses, just after a loss, where up to three continuation bytes whose lead was lost may stand.
// A unit's row of the single-byte sets' data gives, for each class of byte, the sets whose byte
// for it is of that class, so that a unit moves every set's state at once. Contract for odd
// input: an empty text is read by no set (it holds no byte of 0x80 or above); a unit that a set
// cannot write rules the set out; nothing is read beyond `count` units.
#include "readable_sets.h"

namespace {

constexpr fmx::unichar16 kReplacement = 0xFFFD;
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

void TakeRow(States& states, const SBWriteRow& row, SBSetMask& high) {
    const SBSetMask* const is = row.classes;
    const SBSetMask trail80 = is[kSBByteTrail80];
    const SBSetMask trail90 = is[kSBByteTrail90];
    const SBSetMask trailA0 = is[kSBByteTrailA0];
    const SBSetMask trail = trail80 | trail90 | trailA0;
    const SBSetMask ready = states.ready | states.AfterLoss();
    States next;
    next.ready = (ready & is[kSBByteAscii]) | (states.needOne & trail);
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
    states = next;
}

} // namespace

SBSetMask SBSetsThatMayRead(const fmx::unichar16* units, fmx::uint32 count, SBSetMask sets,
                            SBLossReading losses) {
    const bool aroundLosses = losses == SBLossReading::AroundLosses;
    States states;
    states.ready = sets;
    SBSetMask high = 0;
    for (fmx::uint32 at = 0; at < count; ++at) {
        if (states.Alive() == states.ready) {
            // Every set ready for a character: the ASCII that every set writes as itself moves
            // none, and is passed over at once.
            while (at < count && units[at] < kFirstHighUnit && units[at] != kQuestionMark &&
                   kSBDirectWriteRows[units[at]] == kSBAsciiWriteRow) {
                ++at;
            }
            if (at == count) {
                break;
            }
        }
        const fmx::unichar16 next = units[at];
        if (aroundLosses && (next == kReplacement || next == kQuestionMark)) {
            TakeLoss(states);
        } else if (next == kReplacement) {
            // Its UTF-8 bytes, whole: read by a set that is ready for a character.
            const SBSetMask ready = states.ready;
            states = States{};
            states.ready = ready;
        } else if (next < kFirstHighUnit && kSBDirectWriteRows[next] == kSBAsciiWriteRow) {
            TakeAscii(states);
        } else {
            TakeRow(states, SBWriteRowOfUnit(next), high);
        }
        if (states.Alive() == 0) {
            return 0;
        }
    }
    const SBSetMask read = aroundLosses ? states.Alive() : states.ready;
    return read & high;
}
