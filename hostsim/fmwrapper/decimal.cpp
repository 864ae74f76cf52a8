// Decimal numbers: reading the plain decimal form, putting it in canonical shape, and the whole
// part as a 32-bit number.
#include "decimal.h"

#include <limits>

namespace hostsim::detail {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Strips leading zeros of the whole part and trailing zeros of the fraction; "-0" is "0".
std::string canonical(bool negative, std::string_view whole, std::string_view fraction) {
    while (whole.size() > 1 && whole.front() == '0') {
        whole.remove_prefix(1);
    }
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.remove_suffix(1);
    }
    const bool zero = whole == "0" && fraction.empty();
    std::string out = negative && !zero ? "-" : "";
    out.append(whole);
    if (!fraction.empty()) {
        out.push_back('.');
        out.append(fraction);
    }
    return out;
}

bool allDigits(std::string_view part) {
    for (char c : part) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return !part.empty();
}

} // namespace

Decimal Decimal::fromInteger(std::int64_t value) {
    Decimal number;
    number.setInteger(value);
    return number;
}

// The digits are written from the last, into room for the longest 64-bit integer and its sign.
void Decimal::setInteger(std::int64_t value) {
    constexpr std::size_t kMostChars = std::numeric_limits<std::int64_t>::digits10 + 2;
    char chars[kMostChars];
    char* const end = chars + kMostChars;
    char* begin = end;
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        *--begin = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        *--begin = '-';
    }
    text_.assign(begin, static_cast<std::size_t>(end - begin));
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (!allDigits(whole) || (point != std::string_view::npos && !allDigits(fraction))) {
        return std::nullopt;
    }
    return Decimal(canonical(negative, whole, fraction));
}

std::optional<Decimal> Decimal::parse(std::u16string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t unit : text) {
        if (unit > 0x7F) {
            return std::nullopt;
        }
        narrow.push_back(static_cast<char>(unit));
    }
    return parse(std::string_view(narrow));
}

std::u16string Decimal::text16() const {
    return std::u16string(text_.begin(), text_.end());
}

std::int32_t Decimal::toInt32Saturated() const {
    const bool negative = text_.front() == '-';
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    std::int64_t magnitude = 0;
    for (std::size_t i = negative ? 1 : 0; i < text_.size() && isDigit(text_[i]); ++i) {
        magnitude = magnitude * 10 + (text_[i] - '0');
        if (magnitude > kMax + 1) {
            break;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(value < kMin ? kMin : value > kMax ? kMax : value);
}

} // namespace hostsim::detail
