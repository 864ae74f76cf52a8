// A small reference model of the plug-in's two encoding functions, built from the host's own
// conversions and its table of encoding names: what TGlot_Transcode answers for a set of
// parameters, and what TGlot_External hands over and gives back. Slow and plain on purpose; the
// fuzz targets hold the loaded plug-in to it.
#ifndef TGLOT_FUZZ_REFERENCE_H
#define TGLOT_FUZZ_REFERENCE_H

#include "hostsim/fmwrapper/hostsim.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tglot_fuzz {

// The error results the functions store in place of a text, as the calculation sees them.
constexpr int kResultWrongParameters = -50; // wrong count, or bytes not valid in the new encoding
constexpr int kResultUnknownEncoding = -32764;

// The encoding that the x-mac-roman text of External's handover is written and read in.
constexpr int kMacRoman = 4;

// The number that an encoding name selects: lowered by the host, stripped of blanks (U+0020)
// at both ends, 0 ("default") when fewer than two units are left, else its position in the
// host's table, or kResultUnknownEncoding.
int ReferenceLookup(const std::u16string& name);

// Whether bytes pass the validity test in the encoding: always, unless it is utf8 or one of the
// CJK encodings 6 to 14; then only when the platform's decoder step reads them (the Mac build's
// Core Foundation; no step in the Windows builds) and they come back unchanged from a round
// trip through a host text.
bool ReferenceValid(const std::string& bytes, int encoding);

// What TGlot_Transcode stores for these parameters.
hostsim::Value ReferenceTranscode(const std::vector<hostsim::Value>& parameters);

// TGlot_External: the encoding its third parameter selects (or kResultUnknownEncoding), the
// parameter as the called function receives it, and the result that an outcome of the call
// becomes.
std::u16string ReferenceHandover(const std::u16string& parameter, int encoding);
hostsim::Value ReferenceExternalResult(const hostsim::Value& outcome, int encoding,
                                       const std::string& locale);

// The number result that stands for an error.
hostsim::Value ErrorResult(int code);

} // namespace tglot_fuzz

#endif // TGLOT_FUZZ_REFERENCE_H
