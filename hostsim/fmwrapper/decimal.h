// The host's decimal numbers: a value kept in its plain decimal form ("-50", "1", "2.5"), which
// is what a number reads as when taken as text, with the conversions the host needs.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_DECIMAL_H
#define TGLOT_HOSTSIM_FMWRAPPER_DECIMAL_H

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
    // Reads "-"? digits ("." digits)?; anything else is not a plain decimal.
    static std::optional<Decimal> parse(std::u16string_view text);
    static std::optional<Decimal> parse(std::string_view text);

    // The canonical form: no leading zeros, no trailing fraction zeros, no "-0".
    const std::string& text() const { return text_; }
    std::u16string text16() const;
    // The whole part, truncated toward zero and held to the 32-bit range.
    std::int32_t toInt32Saturated() const;

    bool operator==(const Decimal& other) const { return text_ == other.text_; }

private:
    explicit Decimal(std::string canonical) : text_(std::move(canonical)) {}
    std::string text_ = "0";
};

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_DECIMAL_H
