// Position and size clamping, equality of code units, and a Knuth-Morris-Pratt search: linear in
// the text and the pattern in the worst case, where a naive or Horspool search is quadratic.
#include "text_ops.h"

#include "shell/host/fmx_host.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace hostsim::detail {
namespace {

// For each prefix of the pattern, the length of its longest proper border.
std::vector<std::size_t> borderTable(std::u16string_view pattern) {
    std::vector<std::size_t> border(pattern.size(), 0);
    std::size_t k = 0;
    for (std::size_t i = 1; i < pattern.size(); ++i) {
        while (k > 0 && pattern[i] != pattern[k]) {
            k = border[k - 1];
        }
        if (pattern[i] == pattern[k]) {
            ++k;
        }
        border[i] = k;
    }
    return border;
}

std::size_t knuthMorrisPratt(std::u16string_view text, std::u16string_view pattern,
                             std::size_t from) {
    const std::vector<std::size_t> border = borderTable(pattern);
    std::size_t matched = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        while (matched > 0 && text[i] != pattern[matched]) {
            matched = border[matched - 1];
        }
        if (text[i] == pattern[matched]) {
            ++matched;
        }
        if (matched == pattern.size()) {
            return i + 1 - pattern.size();
        }
    }
    return std::u16string_view::npos;
}

} // namespace

bool sameUnits(std::u16string_view a, std::u16string_view b) noexcept {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

std::size_t clampPosition(std::size_t textLength, std::uint32_t position) {
    return std::min<std::size_t>(position, textLength);
}

UnitRange clampRange(std::size_t textLength, std::uint32_t position, std::uint32_t size) {
    const std::size_t begin = clampPosition(textLength, position);
    const std::size_t rest = textLength - begin;
    const std::size_t length = size == FMX_TEXT_END ? rest : std::min<std::size_t>(size, rest);
    return {begin, length};
}

std::u16string_view slice(std::u16string_view text, std::uint32_t position, std::uint32_t size) {
    const UnitRange range = clampRange(text.size(), position, size);
    return text.substr(range.begin, range.length);
}

std::uint32_t findUnits(std::u16string_view text, std::u16string_view pattern,
                        std::uint32_t position) {
    if (pattern.empty() || position >= text.size() || pattern.size() > text.size() - position) {
        return FMX_TEXT_END;
    }
    const std::size_t found = pattern.size() == 1 ? text.find(pattern.front(), position)
                                                  : knuthMorrisPratt(text, pattern, position);
    return found == std::u16string_view::npos ? FMX_TEXT_END : static_cast<std::uint32_t>(found);
}

} // namespace hostsim::detail
