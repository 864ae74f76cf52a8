// What a step from a text to another reading of it changes: the model's cost and the counts of
// what the refusals look at, over the stretches that differ alone. Both texts are cut at their
// ASCII blanks, punctuation and symbols, which every single-byte reading keeps in
// place and the model's costs do not look across (text_model.h), and the stretches between are
// compared one by one; where the texts do not line up so (a multi-byte reading can make ASCII of
// a trail byte), they are compared whole. Stretches seen before in the call are not scored again.
#ifndef TGLOT_FUNCTIONS_COST_CHANGES_H
#define TGLOT_FUNCTIONS_COST_CHANGES_H

#include "plausibility.h"
#include "text_model.h"

#include "../shell/host/fmx.h"

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

// The costs and refusal counts of the stretches one call has scored, by their units.
class SBStretchCosts {
public:
    struct Scored {
        SBCost cost;
        SBRefusalProfile profile;
    };

    // The cost and profile of the units; kept when the stretch is short, for a repeated one.
    const Scored& Of(const fmx::unichar16* units, fmx::uint32 count);

private:
    // The kept stretches' units, which the map's keys view; a deque keeps them in place.
    std::deque<std::u16string> units_;
    std::unordered_map<std::u16string_view, Scored> kept_;
    Scored last_{};
};

// The change from `before` to `after`: the cost of what differs in after less that of what it
// was in before, and the refusal counts of what differs on each side.
struct SBChange {
    SBCost cost = 0;
    SBRefusalProfile before{};
    SBRefusalProfile after{};
};

void SBChangeBetween(const std::u16string& before, const std::u16string& after,
                     SBStretchCosts& costs, SBChange& change);

#endif // TGLOT_FUNCTIONS_COST_CHANGES_H
