// Host texts made from code units and read back, and the host's own conversions between them
// and bytes, through the FM_ functions as a plug-in makes them: what the reference models of
// the plug-in targets are built from.
#ifndef TGLOT_FUZZ_HOST_TEXT_H
#define TGLOT_FUZZ_HOST_TEXT_H

#include "shell/host/fmx.h"

#include <cstdint>
#include <string>

namespace tglot_fuzz {

// Makes text exactly these code units.
void SetUnits(fmx::Text& text, const std::u16string& units);
// The code units of a host text.
std::u16string Units(const fmx::Text& text);

// The bytes that the host writes for these units in the encoding into a buffer of `capacity`
// bytes, up to the first zero byte.
std::string HostBytes(const std::u16string& units, int encoding, std::uint32_t capacity);
// The units that the host reads from exactly these bytes in the encoding.
std::u16string HostRead(const std::string& bytes, int encoding);
// The host's lower case of the units.
std::u16string HostLowercase(const std::u16string& units);

// The code units of an ASCII string.
std::u16string Widened(const char* ascii);

// The capacity the encoding functions give a text's bytes: four bytes a unit and the zero.
std::uint32_t ByteBufferCapacity(const std::u16string& units);

} // namespace tglot_fuzz

#endif // TGLOT_FUZZ_HOST_TEXT_H
