// The stretches of bytes that readings can differ in, and the readings' costs by them. The model
// (text_model.h) adds its costs up over the stretches between ASCII blanks, punctuation and
// symbols: none of its rules looks past such a character, which ends every word, run and glue of
// signs and costs the same wherever it stands. A stretch of ASCII letters and digits (and ASCII
// controls, which the model does look past) between two of them costs the same in every reading
// that keeps it, so a reading that keeps all of the bytes' ASCII outside the stretches that hold
// a high byte, in place, is judged by those stretches alone. The bytes of each stretch are noted
// once: a reading's cost of a stretch that occurs again is taken again where the reading gives it
// the same units. Contract for odd input: no bytes have no stretches and every reading of them
// costs its whole cost; nothing is read beyond the counts given; a reading that does not keep
// the ASCII in place (a multi-byte reading can make ASCII of a trail byte, or a set read a high
// byte as ASCII) is scored whole, less the cost of the ASCII outside the stretches.
#include "reading_stretches.h"

#include "plausibility.h"
#include "single_byte_sets.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr unsigned char kFirstHighByte = 0x80;
constexpr SBCost kUnknownCost = -1;

// FNV-1a over 32 bits, for the stretches' bytes and the readings' units.
constexpr std::uint32_t kHashBasis = 2166136261u;
constexpr std::uint32_t kHashPrime = 16777619u;

std::uint32_t Mixed(std::uint32_t hash, std::uint32_t value) {
    return (hash ^ value) * kHashPrime;
}

bool IsHigh(unsigned char byte) {
    return byte >= kFirstHighByte;
}

// Where the stretch that begins at `at` ends, and whether it holds a high byte.
fmx::uint32 StretchEnd(const unsigned char* bytes, fmx::uint32 count, fmx::uint32 at,
                       bool& holdsHigh) {
    holdsHigh = false;
    while (at < count && !SBEndsStretch(bytes[at])) {
        holdsHigh = holdsHigh || IsHigh(bytes[at]);
        ++at;
    }
    return at;
}

// Calls each(start, end) for every stretch that holds a high byte, in order.
template <typename Each>
void ForEachStretch(const unsigned char* bytes, fmx::uint32 count, Each&& each) {
    for (fmx::uint32 at = 0; at < count;) {
        if (SBEndsStretch(bytes[at])) {
            ++at;
            continue;
        }
        bool holdsHigh = false;
        const fmx::uint32 end = StretchEnd(bytes, count, at, holdsHigh);
        if (holdsHigh) {
            each(at, end);
        }
        at = end;
    }
}

std::uint32_t HashOfBytes(const unsigned char* bytes, fmx::uint32 start, fmx::uint32 end) {
    std::uint32_t hash = kHashBasis;
    for (fmx::uint32 at = start; at < end; ++at) {
        hash = Mixed(hash, bytes[at]);
    }
    return hash;
}

bool SameBytes(const unsigned char* bytes, const SBStretch& one, fmx::uint32 start,
               fmx::uint32 end) {
    return one.end - one.start == end - start &&
           std::memcmp(bytes + one.start, bytes + start, end - start) == 0;
}

// The table that finds the first stretch of the same bytes: open addressing, a slot holding the
// index of a different stretch's first occurrence plus one, 0 when empty.
struct FirstsTable {
    std::unique_ptr<fmx::uint32[]> slots;
    fmx::uint32 mask = 0;
};

bool MakeFirstsTable(fmx::uint32 stretches, FirstsTable& table) {
    fmx::uint32 size = 1;
    while (size < 2 * stretches) {
        size *= 2;
    }
    table.slots.reset(new (std::nothrow) fmx::uint32[size]());
    table.mask = size - 1;
    return table.slots != nullptr;
}

// Notes the stretch from start to end as the next one, with the first of its bytes.
void NoteStretch(const unsigned char* bytes, fmx::uint32 start, fmx::uint32 end, FirstsTable& table,
                 SBStretches& stretches) {
    fmx::uint32 slot = HashOfBytes(bytes, start, end) & table.mask;
    while (table.slots[slot] != 0) {
        const fmx::uint32 distinct = table.slots[slot] - 1;
        if (SameBytes(bytes, stretches.stretches[stretches.firsts[distinct]], start, end)) {
            stretches.stretches[stretches.count++] = {start, end, distinct};
            ++stretches.occurrences[distinct];
            return;
        }
        slot = (slot + 1) & table.mask;
    }
    const fmx::uint32 distinct = stretches.firstCount++;
    table.slots[slot] = distinct + 1;
    stretches.firsts[distinct] = stretches.count;
    stretches.occurrences[distinct] = 1;
    stretches.stretches[stretches.count++] = {start, end, distinct};
}

