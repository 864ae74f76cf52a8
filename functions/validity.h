// The byte-sequence validity test that TGlot_Transcode and TGlot_FromBytes run before they have
// the host read bytes in an encoding, which encodings it examines, and the platform's decoder
// step inside it.
#ifndef TGLOT_FUNCTIONS_VALIDITY_H
#define TGLOT_FUNCTIONS_VALIDITY_H

#include "../shell/host/fmx.h"

// The answers of the validity test: are_data_valid's 1 and 0, and, from SBAssignValidBytes and
// the decoder step only, that memory ran out before the bytes could be judged.
enum SBValidity : int { kSBBytesNotValid = 0, kSBBytesValid = 1, kSBValidityNoMemory = -1 };

// Whether the validity test examines the bytes of the encoding: utf8 (1) and the Japanese,
// Korean and Chinese multi-byte encodings (6 to 14). The one place that says which are tested.
bool SBIsTestedEncoding(int encoding);

// 1 when the count bytes may be read as text in the encoding (0 to 36), 0 when they may not.
// Only utf8 (1) and the Japanese, Korean and Chinese multi-byte encodings (6 to 14) are tested;
// the bytes of every other encoding are valid. The bytes are only read. When memory runs out,
// in the decoder step too, the standard out-of-memory exception is raised.
int are_data_valid(const char* bytes, int count, int encoding);

// The same test, and the read: text becomes the count bytes read in the encoding, which the test
// of a tested encoding reads anyway for its round trip, so that a caller that reads the bytes
// once they are found valid reads them only once. 1 or 0 as are_data_valid, or
// kSBValidityNoMemory when the decoder step ran out of memory; after a 0 the text holds the bytes
// read, or is unchanged when the decoder step refused them or ran out of memory.
int SBAssignValidBytes(fmx::Text& text, const char* bytes, int count, int encoding);

// The round trip alone, in any encoding: text becomes the count bytes read in the encoding, and
// the answer is 1 when the host writes it back as exactly those bytes, 0 when it does not. For a
// caller that must know whether bytes are valid in an encoding that the test does not examine,
// the host's own (0) above all, whose character set only the host knows. No decoder step.
int SBAssignBytesThatComeBack(fmx::Text& text, const char* bytes, int count, int encoding);

// The error result for an answer of SBAssignValidBytes other than 1: kSBErrNoBuffer when memory
// ran out, kSBErrParameter for bytes not valid.
fmx::int16 SBInvalidBytesError(int validity);

// The platform's decoder step for a tested encoding: 1 when the platform's strict decoder reads
// the bytes, 0 when it refuses them, kSBValidityNoMemory when it could not get the memory to
// decode them. The Mac OS X build asks Core Foundation
// (platform/mac/decoder.cpp); a build without a decoder step answers 1 for every sequence.
int are_data_decodable(const char* bytes, int count, int encoding);

#endif // TGLOT_FUNCTIONS_VALIDITY_H
