// The model of real text that TGlot_Repair and TGlot_Detect judge plausibility by: how likely a
// span of text is as something people write, from what real words of each script and language
// family hold. One source of truth for both functions.
#ifndef TGLOT_FUNCTIONS_TEXT_MODEL_H
#define TGLOT_FUNCTIONS_TEXT_MODEL_H

#include "../shell/host/fmx.h"

#include <cstdint>

// How unlikely a text is as real text, in units of 1/16 bit: lower is more plausible. Costs of
// texts add up: the cost of two texts side by side is about the sum of their costs.
using SBCost = std::int64_t;

// Whether the unit ends a stretch of the model's costs, between which the costs of a text add up:
// an ASCII blank, tab, carriage return, line feed, or a printable ASCII character that is no
// letter or digit.
constexpr bool SBEndsStretch(fmx::uint32 unit) {
    const bool blank = unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n';
    const bool printable = unit > ' ' && unit < 0x7F;
    const bool alphanumeric = (unit >= '0' && unit <= '9') || (unit >= 'A' && unit <= 'Z') ||
                              (unit >= 'a' && unit <= 'z');
    return blank || (printable && !alphanumeric);
}

// The cost of the `count` units at `units`; 0 for an empty span. Linear in count; nothing is
// read beyond count units; a lone surrogate is a character of its own that real text never holds.
SBCost SBTextCost(const fmx::unichar16* units, fmx::uint32 count);

#endif // TGLOT_FUNCTIONS_TEXT_MODEL_H
