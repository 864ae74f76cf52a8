// Conversions between UTF-8 and UTF-16 for the stand-in host's own texts: messages and names it
// reports, command-line arguments and output, strings files and file names. Reading follows the
// Unicode Standard's table of well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF, no cut sequence); writing turns an unpaired surrogate, which UTF-8 cannot carry,
// into U+FFFD. These are not the host's encoding 1, whose rules are the codecs'.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_UTF_H
#define TGLOT_HOSTSIM_FMWRAPPER_UTF_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hostsim::utf {

// What a reader does with an ill-formed sequence: give nothing at all, or read each ill-formed
// byte as U+FFFD.
enum class IllFormed { Refuse, Replace };

// UTF-8 as UTF-16. When the reader refuses, *invalidAt (if given) receives the offset of the
// byte at which the first ill-formed sequence begins.
std::optional<std::u16string> toUtf16(std::string_view bytes, IllFormed policy,
                                      std::size_t* invalidAt = nullptr);

// UTF-16 as UTF-8.
std::string toUtf8(std::u16string_view units);

// True when every surrogate is part of a pair.
bool isWellFormedUtf16(std::u16string_view units);

} // namespace hostsim::utf

#endif // TGLOT_HOSTSIM_FMWRAPPER_UTF_H
