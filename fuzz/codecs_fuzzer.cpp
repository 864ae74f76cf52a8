// Fuzz target of the stand-in host's codecs, met through their own interface (codecs.h) and
// through FM_Text_GetBytes: bytes read in one of the 37 encodings, or code units (lone
// surrogates included) written in it. Reading: the strict reader gives nothing only where the
// lenient one reads a replacement character, and otherwise the same text. Writing: bytes that
// the strict reader reads; within a limit, never more bytes than the limit, a prefix of the
// unlimited writing, cut only between characters (as the strict reader tells them) and holding
// every character that fits; the same bytes again once read back and written anew; GetBytes
// writes at most capacity - 1 of them and the zero byte, and nothing beyond.
//
// Input: the encoding (mod 37; 0 is the default encoding, which the next byte chooses, mod 36
// plus 1), the mode (bit 0: the rest is text to write, else bytes to read), the limit (one
// byte), then the rest of the input: bytes, or raw code units, low byte first.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "show.h"

#include "codecs.h"
#include "hostsim/fmwrapper/hostsim.h"
#include "shell/host/fmx.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace codecs = hostsim::codecs;
using tglot_fuzz::FuzzInput;

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
constexpr char16_t kReplacement = u'\uFFFD';
constexpr int kConcreteEncodings = codecs::kEncodingCount - 1;
// Bytes behind the capacity given to GetBytes, which it must leave as they were.
constexpr std::size_t kGuardBytes = 16;
constexpr char kGuard = '\xA5';

bool StartsWith(const std::u16string& text, const std::u16string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// Whether the first `count` bytes of a writing end on a character boundary: read strictly they
// give the start of what the whole writing reads as.
bool EndsOnCharacter(int encoding, const std::string& written, const std::u16string& read,
                     std::size_t count) {
    const std::optional<std::u16string> start =
        codecs::decodeStrict(encoding, std::string_view(written).substr(0, count));
    return start && StartsWith(read, *start);
}

// A writing within a limit holds whole characters only, and every one that fits: it ends on a
// character boundary of the unlimited writing, and the next boundary lies beyond the limit.
void CheckWholeCharacters(int encoding, const std::string& full, const std::string& limited,
                          std::size_t limit, const std::string& seen) {
    const std::optional<std::u16string> read = codecs::decodeStrict(encoding, full);
    TGLOT_FUZZ_REQUIRE(read.has_value(), "the writing does not read back strictly; " + seen);
    TGLOT_FUZZ_REQUIRE(EndsOnCharacter(encoding, full, *read, limited.size()),
                       "a character cut; " + seen);
    std::size_t next = limited.size() + 1;
    while (next < full.size() && !EndsOnCharacter(encoding, full, *read, next)) {
        ++next;
    }
    TGLOT_FUZZ_REQUIRE(limited.size() == full.size() || next > limit,
                       "the character of bytes " + std::to_string(limited.size()) + " to " +
                           std::to_string(next) + " fits but is left out; " + seen);
}

std::u16string CheckReading(int encoding, const std::string& bytes) {
    const std::u16string lenient = codecs::decode(encoding, bytes);
    const std::optional<std::u16string> strict = codecs::decodeStrict(encoding, bytes);
    const std::string seen = "encoding " + std::to_string(encoding) + ", bytes " +
                             tglot_fuzz::ShowBytes(bytes) + " read " + tglot_fuzz::Show(lenient);
    if (strict) {
        TGLOT_FUZZ_REQUIRE(*strict == lenient,
                           "strictly " + tglot_fuzz::Show(*strict) + "; " + seen);
    } else {
        TGLOT_FUZZ_REQUIRE(lenient.find(kReplacement) != std::u16string::npos,
                           "the strict reader refused; " + seen);
    }
    return lenient;
}

void CheckHostGetBytes(int encoding, const std::u16string& text, std::uint32_t capacity,
                       const std::string& seen) {
    fmx::TextAutoPtr host;
    host->AssignUnicodeWithLength(reinterpret_cast<const fmx::unichar16*>(text.data()),
                                  static_cast<fmx::uint32>(text.size()));
    std::string buffer(capacity + kGuardBytes, kGuard);
    host->GetBytes(buffer.data(), capacity, 0, fmx::Text::kSize_End, encoding);
    std::string expected(buffer.size(), kGuard);
    if (capacity > 0) {
        const std::string written = codecs::encode(encoding, text, capacity - 1);
        expected.replace(0, written.size() + 1, written + '\0');
    }
    TGLOT_FUZZ_REQUIRE(buffer == expected, "GetBytes with capacity " + std::to_string(capacity) +
                                               " wrote " + tglot_fuzz::ShowBytes(buffer) + "; " +
                                               seen);
}

void CheckWriting(int encoding, const std::u16string& text, std::size_t limit) {
    const std::string full = codecs::encode(encoding, text, kNoLimit);
    const std::string limited = codecs::encode(encoding, text, limit);
    const std::string seen = "encoding " + std::to_string(encoding) + ", text " +
                             tglot_fuzz::Show(text) + " wrote " + tglot_fuzz::ShowBytes(full) +
                             ", within " + std::to_string(limit) + " bytes " +
                             tglot_fuzz::ShowBytes(limited);
    TGLOT_FUZZ_REQUIRE(limited.size() <= limit, seen);
    TGLOT_FUZZ_REQUIRE(full.compare(0, limited.size(), limited) == 0, "not a prefix; " + seen);
    CheckWholeCharacters(encoding, full, limited, limit, seen);
    const std::string again = codecs::encode(encoding, codecs::decode(encoding, full), kNoLimit);
    TGLOT_FUZZ_REQUIRE(again == full,
                       "after a round trip " + tglot_fuzz::ShowBytes(again) + "; " + seen);
    CheckHostGetBytes(encoding, text, static_cast<std::uint32_t>(limit), seen);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const int encoding = static_cast<int>(input.below(codecs::kEncodingCount));
    const int defaultEncoding = static_cast<int>(input.below(kConcreteEncodings)) + 1;
    codecs::setDefaultEncoding(defaultEncoding);
    hostsim::setDefaultEncoding(defaultEncoding);
    const bool writeText = input.flag();
    const std::size_t limit = input.byte();
    if (writeText) {
        CheckWriting(encoding, input.restAsUnits(), limit);
    } else {
        CheckWriting(encoding, CheckReading(encoding, input.restAsBytes()), limit);
    }
    return 0;
}
