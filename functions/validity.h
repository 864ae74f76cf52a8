// The byte-sequence validity test that TGlot_Transcode and TGlot_FromBytes run before they have
// the host read bytes in an encoding, which encodings it examines, and the platform's decoder
// step inside it.
#ifndef TGLOT_FUNCTIONS_VALIDITY_H
#define TGLOT_FUNCTIONS_VALIDITY_H

#include "../shell/host/fmx.h"

// Whether the validity test examines the bytes of the encoding: utf8 (1) and the Japanese,
// Korean and Chinese multi-byte encodings (6 to 14). The one place that says which are tested.
bool SBIsTestedEncoding(int encoding);

// 1 when the count bytes may be read as text in the encoding (0 to 36), 0 when they may not.
// Only utf8 (1) and the Japanese, Korean and Chinese multi-byte encodings (6 to 14) are tested;
// the bytes of every other encoding are valid. The bytes are only read.
int are_data_valid(const char* bytes, int count, int encoding);

// The same test, and the read: text becomes the count bytes read in the encoding, which the test
// of a tested encoding reads anyway for its round trip, so that a caller that reads the bytes
// once they are found valid reads them only once. 1 or 0 as are_data_valid; after a 0 the text
// holds the bytes read, or is unchanged when the decoder step refused them.
int SBAssignValidBytes(fmx::Text& text, const char* bytes, int count, int encoding);

// The platform's decoder step for a tested encoding: 1 when the platform's strict decoder reads
// the bytes, 0 when it refuses them. The Mac OS X build asks Core Foundation
// (platform/mac/decoder.cpp); a build without a decoder step answers 1 for every sequence.
int are_data_decodable(const char* bytes, int count, int encoding);

#endif // TGLOT_FUNCTIONS_VALIDITY_H
