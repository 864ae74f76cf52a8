// The change between two readings of a text, stretch by stretch. The costs of text_model.cpp and
// the counts of plausibility.cpp add up over the stretches between ASCII blanks, punctuation and
// symbols (none of their rules looks past such a character: it ends every word, run and glue of
// signs, and costs the same wherever it stands), so the stretches that are the same in both
// readings change nothing and are not scored. Contract for odd input: two empty texts change
// nothing; texts whose ASCII blanks, punctuation and symbols differ are scored whole.
#include "cost_changes.h"

#include <cstring>

namespace {

// The longest stretch that is kept for the call, and how many are.
constexpr fmx::uint32 kLongestKept = 64;
constexpr std::size_t kMostKept = 16384;

constexpr char16_t kFirstHighUnit = 0x80;

struct StretchEnds {
    bool ends[kFirstHighUnit];
};

constexpr StretchEnds MakeStretchEnds() {
    StretchEnds table{};
    for (char16_t unit = 0; unit < kFirstHighUnit; ++unit) {
        table.ends[unit] = SBEndsStretch(unit);
    }
    return table;
}

constexpr StretchEnds kStretchEnds = MakeStretchEnds();

bool IsStretchEnd(char16_t unit) {
    return unit < kFirstHighUnit && kStretchEnds.ends[unit];
}

std::size_t StretchEnd(const std::u16string& text, std::size_t at) {
    while (at < text.size() && !IsStretchEnd(text[at])) {
        ++at;
    }
    return at;
}

void Add(SBRefusalProfile& total, const SBRefusalProfile& each) {
    total.mixedWords += each.mixedWords;
    total.strangers += each.strangers;
    total.privateUse += each.privateUse;
    total.strayMarks += each.strayMarks;
}

const fmx::unichar16* Units(const std::u16string& text, std::size_t at) {
    return reinterpret_cast<const fmx::unichar16*>(text.data()) + at;
}

void ScoreWhole(const std::u16string& before, const std::u16string& after, SBChange& change) {
    change.cost = SBTextCost(Units(after, 0), static_cast<fmx::uint32>(after.size())) -
                  SBTextCost(Units(before, 0), static_cast<fmx::uint32>(before.size()));
    SBProfileRefusals(Units(before, 0), static_cast<fmx::uint32>(before.size()), change.before);
    SBProfileRefusals(Units(after, 0), static_cast<fmx::uint32>(after.size()), change.after);
}

} // namespace

const SBStretchCosts::Scored& SBStretchCosts::Of(const fmx::unichar16* units, fmx::uint32 count) {
    const std::u16string_view key(reinterpret_cast<const char16_t*>(units), count);
    const bool keep = count <= kLongestKept;
    if (keep) {
        const auto found = kept_.find(key);
        if (found != kept_.end()) {
            return found->second;
        }
    }
    Scored scored;
    scored.cost = SBTextCost(units, count);
    SBProfileRefusals(units, count, scored.profile);
    if (keep && kept_.size() < kMostKept) {
        units_.emplace_back(key);
        return kept_.emplace(units_.back(), scored).first->second;
    }
    last_ = scored;
    return last_;
}

void SBChangeBetween(const std::u16string& before, const std::u16string& after,
                     SBStretchCosts& costs, SBChange& change) {
    change = SBChange{};
    std::size_t one = 0;
    std::size_t other = 0;
    while (one < before.size() || other < after.size()) {
        const std::size_t oneEnd = StretchEnd(before, one);
        const std::size_t otherEnd = StretchEnd(after, other);
        const std::size_t oneLength = oneEnd - one;
        const std::size_t otherLength = otherEnd - other;
        const bool same =
            oneLength == otherLength &&
            std::memcmp(Units(before, one), Units(after, other), oneLength * sizeof(char16_t)) == 0;
        if (!same) {
            const SBStretchCosts::Scored was =
                costs.Of(Units(before, one), static_cast<fmx::uint32>(oneLength));
            const SBStretchCosts::Scored is =
                costs.Of(Units(after, other), static_cast<fmx::uint32>(otherLength));
            change.cost += is.cost - was.cost;
            Add(change.before, was.profile);
            Add(change.after, is.profile);
        }
        const bool oneEnds = oneEnd == before.size();
        const bool otherEnds = otherEnd == after.size();
        if (oneEnds || otherEnds) {
            if (oneEnds != otherEnds) {
                ScoreWhole(before, after, change);
            }
            return;
        }
        if (before[oneEnd] != after[otherEnd]) {
            ScoreWhole(before, after, change);
            return;
        }
        one = oneEnd + 1;
        other = otherEnd + 1;
    }
}