// The cost of the bytes' ASCII outside the stretches, which a reading scored whole also pays.
bool CostOutside(const unsigned char* bytes, fmx::uint32 count, const SBStretches& stretches,
                 SBStretchScoring& scoring) {
    if (scoring.knowsOutside) {
        return true;
    }
    std::unique_ptr<fmx::unichar16[]> units(new (std::nothrow)
                                                fmx::unichar16[std::max<fmx::uint32>(count, 1)]);
    if (!units) {
        return false;
    }
    fmx::uint32 length = 0;
    fmx::uint32 next = 0;
    for (fmx::uint32 at = 0; at <= stretches.count; ++at) {
        const fmx::uint32 until = at < stretches.count ? stretches.stretches[at].start : count;
        for (; next < until; ++next) {
            units[length++] = bytes[next];
        }
        next = at < stretches.count ? stretches.stretches[at].end : count;
    }
    scoring.outside = SBTextCost(units.get(), length);
    scoring.knowsOutside = true;
    return true;
}

// Walks the reading beside the bytes: where the bytes hold ASCII outside the stretches the
// reading must hold the same units, a stretch's bytes facing a run of units without a stretch's
// end. Notes, for each stretch, where its units lie (starts[i], ends[i] for stretch i, in the
// room given). False where the reading does not line up so.
bool LinesUp(const unsigned char* bytes, fmx::uint32 count, const SBStretches& stretches,
             const fmx::unichar16* units, fmx::uint32 unitCount, fmx::uint32* starts,
             fmx::uint32* ends) {
    fmx::uint32 unit = 0;
    fmx::uint32 next = 0;
    for (fmx::uint32 at = 0; at <= stretches.count; ++at) {
        const fmx::uint32 until = at < stretches.count ? stretches.stretches[at].start : count;
        for (; next < until; ++next, ++unit) {
            if (unit >= unitCount || units[unit] != bytes[next]) {
                return false;
            }
        }
        if (at == stretches.count) {
            break;
        }
        starts[at] = unit;
        while (unit < unitCount && !SBEndsStretch(units[unit])) {
            ++unit;
        }
        ends[at] = unit;
        next = stretches.stretches[at].end;
    }
    return unit == unitCount;
}

} // namespace

bool SBFindStretches(const unsigned char* bytes, fmx::uint32 count, SBStretches& stretches) {
    fmx::uint32 found = 0;
    stretches.longest = 0;
    ForEachStretch(bytes, count, [&](fmx::uint32 start, fmx::uint32 end) {
        ++found;
        stretches.longest = std::max(stretches.longest, end - start);
    });
    const fmx::uint32 room = std::max<fmx::uint32>(found, 1);
    stretches.stretches.reset(new (std::nothrow) SBStretch[room]);
    stretches.firsts.reset(new (std::nothrow) fmx::uint32[room]);
    stretches.occurrences.reset(new (std::nothrow) fmx::uint32[room]);
    FirstsTable table;
    if (!stretches.stretches || !stretches.firsts || !stretches.occurrences ||
        !MakeFirstsTable(room, table)) {
        return false;
    }
    stretches.count = 0;
    stretches.firstCount = 0;
    ForEachStretch(bytes, count, [&](fmx::uint32 start, fmx::uint32 end) {
        NoteStretch(bytes, start, end, table, stretches);
    });
    return true;
}

bool SBPrepareStretchScoring(const SBStretches& stretches, SBStretchScoring& scoring) {
    const fmx::uint32 room = std::max<fmx::uint32>(stretches.count, 1);
    scoring.costs.reset(new (std::nothrow) SBCost[std::max<fmx::uint32>(stretches.firstCount, 1)]);
    scoring.starts.reset(new (std::nothrow) fmx::uint32[room]);
    scoring.ends.reset(new (std::nothrow) fmx::uint32[room]);
    return scoring.costs && scoring.starts && scoring.ends;
}

