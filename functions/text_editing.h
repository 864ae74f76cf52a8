// Editing a host text in place, as the functions build their texts: appending, quoting,
// replacing and trimming, and the whole text's units read and assigned at once.
#ifndef TGLOT_FUNCTIONS_TEXT_EDITING_H
#define TGLOT_FUNCTIONS_TEXT_EDITING_H

#include "../shell/host/fmx.h"

#include <string>
#include <vector>

// A text's code units, read or assigned whole.
using SBUnits = std::vector<fmx::unichar16>;

// The code units of the whole text.
SBUnits SBReadUnits(const fmx::Text& text);

// The code units of the whole text, as a string of them.
std::u16string SBReadUnitString(const fmx::Text& text);

// Makes text exactly these units; a host text cannot be longer than 32 bits can count, and
// more raise std::bad_alloc.
void SBAssignUnits(fmx::Text& text, const SBUnits& units);

// Appends the zero-terminated ASCII bytes, read in encoding 0, to the end of text.
void SBAppend(fmx::Text& text, char const* bytes);

// Puts one quotation mark (U+0022) before and one after text; an empty text becomes two.
void SBAddQuotes(fmx::Text& text);

// Replaces every occurrence of search by replace in text, scanning from the front; the scan
// resumes behind each replacement, so a replacement that holds the search string is not searched
// again. Both strings are zero-terminated ASCII, read in encoding 0. An empty search string
// leaves text unchanged. Runs in time linear in the length of text.
void SBConvertFMText(fmx::Text& text, char const* search, char const* replace);

// Removes leading and trailing blanks (U+0020) only. Without a working buffer the text is left
// unchanged.
void SBTrim(fmx::Text& text);

// The units that SBTrim keeps of these: from `first` up to `end`, which leave out the blanks
// (U+0020) at both ends; first == end when every unit is a blank.
void SBTrimmedRange(const fmx::unichar16* units, fmx::uint32 size, fmx::uint32& first,
                    fmx::uint32& end);

#endif // TGLOT_FUNCTIONS_TEXT_EDITING_H
