// Tests of the UTF-8 of the stand-in host's own texts: every scalar value both ways, each kind of
// ill-formed sequence refused where it begins or read as U+FFFD, and unpaired surrogates.
#include "utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hostsim::utf::IllFormed;
using hostsim::utf::isWellFormedUtf16;
using hostsim::utf::toUtf16;
using hostsim::utf::toUtf8;

TEST(Utf8, EveryScalarValueSurvivesTheRoundTrip) {
    for (char32_t scalar = 0; scalar <= 0x10FFFF; ++scalar) {
        if (scalar >= 0xD800 && scalar <= 0xDFFF) {
            continue;
        }
        std::u16string units;
        if (scalar < 0x10000) {
            units.push_back(static_cast<char16_t>(scalar));
        } else {
            units.push_back(static_cast<char16_t>(0xD800 + ((scalar - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF)));
        }
        const std::string bytes = toUtf8(units);
        const std::size_t expectedLength = scalar < 0x80      ? 1
                                           : scalar < 0x800   ? 2
                                           : scalar < 0x10000 ? 3
                                                              : 4;
        ASSERT_EQ(bytes.size(), expectedLength) << std::hex << scalar;
        ASSERT_EQ(toUtf16(bytes, IllFormed::Refuse), units) << std::hex << scalar;
    }
}

TEST(Utf8, IllFormedSequencesAreRefusedWhereTheyBegin) {
    struct Row {
        const char* label;
        std::string bytes;
        std::size_t invalidAt;
    };
    const Row rows[] = {
        {"lone continuation byte", "a\x80", 1},
        {"overlong two bytes", "\xC0\x80", 0},
        {"overlong three bytes", "ab\xE0\x80\x80", 2},
        {"overlong four bytes", "\xF0\x80\x80\x80", 0},
        {"surrogate", "\xED\xA0\x80", 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"cut at the end", "x\xE2\x82", 1},
        {"continuation missing", "\xE2(\xAC", 0},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", 0},
        {"byte FF", "\xFF", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::size_t invalidAt = 99;
        EXPECT_EQ(toUtf16(row.bytes, IllFormed::Refuse, &invalidAt), std::nullopt);
        EXPECT_EQ(invalidAt, row.invalidAt);
    }
}

TEST(Utf8, UnpairedSurrogatesAreWrittenAsReplacementCharacters) {
    EXPECT_EQ(toUtf8(u"a\xD800"
                     "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(toUtf8(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8(u"\xD83D"), "\xEF\xBF\xBD");
}

TEST(Utf8, IllFormedBytesAreReadAsReplacementCharactersWhenAsked) {
    EXPECT_EQ(toUtf16("a\x80"
                      "b\xE2\x82",
                      IllFormed::Replace),
              u"a\uFFFDb\uFFFD\uFFFD");
}

TEST(Utf8, WellFormedUtf16HasEverySurrogateInAPair) {
    EXPECT_TRUE(isWellFormedUtf16(u"a\U0001F600"));
    EXPECT_FALSE(isWellFormedUtf16(u"a\xD83D"));
    EXPECT_FALSE(isWellFormedUtf16(u"\xDE00\xD83D"));
}

} // namespace
