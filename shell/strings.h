// The strings the plug-in hands to the host on the get-string message, the numbers of its
// string resources, and the text loader that fills a host text from one of them.
#ifndef TGLOT_SHELL_STRINGS_H
#define TGLOT_SHELL_STRINGS_H

#include "host/fmx.h"

// String resources by number; a function's name and prototype stand under its number plus
// kPrototypeStringBase.
enum StringId : fmx::uint32 {
    kStringName = 1,
    kStringDescription = 2,
    kStringVersion = 3,
    kPrototypeStringBase = 100
};

// The text loader works through a zeroed buffer of its own of this many units.
constexpr fmx::int32 kTextLoaderCapacity = 1024;

// The handler of the get-string message: writes the string that the current call block asks
// for into the host's buffer, and nothing else into the block.
void Do_PluginGetString();

void ProvideNameString(fmx::unichar16* buffer, fmx::int32 capacity);
void ProvidePreferencesString(fmx::unichar16* buffer, fmx::int32 capacity);
// Writes all the units of the options string and its zero when the buffer's capacity holds them
// (12 units); a smaller buffer is left untouched, since a cut options string would be a wrong one.
void ProvideConfigString(fmx::unichar16* buffer, fmx::int32 capacity);

// Sets the held text to the string's text, cut before its first "(" when nameOnly is set; a
// text without "(" stays whole. A string that cannot be loaded gives the empty text.
void Do_GetString(fmx::uint32 stringId, fmx::TextAutoPtr& text, bool nameOnly);

#endif // TGLOT_SHELL_STRINGS_H
