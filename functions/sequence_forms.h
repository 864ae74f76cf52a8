// The forms of the byte sequences of the ten checked encodings: which bytes stand alone, which
// lead a sequence and which may follow a lead, as each encoding's published definition has them.
// A test on the bytes alone, with no host call, that rules an encoding out before its validity
// test is asked: bytes that are not made of such sequences are not valid in it; and the evidence
// that bytes made of them give for the encoding, how seldom random bytes would be.
#ifndef TGLOT_FUNCTIONS_SEQUENCE_FORMS_H
#define TGLOT_FUNCTIONS_SEQUENCE_FORMS_H

#include "../shell/host/fmx.h"
#include "text_model.h"

// Whether the count bytes are made of whole sequences of the encoding's forms: in utf8 the
// well-formed sequences of UTF-8 (no overlong form, no surrogate, nothing beyond U+10FFFF); in
// the Japanese, Korean and Chinese encodings ASCII, the encoding's single bytes and its lead bytes
// each followed by trail bytes of its range. The forms are no narrower than any build's host
// reads, so that bytes valid in the encoding always pass, while bytes that pass may still hold a
// sequence that the encoding leaves unassigned: only the validity test tells. True for every
// encoding that the validity test does not examine, and for no bytes.
bool SBMayBeWellFormed(const unsigned char* bytes, fmx::uint32 count, fmx::int16 encoding);

// The evidence of the encoding's forms in bytes that are made of them, in the model's units
// (text_model.h): -log2 of the chance that the bytes would be made of them if every byte of 80 and
// above were drawn at random from 80-FF, the others staying as they are. Bytes of UTF-8's
// sequences are seldom so by chance (a lone high byte never, a pair about once in nine); pairs of
// two bytes of A1-FE, as EUC-KR's are, about every other time. 0 for an encoding whose bytes
// stand alone (a single-byte set, "default"), for bytes of ASCII alone, and for bytes that are
// not made of the forms.
SBCost SBFormsEvidence(const unsigned char* bytes, fmx::uint32 count, fmx::int16 encoding);

#endif // TGLOT_FUNCTIONS_SEQUENCE_FORMS_H
