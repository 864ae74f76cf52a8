// What each build's platform file (codecs_icu.cpp on Linux, codecs_win.cpp on Windows) provides
// to the shared codecs: the conversions of the encodings that no compiled-in table serves. The
// encoding is always a concrete number, 1 to 36, already resolved from the default setting.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_CODECS_PLATFORM_H
#define TGLOT_HOSTSIM_FMWRAPPER_CODECS_PLATFORM_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hostsim::codecs::platform {

std::u16string decode(int encoding, std::string_view bytes);
std::string encode(int encoding, std::u16string_view text, std::size_t maxBytes);
std::optional<std::u16string> decodeStrict(int encoding, std::string_view bytes);

} // namespace hostsim::codecs::platform

#endif // TGLOT_HOSTSIM_FMWRAPPER_CODECS_PLATFORM_H
