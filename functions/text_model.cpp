// A first, coarse model: a cost for each character by its kind, and for what real words never
// hold (a word of two scripts, a mark after no letter). It stands in until the model generated
// from word lists replaces it, so that the functions built on SBTextCost can be built and tested.
#include "text_model.h"

#include "plausibility_tables.h"

#include <algorithm>

namespace {

constexpr SBCost kLetterCost = 4 * 16;
constexpr SBCost kAsciiCost = 2 * 16;
constexpr SBCost kSymbolCost = 10 * 16;
constexpr SBCost kStrangerCost = 30 * 16;
constexpr SBCost kBreakCost = 20 * 16;

struct Kind {
    unsigned char kind;
    unsigned char script;
};

Kind KindOf(fmx::uint32 codePoint) {
    if (codePoint < kSBLowCharacterCount) {
        return {kSBLowCharacters[codePoint].kind, kSBLowCharacters[codePoint].script};
    }
    const SBCharacterRange* const end = kSBCharacterRanges + kSBCharacterRangeCount;
    const SBCharacterRange* range = std::upper_bound(
        kSBCharacterRanges, end, codePoint,
        [](fmx::uint32 point, const SBCharacterRange& each) { return point < each.first; });
    --range;
    return {range->kind, range->script};
}

bool IsLetter(const Kind& kind) {
    return kind.kind == kSBKindUpper || kind.kind == kSBKindLetter;
}

} // namespace

SBCost SBTextCost(const fmx::unichar16* units, fmx::uint32 count) {
    SBCost cost = 0;
    Kind previous{kSBKindOther, 0};
    unsigned char wordScript = 0;
    for (fmx::uint32 at = 0; at < count;) {
        fmx::uint32 codePoint = units[at++];
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && at < count && units[at] >= 0xDC00 &&
            units[at] <= 0xDFFF) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[at++] - 0xDC00);
        }
        const Kind kind = KindOf(codePoint);
        if (IsLetter(kind)) {
            cost += kLetterCost;
            if (wordScript != 0 && kind.script != 0 && kind.script != wordScript) {
                cost += kBreakCost;
            }
            wordScript = kind.script != 0 ? kind.script : wordScript;
        } else if (kind.kind == kSBKindMark) {
            cost += IsLetter(previous) || previous.kind == kSBKindMark ? kLetterCost : kBreakCost;
        } else {
            wordScript = 0;
            if (codePoint < 0x80 && (kind.kind != kSBKindControl || codePoint == 9 ||
                                     codePoint == 10 || codePoint == 13)) {
                cost += kAsciiCost;
            } else if (kind.kind == kSBKindOther) {
                cost += kSymbolCost;
            } else {
                cost += kStrangerCost;
            }
        }
        previous = kind;
    }
    return cost;
}
