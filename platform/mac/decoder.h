// The Mac OS X build's decoder step of the validity test: the Core Foundation encodings that
// stand for the tested encoding numbers.
#ifndef TGLOT_PLATFORM_MAC_DECODER_H
#define TGLOT_PLATFORM_MAC_DECODER_H

#include <CoreFoundation/CoreFoundation.h>

// Indexed by encoding number 0 to 36; only the entries of the tested numbers (1 and 6 to 14)
// are read, the others are 0.
extern const CFStringEncoding FM_encodings[37];

#endif // TGLOT_PLATFORM_MAC_DECODER_H
