// The Mac OS X build's string loading through Core Foundation: the bundle that the most recent
// entry call named, and the loader that copies one entry of its "Localizable" table.
#ifndef TGLOT_PLATFORM_MAC_MAC_STRINGS_H
#define TGLOT_PLATFORM_MAC_MAC_STRINGS_H

#include "../../shell/host/fmx.h"

#include <CoreFoundation/CoreFoundation.h>

// The module reference of the most recent entry call: the plug-in's own bundle. Null before
// the first entry call.
CFBundleRef GetPluginBundle();

// Copies string stringId and a zero behind it into the buffer when it is shorter than
// capacity - 1 units, and returns its length. Otherwise (no buffer, a capacity below 2, a
// string the table lacks, or one too long) returns 0 and leaves the buffer untouched.
fmx::int32 Sub_OSXLoadString(fmx::uint32 stringId, fmx::unichar16* buffer, fmx::int32 capacity);

#endif // TGLOT_PLATFORM_MAC_MAC_STRINGS_H
