// Tests of the evidence of the checked encodings' forms, linked into this program with the stand-in
// host: -log2 of the chance that bytes of 80 and above drawn at random would form the sequences, in
// the model's units, against sequences worked out by hand; none where the bytes are not made of
// the forms or the encoding's bytes stand alone; the narrower forms the stronger evidence.
#include "functions/sequence_forms.h"

#include "functions_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr fmx::int16 kDefault = 0;
constexpr fmx::int16 kUtf8 = 1;
constexpr fmx::int16 kWindows1252 = 3;
constexpr fmx::int16 kMacJapanese = 6;
constexpr fmx::int16 kEucKr = 9;
constexpr double kUnitsPerBit = 16;

SBCost Evidence(const std::string& bytes, fmx::int16 encoding) {
    return SBFormsEvidence(reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<fmx::uint32>(bytes.size()), encoding);
}

// The model's units for `times` sequences of the chance given by the share of 80-FF that each of
// their high bytes may be.
SBCost UnitsOf(std::initializer_list<int> valuesOfEachByte, int times = 1) {
    double bits = 0;
    for (const int values : valuesOfEachByte) {
        bits -= std::log2(values / 128.0);
    }
    return std::llround(times * bits * kUnitsPerBit);
}

TEST(SBFormsEvidence, IsTheChanceThatRandomHighBytesWouldFormTheSequences) {
    const struct {
        const char* what;
        std::string bytes;
        fmx::int16 encoding;
        SBCost evidence;
    } rows[] = {
        {"no bytes", "", kUtf8, 0},
        {"ASCII alone", "caf", kUtf8, 0},
        {"a two-byte sequence: one of 30 leads, one of 64 trails", "caf\xC3\xA9", kUtf8,
         UnitsOf({30, 64})},
        {"three of them", "\xC3\xA9 \xC3\xA8 \xC3\xAA", kUtf8, UnitsOf({30, 64}, 3)},
        {"E0, then one of 32 trails, then one of 64", "\xE0\xA0\x80", kUtf8, UnitsOf({1, 32, 64})},
        {"an emoji: F0, one of 48, one of 64, one of 64", "\xF0\x9F\x98\x80", kUtf8,
         UnitsOf({1, 48, 64, 64})},
        {"bytes that are not UTF-8", "caf\xE9", kUtf8, 0},
        {"a single-byte set", "caf\xE9", kWindows1252, 0},
        {"the host's own encoding", "caf\xE9", kDefault, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Evidence(row.bytes, row.encoding), row.evidence) << row.what;
    }
}

TEST(SBFormsEvidence, IsStrongerForNarrowerForms) {
    // A UTF-8 pair is rarer by chance than an EUC-KR pair of two bytes of A1-FE.
    const std::string hangul = "\xB0\xA1";
    const std::string accent = "\xC3\xA9";
    EXPECT_GT(Evidence(accent, kUtf8), Evidence(hangul, kEucKr));
    EXPECT_GT(Evidence(hangul, kEucKr), 0);
    // A trail byte of ASCII stands where it stands: only the lead's chance counts.
    EXPECT_LT(Evidence("\x81\x40", kMacJapanese), Evidence("\x81\x80", kMacJapanese));
    EXPECT_GT(Evidence("\x81\x40", kMacJapanese), 0);
}

} // namespace
