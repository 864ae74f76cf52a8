// The host's decimal numbers: a value kept in its plain decimal form ("-50", "1", "2.5"), which
// is what a number reads as when taken as text, with the conversions and the arithmetic the host
// needs (decimal_arithmetic.cpp: exact sums, differences and products, rounded quotients).
#ifndef TGLOT_HOSTSIM_FMWRAPPER_DECIMAL_H
#define TGLOT_HOSTSIM_FMWRAPPER_DECIMAL_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace hostsim::detail {

class Decimal {
public:
    Decimal() = default; // zero
    static Decimal fromInteger(std::int64_t value);
    // Makes this number the integer, in the room it has; on failure it is as it was.
    void setInteger(std::int64_t value);
    // Reads "-"? digits ("." digits)?; anything else is not a plain decimal.
    static std::optional<Decimal> parse(std::u16string_view text);
    static std::optional<Decimal> parse(std::string_view text);

    // The canonical form: no leading zeros, no trailing fraction zeros, no "-0".
    const std::string& text() const { return text_; }
    std::u16string text16() const;
    // The whole part, truncated toward zero and held to the 32-bit range.
    std::int32_t toInt32Saturated() const;

    bool operator==(const Decimal& other) const { return text_ == other.text_; }

    bool isZero() const { return text_ == "0"; }
    bool isNegative() const { return text_.front() == '-'; }
    bool isWhole() const { return text_.find('.') == std::string::npos; }
    // The digits before the point, "0" counting as one.
    std::size_t wholeDigits() const;

    Decimal negated() const;
    static Decimal sum(const Decimal& a, const Decimal& b);
    static Decimal difference(const Decimal& a, const Decimal& b);
    static Decimal product(const Decimal& a, const Decimal& b);
    // a / b rounded half away from zero to `fractionDigits` places; nothing when b is zero.
    static std::optional<Decimal> quotient(const Decimal& a, const Decimal& b,
                                           std::size_t fractionDigits);
    // -1, 0 or 1 as a is less than, equal to or greater than b.
    static int compare(const Decimal& a, const Decimal& b);

private:
    explicit Decimal(std::string canonical) : text_(std::move(canonical)) {}
    std::string text_ = "0";
};

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_DECIMAL_H
