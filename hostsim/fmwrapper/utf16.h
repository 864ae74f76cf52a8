// UTF-16 host text to UTF-8, for the host's messages and the names it reports: a lone surrogate
// becomes U+FFFD.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_UTF16_H
#define TGLOT_HOSTSIM_FMWRAPPER_UTF16_H

#include <string>
#include <string_view>

namespace hostsim::detail {

std::string toUtf8(std::u16string_view text);

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_UTF16_H
