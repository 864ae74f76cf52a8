// Conversion between the UTF-8 of fmxhost's arguments, input and output and the UTF-16 code
// units of host text. Kept apart because a Windows build takes wide-character arguments instead.
#ifndef TGLOT_HOSTSIM_CLI_UTF8_H
#define TGLOT_HOSTSIM_CLI_UTF8_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fmxhost {

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence) as
// UTF-16; nothing when the bytes are not valid, with the byte offset at which the first invalid
// sequence begins in *invalidAt when it is given.
std::optional<std::u16string> utf16FromUtf8(std::string_view bytes,
                                            std::size_t* invalidAt = nullptr);

// UTF-16 as UTF-8; an unpaired surrogate, which UTF-8 cannot carry, is written as U+FFFD.
std::string utf8FromUtf16(std::u16string_view units);

} // namespace fmxhost

#endif // TGLOT_HOSTSIM_CLI_UTF8_H
