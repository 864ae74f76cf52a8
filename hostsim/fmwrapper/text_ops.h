// The rules of positions and sizes in host text, and the search: positions and sizes count
// UTF-16 code units as unsigned 32-bit numbers; a size of FMX_TEXT_END reaches to the end; a
// position past the end is the end, and a size that runs past the end stops there. A search
// gives FMX_TEXT_END when the text does not occur at or after the position (or is empty), and
// takes time linear in the lengths, whatever the texts. Equality is of the code units, exactly.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_TEXT_OPS_H
#define TGLOT_HOSTSIM_FMWRAPPER_TEXT_OPS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hostsim::detail {

struct UnitRange {
    std::size_t begin;
    std::size_t length;
};

std::size_t clampPosition(std::size_t textLength, std::uint32_t position);
UnitRange clampRange(std::size_t textLength, std::uint32_t position, std::uint32_t size);
std::u16string_view slice(std::u16string_view text, std::uint32_t position, std::uint32_t size);

// Whether the two hold the same code units: compared as bytes, which for code units is the same.
bool sameUnits(std::u16string_view a, std::u16string_view b) noexcept;

// The first position at or after `position` where `pattern` occurs, or FMX_TEXT_END.
std::uint32_t findUnits(std::u16string_view text, std::u16string_view pattern,
                        std::uint32_t position);

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_TEXT_OPS_H
