// Parameters drawn from the fuzzer's input; see host_values.h.
#include "host_values.h"

#include "host_text.h"

#include "codecs.h"

#include <array>

namespace tglot_fuzz {
namespace {

const std::array<const char*, 4> kLocales = {"en_US", "de_DE", "ja_JP", "fr_FR"};

constexpr int kMostFractionDigits = 4;
constexpr int kWholeNumberBytes = 4;
constexpr std::uint8_t kJunkByte = 0xC0; // a junk byte at or above this inserts one unit
constexpr int kMostBlanks = 3;

enum class TextKind { Units, EncodedBytes };
enum class ValueKind { Text, EncodingName, Number, Count };

} // namespace

std::string DrawLocale(FuzzInput& input) {
    return kLocales[input.below(kLocales.size())];
}

char16_t OtherCase(char16_t unit) {
    if (unit >= u'a' && unit <= u'z') {
        return static_cast<char16_t>(unit - u'a' + u'A');
    }
    if (unit >= u'A' && unit <= u'Z') {
        return static_cast<char16_t>(unit - u'A' + u'a');
    }
    return unit;
}

std::string DrawDecimal(FuzzInput& input) {
    const bool negative = input.flag();
    std::uint32_t whole = 0;
    for (int i = 0; i < kWholeNumberBytes; ++i) {
        whole = (whole << 8) | input.byte();
    }
    std::string fraction;
    const std::size_t digits = input.below(kMostFractionDigits + 1);
    for (std::size_t i = 0; i < digits; ++i) {
        fraction += static_cast<char>('0' + input.below(10));
    }
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string decimal = std::to_string(whole);
    if (!fraction.empty()) {
        decimal += "." + fraction;
    }
    return negative && decimal != "0" ? "-" + decimal : decimal;
}

std::u16string DrawEncodingName(FuzzInput& input) {
    std::u16string units = Widened(hostsim::codecs::encodingName(
        static_cast<int>(input.below(hostsim::codecs::kEncodingCount))));
    const std::uint8_t caseMask = input.byte();
    for (std::size_t i = 0; i < units.size(); ++i) {
        if ((caseMask >> (i % 8)) & 1) {
            units[i] = OtherCase(units[i]);
        }
    }
    const std::uint8_t blanks = input.byte();
    units.insert(0, static_cast<std::size_t>(blanks & kMostBlanks), u' ');
    units.append(static_cast<std::size_t>((blanks >> 2) & kMostBlanks), u' ');
    const std::uint8_t junk = input.byte();
    if (junk >= kJunkByte) {
        units.insert(units.begin() + static_cast<std::ptrdiff_t>(junk % (units.size() + 1)),
                     input.unit());
    }
    return units;
}

std::u16string DrawText(FuzzInput& input) {
    if (static_cast<TextKind>(input.below(2)) == TextKind::Units) {
        return input.units();
    }
    const int encoding = static_cast<int>(input.below(hostsim::codecs::kEncodingCount));
    return HostRead(input.bytes(), encoding);
}

hostsim::Value DrawValue(FuzzInput& input) {
    const auto kind =
        static_cast<ValueKind>(input.below(static_cast<std::size_t>(ValueKind::Count)));
    std::string locale = DrawLocale(input);
    switch (kind) {
    case ValueKind::Text:
        return hostsim::Value::ofText(DrawText(input), std::move(locale));
    case ValueKind::EncodingName:
        return hostsim::Value::ofText(DrawEncodingName(input), std::move(locale));
    default: {
        hostsim::Value number = hostsim::Value::ofNumber(DrawDecimal(input));
        number.locale = std::move(locale);
        return number;
    }
    }
}

int DrawDefaultEncoding(FuzzInput& input) {
    const int encoding = static_cast<int>(input.below(hostsim::codecs::kEncodingCount));
    if (encoding != 0) {
        hostsim::setDefaultEncoding(encoding);
    }
    return encoding;
}

} // namespace tglot_fuzz
