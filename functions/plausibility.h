// What TGlot_Repair refuses of an outcome whatever the model of real text makes of it, and what
// a text must be for a single mis-read sequence to be evidence against it: judgements on the
// characters alone, beside the model's cost (text_model.h).
#ifndef TGLOT_FUNCTIONS_PLAUSIBILITY_H
#define TGLOT_FUNCTIONS_PLAUSIBILITY_H

#include "../shell/host/fmx.h"

// What real text never holds, counted over a span of code units.
struct SBRefusalProfile {
    // Words that hold letters of two scripts (Han, Kana or Hangul glued to the letters of an
    // alphabet other than Latin, and a digit of one script among letters of another, count so).
    fmx::uint32 mixedWords;
    // C1 controls, unassigned code points, noncharacters, lone surrogates, odd format characters.
    fmx::uint32 strangers;
    // Private-use code points.
    fmx::uint32 privateUse;
    // Combining marks after no letter, or written with a letter of a script they are not of.
    fmx::uint32 strayMarks;
};

// The profile of the `count` units at `units`; all zero for an empty span. Linear in count.
void SBProfileRefusals(const fmx::unichar16* units, fmx::uint32 count, SBRefusalProfile& profile);

// Whether an outcome is refused against the text it came from: it holds a word of two scripts
// (unless the text held as many or more), or more strangers, private-use code points or stray
// marks than the text.
bool SBIsRefusedOutcome(const SBRefusalProfile& input, const SBRefusalProfile& outcome);

// Whether the units are a short word of one script: one to kSBShortWordLetters letters (marks
// after them allowed) of one script and nothing else, all small, all capitals or capitalized. No
// single decoded sequence is evidence enough against such a word: letters alone, the model knows
// too little of them to tell a word from a mis-read.
bool SBIsShortWordOfOneScript(const fmx::unichar16* units, fmx::uint32 count);
constexpr fmx::uint32 kSBShortWordLetters = 3;

#endif // TGLOT_FUNCTIONS_PLAUSIBILITY_H
