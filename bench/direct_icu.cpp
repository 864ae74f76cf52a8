// The direct ICU pipeline: one-shot ICU conversions (ucnv_fromUChars, ucnv_toUChars) on
// converters kept open, each into a buffer of the call's own.
#include "direct_icu.h"

#include <benchmark/benchmark.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tglot_bench {
namespace {

constexpr char kQuestionMark[] = "?";

[[noreturn]] void stop(const char* what, const char* name, UErrorCode status) {
    std::fprintf(stderr, "direct ICU pipeline: %s %s: %s\n", what, name, u_errorName(status));
    std::exit(2);
}

int32_t asLength(std::size_t size) {
    return size > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(size);
}

// The byte buffer of a text of `units` code units: four bytes each and one more.
std::size_t byteBufferSize(std::size_t units) {
    return 4 * units + 1;
}

// Bytes to text in a buffer of count + 1 units, which every encoding here fills at most.
std::unique_ptr<char16_t[]> readAll(DirectConverter& converter, const char* bytes,
                                    std::size_t count, std::size_t& units) {
    auto text = NewBuffer<char16_t>(count + 1);
    units = converter.read(bytes, count, text.get(), count + 1);
    return text;
}

// One one-shot ICU conversion (ucnv_fromUChars or ucnv_toUChars) into out; what it wrote, at
// most the capacity, and nothing when ICU fails.
template <typename Convert, typename In, typename Out>
std::size_t oneShot(Convert convert, UConverter* converter, const In* in, std::size_t count,
                    Out* out, std::size_t capacity) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written =
        convert(converter, out, asLength(capacity), in, asLength(count), &status);
    return U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR
               ? 0
               : std::min(static_cast<std::size_t>(written), capacity);
}

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing beyond U+10FFFF, no sequence cut short.
bool isUtf8(const unsigned char* bytes, std::size_t count) {
    for (std::size_t at = 0; at < count;) {
        const unsigned char lead = bytes[at];
        std::size_t length = 1;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (at + length > count || bytes[at + 1] < low || bytes[at + 1] > high) {
            return false;
        }
        for (std::size_t next = 2; next < length; ++next) {
            if (bytes[at + next] < 0x80 || bytes[at + next] > 0xBF) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

} // namespace

DirectConverter::DirectConverter(const char* icuName) {
    UErrorCode status = U_ZERO_ERROR;
    converter_.reset(ucnv_open(icuName, &status));
    if (U_FAILURE(status)) {
        stop("opening", icuName, status);
    }
    ucnv_setSubstChars(converter_.get(), kQuestionMark, 1, &status);
    if (U_FAILURE(status)) {
        stop("setting the substitution of", icuName, status);
    }
}

std::size_t DirectConverter::write(const char16_t* units, std::size_t count, char* out,
                                   std::size_t capacity) {
    return oneShot(ucnv_fromUChars, converter_.get(), units, count, out, capacity);
}

std::size_t DirectConverter::read(const char* bytes, std::size_t count, char16_t* out,
                                  std::size_t capacity) {
    return oneShot(ucnv_toUChars, converter_.get(), bytes, count, out, capacity);
}

long DirectTranscode(const std::u16string& text, DirectConverter& intermediate,
                     DirectConverter& target, bool tested) {
    const std::size_t size = byteBufferSize(text.size());
    auto bytes = NewBuffer<char>(size);
    const std::size_t count = intermediate.write(text.data(), text.size(), bytes.get(), size);
    if (tested) {
        std::size_t units = 0;
        const auto read = readAll(target, bytes.get(), count, units);
        auto written = NewBuffer<char>(count + 1);
        const std::size_t again = target.write(read.get(), units, written.get(), count + 1);
        if (again != count || std::memcmp(written.get(), bytes.get(), count) != 0) {
            return -1;
        }
    }
    std::size_t units = 0;
    const auto result = readAll(target, bytes.get(), count, units);
    return static_cast<long>(units);
}

long DirectExternalEcho(const std::u16string& parameter, DirectConverter& chosen,
                        DirectConverter& macRoman) {
    const std::size_t size = byteBufferSize(parameter.size());
    auto bytes = NewBuffer<char>(size);
    const std::size_t count = chosen.write(parameter.data(), parameter.size(), bytes.get(), size);
    std::size_t units = 0;
    const auto handedOver = readAll(macRoman, bytes.get(), count, units);

    const std::size_t outcomeSize = byteBufferSize(units);
    auto outcomeBytes = NewBuffer<char>(outcomeSize);
    const std::size_t outcomeCount =
        macRoman.write(handedOver.get(), units, outcomeBytes.get(), outcomeSize);
    std::size_t resultUnits = 0;
    const auto result = readAll(chosen, outcomeBytes.get(), outcomeCount, resultUnits);
    return static_cast<long>(resultUnits);
}

long DirectBytes(const std::u16string& text, DirectConverter& encoding) {
    static const char kDigits[] = "0123456789ABCDEF";
    const std::size_t size = byteBufferSize(text.size());
    auto bytes = NewBuffer<char>(size);
    const std::size_t count = encoding.write(text.data(), text.size(), bytes.get(), size);
    auto hex = NewBuffer<char16_t>(2 * count + 1);
    for (std::size_t at = 0; at < count; ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        hex[2 * at] = static_cast<char16_t>(kDigits[byte >> 4]);
        hex[2 * at + 1] = static_cast<char16_t>(kDigits[byte & 0xF]);
    }
    // The pairs are never read here: without this the compiler drops their spelling as stores
    // to memory about to be freed, and the baseline does no more than the write.
    benchmark::DoNotOptimize(hex.get());
    benchmark::ClobberMemory();
    return static_cast<long>(2 * count);
}

long DirectFromBytes(const std::u16string& hex, DirectConverter& encoding, bool tested) {
    const std::size_t count = hex.size() / 2;
    auto bytes = NewBuffer<char>(count + 1);
    const auto digit = [](char16_t unit) { return unit <= u'9' ? unit - u'0' : unit - u'A' + 10; };
    for (std::size_t at = 0; at < count; ++at) {
        bytes[at] = static_cast<char>((digit(hex[2 * at]) << 4) | digit(hex[2 * at + 1]));
    }
    if (tested) {
        std::size_t units = 0;
        const auto read = readAll(encoding, bytes.get(), count, units);
        auto written = NewBuffer<char>(count + 1);
        const std::size_t again = encoding.write(read.get(), units, written.get(), count + 1);
        if (again != count || std::memcmp(written.get(), bytes.get(), count) != 0) {
            return -1;
        }
    }
    std::size_t units = 0;
    const auto result = readAll(encoding, bytes.get(), count, units);
    return static_cast<long>(units);
}

long DirectCheck(const std::u16string& text, DirectConverter& encoding) {
    const std::size_t size = byteBufferSize(text.size());
    auto bytes = NewBuffer<char>(size);
    const std::size_t count = encoding.write(text.data(), text.size(), bytes.get(), size);
    std::size_t units = 0;
    const auto back = readAll(encoding, bytes.get(), count, units);
    const std::size_t common = std::min(units, text.size());
    const std::size_t differs = static_cast<std::size_t>(
        std::mismatch(text.data(), text.data() + common, back.get()).first - text.data());
    return differs == common && units == text.size() ? 0 : static_cast<long>(differs + 1);
}

namespace {

// One step of the direct minimal repair on `count` units: the repaired units, or none when the
// step does not pass.
std::unique_ptr<char16_t[]> MinimalStep(const char16_t* text, std::size_t count,
                                        DirectConverter& windows1252, DirectConverter& utf8,
                                        std::size_t& repaired) {
    const std::size_t size = byteBufferSize(count);
    auto bytes = NewBuffer<char>(size);
    const std::size_t written = windows1252.write(text, count, bytes.get(), size);
    std::size_t units = 0;
    const auto back = readAll(windows1252, bytes.get(), written, units);
    const auto* unsignedBytes = reinterpret_cast<const unsigned char*>(bytes.get());
    const bool passes = units == count && std::equal(text, text + count, back.get()) &&
                        std::any_of(unsignedBytes, unsignedBytes + written,
                                    [](unsigned char b) { return b >= 0x80; }) &&
                        isUtf8(unsignedBytes, written);
    if (!passes) {
        return nullptr;
    }
    return readAll(utf8, bytes.get(), written, repaired);
}

} // namespace

long DirectMinimalRepair(const std::u16string& text, DirectConverter& windows1252,
                         DirectConverter& utf8, int mostSteps) {
    std::unique_ptr<char16_t[]> current;
    const char16_t* units = text.data();
    std::size_t count = text.size();
    for (int step = 0; step < mostSteps; ++step) {
        std::size_t repaired = 0;
        auto next = MinimalStep(units, count, windows1252, utf8, repaired);
        if (!next) {
            break;
        }
        current = std::move(next);
        units = current.get();
        count = repaired;
    }
    return static_cast<long>(count);
}

} // namespace tglot_bench