bool SBCostOfReading(const unsigned char* bytes, fmx::uint32 count, const SBStretches& stretches,
                     const fmx::unichar16* units, fmx::uint32 unitCount, SBCost limit,
                     SBStretchScoring& scoring, SBCost& cost) {
    fmx::uint32* const starts = scoring.starts.get();
    fmx::uint32* const ends = scoring.ends.get();
    if (!LinesUp(bytes, count, stretches, units, unitCount, starts, ends)) {
        if (!CostOutside(bytes, count, stretches, scoring)) {
            return false;
        }
        cost = SBTextCost(units, unitCount) - scoring.outside;
        return true;
    }
    std::fill(scoring.costs.get(), scoring.costs.get() + stretches.firstCount, kUnknownCost);
    cost = 0;
    for (fmx::uint32 at = 0; at < stretches.count && cost <= limit; ++at) {
        const fmx::uint32 distinct = stretches.stretches[at].distinct;
        const fmx::uint32 first = stretches.firsts[distinct];
        const fmx::uint32 length = ends[at] - starts[at];
        SBCost& known = scoring.costs[distinct];
        const bool likeFirst =
            known != kUnknownCost && length == ends[first] - starts[first] &&
            std::equal(units + starts[at], units + ends[at], units + starts[first]);
        if (likeFirst) {
            cost += known;
            continue;
        }
        const SBCost each = SBTextCost(units + starts[at], length);
        if (known == kUnknownCost) {
            known = each;
        }
        cost += each;
    }
    return true;
}

namespace {

fmx::unichar16 UnitOf(unsigned char byte, const SBByteReading& reading) {
    return IsHigh(byte) ? reading.high[byte - kFirstHighByte] : byte;
}

// A reading of a stretch is told apart from another by its high bytes alone.
std::uint32_t HashOfReading(const unsigned char* bytes, const SBStretch& stretch,
                            const SBByteReading& reading) {
    std::uint32_t hash = kHashBasis;
    for (fmx::uint32 at = stretch.start; at < stretch.end; ++at) {
        if (IsHigh(bytes[at])) {
            hash = Mixed(hash, reading.high[bytes[at] - kFirstHighByte]);
        }
    }
    return hash;
}

bool ReadAlike(const unsigned char* bytes, const SBStretch& stretch, const SBByteReading& one,
               const SBByteReading& other) {
    for (fmx::uint32 at = stretch.start; at < stretch.end; ++at) {
        if (UnitOf(bytes[at], one) != UnitOf(bytes[at], other)) {
            return false;
        }
    }
    return true;
}

SBCost CostOfStretch(const unsigned char* bytes, const SBStretch& stretch,
                     const SBByteReading& reading, fmx::unichar16* units) {
    const fmx::uint32 length = stretch.end - stretch.start;
    for (fmx::uint32 at = 0; at < length; ++at) {
        units[at] = UnitOf(bytes[stretch.start + at], reading);
    }
    return SBTextCost(units, length);
}

} // namespace

namespace {

// Room for scoring the byte readings: a stretch's units; by set the hash and the cost of its
// reading of the stretch at hand and whether its cost is still sought; and, when only the least
// is sought, the set scored whole first and its cost of each different stretch.
struct ByteReadingScratch {
    std::unique_ptr<fmx::unichar16[]> units;
    std::uint32_t hashes[kSBSingleByteSetCount];
    SBCost each[kSBSingleByteSetCount];
    bool sought[kSBSingleByteSetCount];
    int first = -1;
    std::unique_ptr<SBCost[]> firstCosts;

    bool Prepare(const SBStretches& stretches, bool leastOnly) {
        units.reset(new (std::nothrow) fmx::unichar16[std::max<fmx::uint32>(stretches.longest, 1)]);
        if (leastOnly) {
            firstCosts.reset(new (std::nothrow)
                                 SBCost[std::max<fmx::uint32>(stretches.firstCount, 1)]);
        }
        return units && (!leastOnly || firstCosts);
    }
};

// The cost of a set's reading of the stretch when an earlier set still sought, or the set scored
// whole first, reads it alike; -1 when none does.
SBCost CostOfAlike(const unsigned char* bytes, const SBStretch& stretch, fmx::uint32 distinct,
                   const SBByteReading* readings, int set, const ByteReadingScratch& scratch) {
    for (int alike = 0; alike < set; ++alike) {
        if (scratch.sought[alike] && scratch.hashes[alike] == scratch.hashes[set] &&
            ReadAlike(bytes, stretch, readings[alike], readings[set])) {
            return scratch.each[alike];
        }
    }
    const int first = scratch.first;
    if (first >= 0 && ReadAlike(bytes, stretch, readings[first], readings[set])) {
        return scratch.firstCosts[distinct];
    }
    return -1;
}

// The costs of the readings over one different stretch, added to their costs: each scored once
// for all the sets still sought that read it alike.
void AddCostsOfStretch(const unsigned char* bytes, const SBStretches& stretches,
                       fmx::uint32 distinct, const SBByteReading* readings, int sets,
                       ByteReadingScratch& scratch, SBCost* costs) {
    const SBStretch& stretch = stretches.stretches[stretches.firsts[distinct]];
    for (int set = 0; set < sets; ++set) {
        if (!scratch.sought[set]) {
            continue;
        }
        scratch.hashes[set] = HashOfReading(bytes, stretch, readings[set]);
        const SBCost alike = CostOfAlike(bytes, stretch, distinct, readings, set, scratch);
        scratch.each[set] =
            alike >= 0 ? alike : CostOfStretch(bytes, stretch, readings[set], scratch.units.get());
        costs[set] += scratch.each[set] * stretches.occurrences[distinct];
    }
}

// Scores the set's reading whole, beyond the first different stretch, which it has scored, and
// keeps its cost of each different stretch; it is no longer sought with the others.
void ScoreWholeFirst(const unsigned char* bytes, const SBStretches& stretches,
                     const SBByteReading* readings, int set, ByteReadingScratch& scratch,
                     SBCost& cost) {
    scratch.firstCosts[0] = scratch.each[set];
    for (fmx::uint32 distinct = 1; distinct < stretches.firstCount; ++distinct) {
        const SBStretch& stretch = stretches.stretches[stretches.firsts[distinct]];
        scratch.firstCosts[distinct] =
            CostOfStretch(bytes, stretch, readings[set], scratch.units.get());
        cost += scratch.firstCosts[distinct] * stretches.occurrences[distinct];
    }
    scratch.first = set;
    scratch.sought[set] = false;
}

} // namespace

