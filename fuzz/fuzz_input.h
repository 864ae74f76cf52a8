// The fuzzer's bytes read from the front as the choices of one run: small numbers, flags, texts
// and byte strings. Every read gives a value, zeros once the bytes run out, so that every input
// is a valid run and a seed can be written by hand (fuzz/README.md gives the layouts).
#ifndef TGLOT_FUZZ_FUZZ_INPUT_H
#define TGLOT_FUZZ_FUZZ_INPUT_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tglot_fuzz {

// Code units that the calculation language, the host's byte conversions or the plug-in's
// escaping treat specially: a unit byte below the palette's size stands for one of them.
constexpr std::array<char16_t, 24> kAwkwardUnits = {
    u'"',      u'\\',     u'\u00B6', u'\r',     u'\n',     u'\0',     u'\xD800', u'\xDBFF',
    u'\xDC00', u'\xDFFF', u' ',      u';',      u'(',      u')',      u'&',      u'\u00E9',
    u'\u20AC', u'\u3042', u'\uFFFD', u'\uFEFF', u'\u0130', u'\u00DF', u'\t',     u'?'};

// A unit byte from here on stands for the next two bytes as a raw code unit, low byte first.
constexpr std::uint8_t kRawUnitByte = 0xE0;
// A length byte of this value takes everything that is left.
constexpr std::uint8_t kRestLength = 0xFF;

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ >= size_; }

    std::uint8_t byte() { return empty() ? 0 : data_[position_++]; }

    // 0 to n - 1, from one byte; n is at most 256.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : byte() % n; }

    bool flag() { return (byte() & 1) != 0; }

    // One code unit: an awkward unit, a printable ASCII character or a raw unit.
    char16_t unit() {
        const std::uint8_t b = byte();
        if (b < kAwkwardUnits.size()) {
            return kAwkwardUnits[b];
        }
        if (b < kRawUnitByte) {
            constexpr int kPrintable = 0x7F - 0x20;
            return static_cast<char16_t>(0x20 + (b - kAwkwardUnits.size()) % kPrintable);
        }
        return rawUnit();
    }

    // A length byte, then that many units (read with unit()); kRestLength takes the rest of
    // the input as raw units.
    std::u16string units() {
        const std::uint8_t length = byte();
        if (length == kRestLength) {
            return restAsUnits();
        }
        std::u16string text;
        for (std::uint8_t i = 0; i < length && !empty(); ++i) {
            text.push_back(unit());
        }
        return text;
    }

    // A length byte, then that many bytes; kRestLength takes the rest of the input.
    std::string bytes() {
        const std::uint8_t length = byte();
        return take(length == kRestLength ? left() : std::min<std::size_t>(length, left()));
    }

    // The rest of the input as raw code units, low byte first.
    std::u16string restAsUnits() {
        std::u16string text;
        while (!empty()) {
            text.push_back(rawUnit());
        }
        return text;
    }

    std::string restAsBytes() { return take(left()); }

private:
    std::size_t left() const { return size_ - std::min(position_, size_); }

    std::string take(std::size_t count) {
        std::string taken(reinterpret_cast<const char*>(data_ + position_), count);
        position_ += count;
        return taken;
    }

    char16_t rawUnit() {
        const std::uint8_t low = byte();
        return static_cast<char16_t>(low | (byte() << 8));
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

} // namespace tglot_fuzz

#endif // TGLOT_FUZZ_FUZZ_INPUT_H
