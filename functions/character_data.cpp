// The look-ups of the model's character data. Contract for odd input: a code point beyond
// U+10FFFF is a stranger; a lone surrogate half is one character, a stranger; nothing is read
// beyond the units' count.
#include "character_data.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr fmx::uint32 kFirstBeyondBmp = 0x10000;
constexpr fmx::uint32 kLastCodePoint = 0x10FFFF;
constexpr fmx::unichar16 kFirstHighSurrogate = 0xD800;
constexpr fmx::unichar16 kLastHighSurrogate = 0xDBFF;
constexpr fmx::unichar16 kFirstLowSurrogate = 0xDC00;
constexpr fmx::unichar16 kLastLowSurrogate = 0xDFFF;
constexpr unsigned kPageBits = 8;
constexpr fmx::uint32 kPageMask = 0xFF;
constexpr unsigned kSurrogateBits = 10;

SBCharacter FromInfo(fmx::uint32 codePoint, const SBCharacterInfo& info) {
    return {codePoint, static_cast<fmx::uint16>(info.slot & kSBSlotMask), info.modelClass,
            info.script, (info.slot & kSBCapitalBit) != 0};
}

} // namespace

SBCharacter SBCharacterOf(fmx::uint32 codePoint) {
    if (codePoint < kFirstBeyondBmp) {
        const unsigned char page = kSBCharacterPageOf[codePoint >> kPageBits];
        return FromInfo(codePoint, kSBCharacterPages[page][codePoint & kPageMask]);
    }
    if (codePoint > kLastCodePoint) {
        return {codePoint, 0, kSBClassStranger, 0, false};
    }
    const SBAstralRange* const end = kSBAstralRanges + kSBAstralRangeCount;
    const SBAstralRange* range = std::upper_bound(
        kSBAstralRanges, end, codePoint,
        [](fmx::uint32 point, const SBAstralRange& each) { return point < each.first; });
    --range; // the first range starts at U+10000
    return {codePoint, 0, range->modelClass, range->script, false};
}

fmx::uint32 SBNextCodePoint(const fmx::unichar16* units, fmx::uint32 count, fmx::uint32& at) {
    const fmx::unichar16 unit = units[at++];
    if (unit >= kFirstHighSurrogate && unit <= kLastHighSurrogate && at < count &&
        units[at] >= kFirstLowSurrogate && units[at] <= kLastLowSurrogate) {
        const fmx::uint32 low = units[at++];
        return kFirstBeyondBmp +
               ((static_cast<fmx::uint32>(unit) - kFirstHighSurrogate) << kSurrogateBits) +
               (low - kFirstLowSurrogate);
    }
    return unit;
}

fmx::uint32 SBComposedLetter(fmx::uint32 base, fmx::uint32 mark) {
    const SBComposition* const end = kSBCompositions + kSBCompositionCount;
    const SBComposition* const found = std::lower_bound(
        kSBCompositions, end, std::make_pair(base, mark),
        [](const SBComposition& each, const std::pair<fmx::uint32, fmx::uint32>& key) {
            return each.base < key.first || (each.base == key.first && each.mark < key.second);
        });
    if (found == end || found->base != base || found->mark != mark) {
        return 0;
    }
    return found->composed;
}

bool SBMarkFitsScript(fmx::uint32 mark, unsigned char script) {
    const SBMarkScripts* const end = kSBMarkScripts + kSBMarkScriptCount;
    const SBMarkScripts* const found =
        std::lower_bound(kSBMarkScripts, end, mark, [](const SBMarkScripts& each, fmx::uint32 key) {
            return each.mark < key;
        });
    if (found == end || found->mark != mark) {
        return true;
    }
    return std::find(std::begin(found->scripts), std::end(found->scripts), script) !=
           std::end(found->scripts);
}
