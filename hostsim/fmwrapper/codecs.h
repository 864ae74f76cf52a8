// Conversions between host text (UTF-16) and the bytes of the host's 37 numbered encodings, each
// in the character set its name denotes. Number 0 stands for the host's default encoding, a
// setting. Reading: each ill-formed byte sequence becomes one U+FFFD. Writing: a character that
// the encoding cannot represent becomes "?", and only whole characters are written. The strict
// reader gives nothing when any sequence is ill-formed or unmapped; the Core Foundation stand-in
// decodes through it.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_CODECS_H
#define TGLOT_HOSTSIM_FMWRAPPER_CODECS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hostsim::codecs {

constexpr int kEncodingCount = 37;
constexpr int kDefaultEncoding = 0;
constexpr int kWindows1252 = 3;

// The table name of an encoding number ("default", "utf8", ..., "iso-8859-15").
const char* encodingName(int encoding);
bool isValidEncoding(int encoding);

// The encoding, 1 to 36, that number 0 stands for; windows-1252 unless set otherwise.
void setDefaultEncoding(int encoding);
int defaultEncoding();

// Reads bytes as text in an encoding.
std::u16string decode(int encoding, std::string_view bytes);

// Writes text as bytes in an encoding: whole characters only, at most maxBytes bytes.
std::string encode(int encoding, std::u16string_view text, std::size_t maxBytes);

// Reads bytes as text, or gives nothing when any sequence is not valid in the encoding.
std::optional<std::u16string> decodeStrict(int encoding, std::string_view bytes);

} // namespace hostsim::codecs

#endif // TGLOT_HOSTSIM_FMWRAPPER_CODECS_H
