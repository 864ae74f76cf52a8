// Lists of encoding names that a user gives as one text, one name a line: the candidates of
// TGlot_Repair and TGlot_Detect. Each line is matched as SBFindEnc matches a name; the lines end
// at carriage returns (U+000D, as the host separates the values of a list), and at line feeds
// and CR LF too, since no name holds either.
#ifndef TGLOT_FUNCTIONS_ENCODING_LISTS_H
#define TGLOT_FUNCTIONS_ENCODING_LISTS_H

#include "encodings.h"

#include "../shell/host/fmx.h"

// The encodings of a list, each once, in the order of their first lines.
struct SBEncodingList {
    fmx::int16 encodings[kSBEncodingCount];
    fmx::int16 count;
};

// Adds the encoding to the list unless it holds it already.
void SBAddToEncodingList(SBEncodingList& list, fmx::int16 encoding);

// Adds the encodings that the lines of `text` name, in their order, to the list: a line that is
// empty or holds nothing but blanks is skipped; a one-character line selects "default", as in
// SBFindEnc; an encoding named twice is added once, at its first line. kSBErrEncodingNotFound at
// the first line that names no encoding (the list then holds the lines before it), kSBNoError
// otherwise. An empty text, or one of blanks and line ends only, adds nothing.
fmx::int16 SBReadEncodingList(const fmx::Text& text, SBEncodingList& list);

#endif // TGLOT_FUNCTIONS_ENCODING_LISTS_H
