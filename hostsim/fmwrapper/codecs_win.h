// The Windows builds' conversions through the system's code pages, for encoding numbers 1 to 36
// (0, the host's default, is resolved before it gets here). The rules are those of codecs.h.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_CODECS_WIN_H
#define TGLOT_HOSTSIM_FMWRAPPER_CODECS_WIN_H

#include "codecs.h"

namespace hostsim::codecs::windows {

// The Windows code page that carries an encoding on this system: the encoding's own, or its
// nearest superset where the system lacks it (euc-kr, gb2312 under Wine).
unsigned codePageOf(int encoding);

std::u16string decode(int encoding, std::string_view bytes);
std::string encode(int encoding, std::u16string_view text, std::size_t maxBytes);
std::optional<std::u16string> decodeStrict(int encoding, std::string_view bytes);

} // namespace hostsim::codecs::windows

#endif // TGLOT_HOSTSIM_FMWRAPPER_CODECS_WIN_H