bool SBCostsOfByteReadings(const unsigned char* bytes, const SBStretches& stretches,
                           const SBByteReading* readings, int sets, bool leastOnly, SBCost least,
                           SBCost* costs) {
    std::fill(costs, costs + sets, 0);
    ByteReadingScratch scratch;
    if (!scratch.Prepare(stretches, leastOnly)) {
        return false;
    }
    std::fill(scratch.sought, scratch.sought + sets, true);
    for (fmx::uint32 distinct = 0; distinct < stretches.firstCount; ++distinct) {
        AddCostsOfStretch(bytes, stretches, distinct, readings, sets, scratch, costs);
        if (!leastOnly) {
            continue;
        }
        if (distinct == 0 && sets > 0) {
            const int first = static_cast<int>(std::min_element(costs, costs + sets) - costs);
            ScoreWholeFirst(bytes, stretches, readings, first, scratch, costs[first]);
            least = std::min(least, costs[first]);
        }
        for (int set = 0; set < sets; ++set) {
            scratch.sought[set] = scratch.sought[set] && costs[set] <= least;
        }
    }
    return true;
}

namespace {

bool HoldsARefusal(const fmx::unichar16* units, fmx::uint32 count) {
    SBRefusalProfile profile;
    SBProfileRefusals(units, count, profile);
    return profile.mixedWords + profile.strangers + profile.privateUse + profile.strayMarks > 0;
}

} // namespace

bool SBRefusedByteReadings(const unsigned char* bytes, const SBStretches& stretches,
                           const SBByteReading* readings, int sets, bool* refused) {
    std::fill(refused, refused + sets, false);
    std::unique_ptr<fmx::unichar16[]> units(
        new (std::nothrow) fmx::unichar16[std::max<fmx::uint32>(stretches.longest, 1)]);
    if (!units) {
        return false;
    }
    for (fmx::uint32 distinct = 0; distinct < stretches.firstCount; ++distinct) {
        const SBStretch& stretch = stretches.stretches[stretches.firsts[distinct]];
        const fmx::uint32 length = stretch.end - stretch.start;
        for (int set = 0; set < sets; ++set) {
            if (refused[set]) {
                continue;
            }
            for (fmx::uint32 at = 0; at < length; ++at) {
                units[at] = UnitOf(bytes[stretch.start + at], readings[set]);
            }
            refused[set] = HoldsARefusal(units.get(), length);
        }
    }
    return true;
}

bool SBRefusedReading(const unsigned char* bytes, fmx::uint32 count, const SBStretches& stretches,
                      const fmx::unichar16* units, fmx::uint32 unitCount,
                      SBStretchScoring& scoring) {
    const fmx::uint32* const starts = scoring.starts.get();
    const fmx::uint32* const ends = scoring.ends.get();
    if (!LinesUp(bytes, count, stretches, units, unitCount, scoring.starts.get(),
                 scoring.ends.get())) {
        return HoldsARefusal(units, unitCount);
    }
    for (fmx::uint32 at = 0; at < stretches.count; ++at) {
        const fmx::uint32 first = stretches.firsts[stretches.stretches[at].distinct];
        const bool likeFirst =
            at != first && ends[at] - starts[at] == ends[first] - starts[first] &&
            std::equal(units + starts[at], units + ends[at], units + starts[first]);
        if (!likeFirst && HoldsARefusal(units + starts[at], ends[at] - starts[at])) {
            return true;
        }
    }
    return false;
}
