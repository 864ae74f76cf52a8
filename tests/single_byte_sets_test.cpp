// Tests of the look-ups over the single-byte sets' generated data, linked into this program with
// the stand-in host: the rows of characters below U+0800, beyond it and of no set, the classes a
// row gives each set, and the byte that stands for a character a set leaves undefined. That the
// data is what the host's converters do is the generated_single_byte_sets test's.
#include "functions/single_byte_sets.h"
#include "functions_support.h"

#include <gtest/gtest.h>

namespace {

fmx::int16 EncodingNamed(const char* name) {
    return static_cast<fmx::int16>(tglot_test::EncodingNumber(name));
}

TEST(SBSingleByteSetOf, NumbersTheSingleByteSetsAndNoOther) {
    for (const char* name : {"default", "utf8", "x-mac-japanese", "euc-kr", "big5", "gb2312"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SBSingleByteSetOf(EncodingNamed(name)), -1);
    }
    EXPECT_EQ(SBSingleByteSetOf(EncodingNamed("dos")), 0);
    EXPECT_EQ(SBSingleByteSetOf(EncodingNamed("iso-8859-15")), kSBSingleByteSetCount - 1);
    for (int set = 0; set < kSBSingleByteSetCount; ++set) {
        EXPECT_EQ(SBSingleByteSetOf(kSBSingleByteSetEncodings[set]), set);
    }
}

TEST(SBWrittenByte, GivesTheByteEachSetWritesACharacterAs) {
    const struct {
        const char* set;
        fmx::unichar16 unit;
        unsigned byte;
    } rows[] = {
        {"windows-1252", u'a', 'a'},    {"x-mac-hebrew", u' ', 0xA0}, // its right-to-left copy
                                                                      // {"windows-1252", 0x00E9,
                                                                      // 0xE9},
        {"windows-1252", 0x2026, 0x85}, // beyond U+0800: the sorted rows
        {"x-mac-roman", 0x00E9, 0x8E},  {"x-mac-roman", 0xF8FF, 0xF0},  {"dos", 0x2592, 0xB1},
        {"windows-1251", 0x0416, 0xC6}, {"windows-1251", 0x00E9, 0}, // a character the set does not
                                                                     // write
        {"windows-1252", 0x4E00, 0},                                 // one that no set writes
        {"windows-1252", 0xD800, 0},                                 // a surrogate half
        {"windows-1257", 0x00A1, 0xA1}, // stands for the byte the set leaves undefined
        {"iso-8859-7", 0x00AE, 0xAE},   {"windows-1257", 0x00A6, 0xA6}, // defined and written
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.set) + " " + std::to_string(row.unit));
        const int set = SBSingleByteSetOf(EncodingNamed(row.set));
        ASSERT_GE(set, 0);
        EXPECT_EQ(SBWrittenByte(row.unit, set), row.byte);
    }
}

TEST(SBWriteRowOfUnit, ClassesEverySetsByteOnce) {
    for (const fmx::unichar16 unit : {0x0041, 0x00C3, 0x00A9, 0x2122, 0x0000, 0x4E00, 0x00E0}) {
        SCOPED_TRACE(unit);
        const SBWriteRow& row = SBWriteRowOfUnit(unit);
        SBSetMask seen = 0;
        for (const SBSetMask sets : row.classes) {
            EXPECT_EQ(seen & sets, 0u);
            seen |= sets;
        }
        EXPECT_EQ(seen, (1u << kSBSingleByteSetCount) - 1);
        const int set = SBSingleByteSetOf(EncodingNamed("windows-1252"));
        const unsigned byte = row.bytes[set];
        const SBByteClass expected = byte == 0      ? kSBByteUnwritten
                                     : byte < 0x80  ? kSBByteAscii
                                     : byte < 0x90  ? kSBByteTrail80
                                     : byte < 0xA0  ? kSBByteTrail90
                                     : byte < 0xC0  ? kSBByteTrailA0
                                     : byte < 0xC2  ? kSBByteNever
                                     : byte < 0xE0  ? kSBByteLead2
                                     : byte == 0xE0 ? kSBByteLeadE0
                                                    : kSBByteLead3;
        EXPECT_NE(row.classes[expected] & (1u << set), 0u);
    }
}

TEST(kSBHighBytesRead, LeavesUndefinedOnlyWhatTheSetLeaves) {
    const int windows1257 = SBSingleByteSetOf(EncodingNamed("windows-1257"));
    EXPECT_EQ(kSBHighBytesRead[windows1257][0xA1 - 0x80], 0);
    EXPECT_EQ(kSBHighBytesRead[windows1257][0xA6 - 0x80], 0x00A6);
    const int macRoman = SBSingleByteSetOf(EncodingNamed("x-mac-roman"));
    EXPECT_EQ(kSBHighBytesRead[macRoman][0x8E - 0x80], 0x00E9);
}

} // namespace
