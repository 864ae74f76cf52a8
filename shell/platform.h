// What each build's platform layer (platform/mac, platform/win or platform/linux) provides to
// the shared code: the two ways of loading a numbered string resource into a buffer of UTF-16
// code units, the name of the platform the build is for, and the binding of the host's
// functions. The shared text loader sits on top of these.
#ifndef TGLOT_SHELL_PLATFORM_H
#define TGLOT_SHELL_PLATFORM_H

#include "host/fmx.h"

// The buffer loader: afterwards the buffer holds a zero-terminated string, the empty string
// when the text cannot be supplied. How a text too long for the buffer is treated is the
// platform's. A buffer of less than one unit is left alone.
void ReadString(fmx::unichar16* buffer, fmx::int32 capacity, fmx::uint32 stringId);

// Loads the string into the buffer for the text loader, which has zeroed it beforehand; the
// second number is not used. Returns the number of units copied, 0 when none.
fmx::int32 Do_GetString(fmx::uint32 stringId, fmx::int32 unused, fmx::int32 capacity,
                        fmx::unichar16* buffer);

// "Mac OS X", "Windows" or "Linux": what the version function reports for the format "platform".
extern const char gPlatformName[];

// Makes the host's FM_ functions callable, on every initialise before anything is registered:
// true when every one of them can be called. The Windows and Mac OS X builds name the host's
// library, and the system's loader binds them before the plug-in runs; the Linux build finds
// them in the process when it is asked (platform/linux/host_binding.cpp).
bool BindHostFunctions();

#endif // TGLOT_SHELL_PLATFORM_H
