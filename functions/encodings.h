// The encoding names that users may give and their lookup to the host's encoding numbers. The
// position of a name in gEncTable is the number under which the host converts in that encoding.
#ifndef TGLOT_FUNCTIONS_ENCODINGS_H
#define TGLOT_FUNCTIONS_ENCODINGS_H

#include "../shell/host/fmx.h"

// The 37 accepted names, lower-case ASCII, indexed by encoding number: 0 "default" (the host's
// own encoding) to 36 "iso-8859-15".
extern const char* const gEncTable[];
extern const fmx::int16 gEncTableSize;

// The number of encodings that the host numbers, gEncTableSize as a constant for array bounds.
constexpr fmx::int16 kSBEncodingCount = 37;

// Encoding numbers that the functions name directly.
enum SBEncoding : fmx::int16 {
    kSBEncodingDefault = 0,
    kSBEncodingUtf8 = 1,
    kSBEncodingWindows1252 = 3,
    kSBEncodingMacRoman = 4
};

// The encoding number of name, found regardless of letter case and of blanks around it; 0 for a
// name shorter than two code units after that; kSBErrEncodingNotFound (-32764) otherwise. The
// name itself is left unchanged.
fmx::int16 SBFindEnc(const fmx::Text& name);

#endif // TGLOT_FUNCTIONS_ENCODINGS_H
