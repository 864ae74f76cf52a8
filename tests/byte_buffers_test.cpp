// Tests of the byte buffers, linked into this program with the stand-in host: their sizes up to
// the largest that can be represented, and the byte count before the first zero.
#include "functions/byte_buffers.h"

#include "functions_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using tglot_test::Hex;
using tglot_test::SetUnits;
using tglot_test::Units;

TEST(SBByteBufferSize, IsFourBytesPerUnitAndOneUntilItCannotBeRepresented) {
    constexpr fmx::uint32 kLargestUnits = (static_cast<fmx::uint32>(INT_MAX) - 1) / 4;
    const struct {
        fmx::uint32 units;
        bool representable;
        fmx::uint32 size;
    } rows[] = {
        {0, true, 1},
        {1, true, 5},
        {1u << 20, true, (1u << 22) + 1},
        {kLargestUnits, true, 4 * kLargestUnits + 1},
        {kLargestUnits + 1, false, 0},
        {0x40000000u, false, 0}, // 4 × n + 1 wraps to 1 in 32 bits
        {0xFFFFFFFFu, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.units);
        fmx::uint32 size = 0;
        EXPECT_EQ(SBByteBufferSize(row.units, size), row.representable);
        if (row.representable) {
            EXPECT_EQ(size, row.size);
        }
    }
}

TEST(SBNewByteBuffer, GivesNoBufferForASizeThatCannotBeRepresented) {
    fmx::uint32 size = 0;
    EXPECT_EQ(SBNewByteBuffer(0xFFFFFFFFu, size), nullptr);
    const auto buffer = SBNewByteBuffer(3, size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 13u);
    EXPECT_EQ(SBByteCount(buffer.get(), size), 0u);
}

// The buffer lies within the object up to its inline size and on the heap beyond, and holds
// the whole size asked for either way; a text's buffer has its first and last bytes zero.
TEST(SBBytes, HoldsTheSizeAskedForWithinItselfOrOnTheHeap) {
    for (const fmx::uint32 size :
         {0u, 1u, kSBInlineBytes - 1, kSBInlineBytes, kSBInlineBytes + 1, 4 * kSBInlineBytes}) {
        SCOPED_TRACE(size);
        SBBytes bytes;
        ASSERT_TRUE(bytes.Reserve(size));
        EXPECT_EQ(bytes.Size(), size);
        const auto* data = reinterpret_cast<const char*>(&bytes);
        const bool within = bytes.Data() >= data && bytes.Data() < data + sizeof(bytes);
        EXPECT_EQ(within, size <= kSBInlineBytes);
        std::memset(bytes.Data(), 'x', size); // the sanitizer build catches a short buffer
    }
    for (const fmx::uint32 units : {0u, 64u, 65u}) {
        SCOPED_TRACE(units);
        SBBytes bytes;
        ASSERT_TRUE(bytes.ReserveForText(units));
        EXPECT_EQ(bytes.Size(), 4 * units + 1);
        EXPECT_EQ(bytes.Data()[0], '\0');
        EXPECT_EQ(bytes.Data()[bytes.Size() - 1], '\0');
    }
    SBBytes bytes;
    EXPECT_FALSE(bytes.ReserveForText(0xFFFFFFFFu));
}

TEST(SBByteCount, CountsTheBytesBeforeTheFirstZeroByte) {
    EXPECT_EQ(SBByteCount("ab\0cd", 6), 2u);
    EXPECT_EQ(SBByteCount("\0", 1), 0u);
    EXPECT_EQ(SBByteCount("abc", 3), 3u) << "no zero byte within the size";
}

} // namespace
