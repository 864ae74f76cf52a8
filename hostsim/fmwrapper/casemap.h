// The host's case mappings: lower case for Text::Lowercase (the root locale's full mapping, which
// may change a text's length), and case folding for matching function names regardless of case.
// One implementation per platform library; this build's is ICU's.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_CASEMAP_H
#define TGLOT_HOSTSIM_FMWRAPPER_CASEMAP_H

#include <string>
#include <string_view>

namespace hostsim::detail {

std::u16string lowercase(std::u16string_view text);
std::u16string foldCase(std::u16string_view text);

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_CASEMAP_H
