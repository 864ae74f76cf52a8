// Conversions between UTF-8 and UTF-16 that the Core Foundation stand-in needs for its own
// texts: constant strings, formatted pieces, strings files and file names. Strict reading refuses
// overlong forms, surrogate code points, values above U+10FFFF and truncated sequences.
#ifndef TGLOT_HOSTSIM_COREFOUNDATION_UTF_H
#define TGLOT_HOSTSIM_COREFOUNDATION_UTF_H

#include <optional>
#include <string>
#include <string_view>

namespace hostsim::cf {

// What a reader does with an ill-formed sequence: give nothing at all, or read it as U+FFFD.
enum class IllFormed { Refuse, Replace };

std::optional<std::u16string> utf8ToUtf16(std::string_view bytes, IllFormed policy);

// Writes UTF-16 as UTF-8; a lone surrogate is written as U+FFFD.
std::string utf16ToUtf8(std::u16string_view units);

// True when every surrogate is part of a pair.
bool isWellFormedUtf16(std::u16string_view units);

} // namespace hostsim::cf

#endif // TGLOT_HOSTSIM_COREFOUNDATION_UTF_H
