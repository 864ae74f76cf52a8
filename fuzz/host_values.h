// Parameters for the host's calls drawn from the fuzzer's input: texts of any code units (lone
// surrogates included) or of bytes read in a chosen encoding, encoding names of the host's table
// in any case with blanks or junk, numbers in their plain decimal form, and the locales that
// values carry.
#ifndef TGLOT_FUZZ_HOST_VALUES_H
#define TGLOT_FUZZ_HOST_VALUES_H

#include "fuzz_input.h"

#include "hostsim/fmwrapper/hostsim.h"

#include <string>

namespace tglot_fuzz {

std::string DrawLocale(FuzzInput& input);

// An ASCII letter in the other case; any other unit unchanged.
char16_t OtherCase(char16_t unit);

// A number in the host's canonical decimal form (no leading zeros, no trailing fraction
// zeros, no "-0"), so that its text is exactly what a function reads.
std::string DrawDecimal(FuzzInput& input);

// A name of the host's table, its ASCII letters in either case, with blanks before and after
// it and, now and then, one unit of junk inside.
std::u16string DrawEncodingName(FuzzInput& input);

// The units of a text: read as they are, or made by the host from bytes read in an encoding.
std::u16string DrawText(FuzzInput& input);

// Any parameter: a text, an encoding name, or a number; each with a locale.
hostsim::Value DrawValue(FuzzInput& input);

// Sets the host's default encoding to one drawn from the input; 0 leaves the host's own. Gives
// the encoding drawn.
int DrawDefaultEncoding(FuzzInput& input);

} // namespace tglot_fuzz

#endif // TGLOT_FUZZ_HOST_VALUES_H
