// Tests of the byte-sequence validity test and the Mac OS X build's decoder step, linked into
// this program with the stand-in host and the Core Foundation stand-in: known valid and invalid
// sequences of every tested encoding, every truncation of a valid text, the untested encodings
// that pass whatever their bytes and without a host call, and the release of every host and
// Core Foundation object, also when a host call fails.
#include "functions/encodings.h"
#include "functions/validity.h"

#include "fault_sweep.h"
#include "functions_support.h"

#if !defined(_WIN32) && !defined(TGLOT_LINUX_SERVER_PLUGIN)
#include "platform/mac/decoder.h"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

int Valid(const std::string& bytes, int encoding) {
    return are_data_valid(bytes.data(), static_cast<int>(bytes.size()), encoding);
}

using tglot_test::HostBytes;

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        hex += {digits[value >> 4], digits[value & 15], ' '};
    }
    return hex;
}

struct MemoryCase {
    const char* encoding;
    std::string bytes;
    int valid;
};

int Number(const char* name) {
    for (int number = 0; number < gEncTableSize; ++number) {
        if (std::string(gEncTable[number]) == name) {
            return number;
        }
    }
    ADD_FAILURE() << "no encoding " << name;
    return 0;
}

class AreDataValid : public ::testing::Test {
protected:
    void TearDown() override {
        hostsim::resetControls();
        EXPECT_EQ(hostsim::liveObjects().texts, texts_);
        EXPECT_EQ(tglot_test::LiveCoreFoundationStrings(), strings_);
    }

    long texts_ = hostsim::liveObjects().texts;
    long strings_ = tglot_test::LiveCoreFoundationStrings();
};

TEST_F(AreDataValid, KnowsTheValidAndInvalidSequencesOfEachTestedEncoding) {
    const MemoryCase rows[] = {
        {"utf8", "\xC3\xA9", 1},
        {"utf8", "plain ascii", 1},
        {"utf8", "\xE2\x82\xAC\xF0\x9F\x98\x80", 1},
        {"utf8", "\xE9", 0},
        {"utf8", "\xC3", 0},
        {"utf8", "a\xC3", 0},
        {"utf8", "\xC3\x41", 0},
        {"utf8", "\xE2\x82", 0},
        {"utf8", "\xF0\x9F\x98", 0},
        {"utf8", "\xC0\x80", 0},
        {"utf8", "\xED\xA0\x80", 0},
        {"utf8", "\xF5\x80\x80\x80", 0},
        {"utf8", "\xFF", 0},
        {"utf8", "\x80", 0},
        {"x-mac-japanese", "\x82\xA0", 1},
        {"x-mac-japanese", "\x82", 0},
        {"x-mac-japanese", "\xE0", 0},
        {"euc-jp", "\xA4\xA2", 1},
        {"euc-jp", "\xA4", 0},
        {"euc-jp", "\xA4\x41", 0},
        {"x-mac-korean", "\xB0\xA1", 1},
        {"x-mac-korean", "\xB0", 0},
        {"euc-kr", "\xB0\xA1", 1},
        {"euc-kr", "\xB0", 0},
        {"euc-kr", "\xB0\x20", 0},
        {"johab", "\x88\x61", 1},
        {"johab", "\x88", 0},
        {"x-mac-chinesetrad", "\xA4\xA4", 1},
        {"x-mac-chinesetrad", "\xA4", 0},
        {"big5", "\xA4\xA4", 1},
        {"big5", "\xA4", 0},
        {"big5", "\xA4\x20", 0},
        {"x-mac-chinesesimp", "\xD6\xD0", 1},
        {"x-mac-chinesesimp", "\xD6", 0},
        {"gb2312", "\xD6\xD0", 1},
        {"gb2312", "\xD6", 0},
        {"gb2312", "\x81\x40", 0}, // 0x81 is no EUC-CN byte; once read as a C1 control
        {"gb2312", "\x80", 0},
        {"gb2312", "\xD6\xA0", 0},
        // No C1 control is a byte of EUC-KR or EUC-JP, and no pair that only Unified Hangul Code
        // has is EUC-KR: 8C 63 once passed in euc-kr, as U+008C "c" (and on Windows as U+B620).
        {"euc-kr", "\x8C\x63", 0},
        {"euc-kr", "\x80", 0},
        {"euc-kr", "\x81\x41", 0},
        {"euc-kr", "\xB0\x41", 0},
        {"euc-jp", "\x8C\x63", 0},
        {"euc-jp", "\x85", 0},
        {"euc-jp", "\x8E\xB1", 1},
    };
    for (const MemoryCase& row : rows) {
        SCOPED_TRACE(std::string(row.encoding) + ": " + Hex(row.bytes));
        EXPECT_EQ(Valid(row.bytes, Number(row.encoding)), row.valid);
    }
}

TEST_F(AreDataValid, RefusesEveryTruncationInsideACharacter) {
    const struct {
        const char* encoding;
        std::u16string text;
    } rows[] = {
        {"utf8", u"a\u00E9\u20AC\U0001F600b"},
        {"x-mac-japanese", u"a\u3042\u6F22\u30AB\uFF76b"},
        {"euc-jp", u"a\u3042\u6F22\u30ABb"},
        {"x-mac-korean", u"a\uAC00\uD55Cb"},
        {"euc-kr", u"a\uAC00\uD55Cb"},
        {"johab", u"a\uAC00\uD55Cb"},
        {"x-mac-chinesetrad", u"a\u4E2D\u6587b"},
        {"big5", u"a\u4E2D\u6587b"},
        {"x-mac-chinesesimp", u"a\u4E2D\u6587b"},
        {"gb2312", u"a\u4E2D\u6587b"},
    };
    for (const auto& row : rows) {
        const int encoding = Number(row.encoding);
        // The byte counts at which a character ends.
        std::set<std::size_t> boundaries;
        for (std::size_t units = 0; units <= row.text.size(); ++units) {
            if (units == row.text.size() ||
                !(row.text[units] >= 0xDC00 && row.text[units] < 0xE000)) {
                boundaries.insert(HostBytes(row.text.substr(0, units), encoding).size());
            }
        }
        const std::string bytes = HostBytes(row.text, encoding);
        ASSERT_GT(bytes.size(), row.text.size()) << row.encoding << ": multi-byte characters";
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            SCOPED_TRACE(std::string(row.encoding) + ": " + Hex(bytes.substr(0, cut)));
            EXPECT_EQ(Valid(bytes.substr(0, cut), encoding), boundaries.count(cut) ? 1 : 0);
        }
    }
}

TEST_F(AreDataValid, PassesAnyBytesOfAnUntestedEncodingWithoutAHostCall) {
    std::string high;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        high.push_back(static_cast<char>(byte));
    }
    for (int encoding = 0; encoding < gEncTableSize; ++encoding) {
        if (tglot_test::IsTested(encoding)) {
            continue;
        }
        SCOPED_TRACE(gEncTable[encoding]);
        hostsim::failNthCall(1, 2);
        EXPECT_EQ(Valid(high, encoding), 1);
        EXPECT_EQ(Valid("\xC3", encoding), 1);
        EXPECT_FALSE(hostsim::injectedFailureHappened());
        hostsim::resetControls();
    }
}

TEST(SBIsTestedEncoding, NamesExactlyTheEncodingsWhoseBytesAreTested) {
    for (int encoding = -1; encoding <= gEncTableSize; ++encoding) {
        SCOPED_TRACE(encoding);
        EXPECT_EQ(SBIsTestedEncoding(encoding), tglot_test::IsTested(encoding));
    }
}

TEST_F(AreDataValid, PassesTheEmptySequenceInEveryEncoding) {
    for (int encoding = 0; encoding < gEncTableSize; ++encoding) {
        SCOPED_TRACE(gEncTable[encoding]);
        EXPECT_EQ(are_data_valid("", 0, encoding), 1);
    }
}

TEST_F(AreDataValid, ReadsExactlyCountBytes) {
    const char bytes[] = "\xC3\xA9\xC3";
    EXPECT_EQ(are_data_valid(bytes, 2, Number("utf8")), 1);
    EXPECT_EQ(are_data_valid(bytes, 3, Number("utf8")), 0);
}

// The round trip's text is what the caller reads the bytes into: after a 1 it is exactly the
// bytes read in the encoding, the answer is are_data_valid's, and so for bytes holding a zero
// byte, which the host may write back whole or not.
TEST_F(AreDataValid, LeavesTheBytesReadInTheTextItTestsThemWith) {
    const MemoryCase rows[] = {
        {"utf8", "\xC3\xA9t\xC3\xA9", 1},
        {"utf8", "\xC3", 0},
        {"utf8", std::string("a\0b", 3), 1},
        {"utf8", std::string("\xC3\0", 2), 0},
        {"utf8", std::string("\0\0", 2), 1},
        {"big5", "\xA4\xA4", 1},
        {"big5", std::string("\xA4\0", 2), 0},
        {"euc-jp", "\xA4\xA2\xA4", 0},
        {"iso-8859-1", "\xE9", 1},
        {"windows-1252", "\x81", 1},
        {"default", "caf\xE9", 1},
    };
    for (const MemoryCase& row : rows) {
        SCOPED_TRACE(std::string(row.encoding) + ": " + Hex(row.bytes));
        const int encoding = Number(row.encoding);
        const auto count = static_cast<int>(row.bytes.size());
        fmx::TextAutoPtr text;
        EXPECT_EQ(SBAssignValidBytes(*text, row.bytes.data(), count, encoding), row.valid);
        EXPECT_EQ(Valid(row.bytes, encoding), row.valid);
        if (row.valid == 1) {
            fmx::TextAutoPtr read;
            read->AssignWithLength(row.bytes.data(), static_cast<fmx::uint32>(count), encoding);
            EXPECT_EQ(tglot_test::Units(*text), tglot_test::Units(*read));
        }
    }
}

// Long bytes are compared with the host's in blocks: a defect or a zero byte just before, at or
// after a block's edge is found as anywhere else.
TEST_F(AreDataValid, ComparesLongBytesAcrossTheEdgesOfItsBlocks) {
    std::string long8;
    while (long8.size() < 3 * 4096) {
        long8 += "\xC3\xA9";
    }
    EXPECT_EQ(Valid(long8, Number("utf8")), 1);
    for (const std::size_t at : {std::size_t{0}, std::size_t{4094}, std::size_t{4095},
                                 std::size_t{4096}, std::size_t{4097}, long8.size() - 1}) {
        for (const char planted : {'\xFF', '\0'}) {
            SCOPED_TRACE(std::to_string(at) + " " + Hex(std::string(1, planted)));
            std::string bytes = long8;
            bytes[at] = planted;
            EXPECT_EQ(Valid(bytes, Number("utf8")), 0);
        }
        std::string zeroBetween = long8;
        zeroBetween.insert(at - at % 2, 1, '\0');
        EXPECT_EQ(Valid(zeroBetween, Number("utf8")), 1) << at;
    }
}

TEST_F(AreDataValid, ReleasesEverythingWhenAHostCallFails) {
    using tglot_test::FaultMode;
    for (const tglot_test::SweepRow& row :
         tglot_test::SweepRows({FaultMode::EachCall, FaultMode::FromEachCall})) {
        SCOPED_TRACE(::testing::PrintToString(row));
        int answer = -1;
        bool thrown = false;
        const uint64_t failing = tglot_test::SweepHostFaults(
            row.mode, row.code,
            [&] {
                answer = -1;
                thrown = false;
                try {
                    answer = Valid("\xE3\x81\x82", Number("utf8"));
                } catch (const std::bad_alloc&) {
                    thrown = true;
                    EXPECT_EQ(row.code, FMX_ErrorOutOfMemory);
                } catch (const std::exception&) {
                    thrown = true;
                    EXPECT_EQ(row.code, FMX_ErrorGeneral);
                }
            },
            [&](bool failed) {
                EXPECT_EQ(thrown, failed);
                if (!failed) {
                    EXPECT_EQ(answer, 1);
                }
            });
        EXPECT_GT(failing, 0u);
    }
}

// A host call that fails with a code the host layer lets pass (neither out of memory nor the
// general failure) writes nothing, so the write back that fails so has not given the bytes back.
// The same test run just before leaves those very bytes in the memory that the comparison
// buffer takes again, on the stack for a short sequence and from the heap for a long one.
TEST_F(AreDataValid, FindsNothingWrittenBackWhenTheHostFailsTheWriteWithAPassedCode) {
    constexpr int32_t kPassedCode = 3;
    std::string longSequence;
    for (int i = 0; i < 300; ++i) {
        longSequence += "\xC3\xA9";
    }
    for (const std::string& bytes : {std::string("\xC3\xA9"), longSequence}) {
        SCOPED_TRACE(bytes.size());
        hostsim::failNthCall(std::numeric_limits<uint64_t>::max(), kPassedCode);
        ASSERT_EQ(Valid(bytes, Number("utf8")), 1);
        const uint64_t writeBack = hostsim::callsSinceArmed(); // the last host call
        hostsim::failNthCall(writeBack, kPassedCode);
        EXPECT_EQ(Valid(bytes, Number("utf8")), 0);
        EXPECT_TRUE(hostsim::injectedFailureHappened());
        hostsim::resetControls();
    }
}

#if !defined(_WIN32) && !defined(TGLOT_LINUX_SERVER_PLUGIN)
TEST(AreDataDecodable, DecodesWithTheCoreFoundationEncodingOfEachTestedNumber) {
    EXPECT_EQ(FM_encodings[1], kCFStringEncodingUTF8);
    EXPECT_EQ(FM_encodings[6], 0x1u);
    EXPECT_EQ(FM_encodings[7], 0x920u);
    EXPECT_EQ(FM_encodings[8], 0x3u);
    EXPECT_EQ(FM_encodings[9], 0x940u);
    EXPECT_EQ(FM_encodings[10], 0x510u);
    EXPECT_EQ(FM_encodings[11], 0x2u);
    EXPECT_EQ(FM_encodings[12], 0xA03u);
    EXPECT_EQ(FM_encodings[13], 0x19u);
    EXPECT_EQ(FM_encodings[14], FM_encodings[13]) << "gb2312 decodes as x-mac-chinesesimp";
    const long strings = tglot_test::LiveCoreFoundationStrings();
    EXPECT_EQ(are_data_decodable("\xD6\xD0", 2, 14), 1);
    EXPECT_EQ(are_data_decodable("\xD6", 1, 14), 0);
    EXPECT_EQ(are_data_decodable("\xC3\xA9", 2, 1), 1);
    EXPECT_EQ(are_data_decodable("\xC3", 1, 1), 0);
    EXPECT_EQ(tglot_test::LiveCoreFoundationStrings(), strings);
}

// The decoder step's allocations: the string of the first try (1), with the default allocator;
// when that gives none, the step's own allocator (2) and the string of the second try through it
// (3). Memory that Core Foundation cannot get, for the step's allocator or for the second try's
// string, is told apart from bytes that it cannot decode; are_data_valid raises the
// out-of-memory exception then.
TEST_F(AreDataValid, TellsMemoryThatRunsOutInTheDecoderStepFromInvalidBytes) {
    struct Shortage {
        const char* what;
        std::vector<std::uint64_t> spared;
    };
    for (const Shortage& shortage : {Shortage{"no memory at all", {}},
                                     Shortage{"memory for the step's allocator only", {2}}}) {
        SCOPED_TRACE(shortage.what);
        hostsim::cf::failAllocationsFrom(1, shortage.spared);
        EXPECT_EQ(are_data_decodable("\xC3\xA9", 2, 1), kSBValidityNoMemory);
        EXPECT_EQ(are_data_decodable("\xD6\xD0", 2, 14), kSBValidityNoMemory);
        EXPECT_THROW(Valid("\xC3\xA9", Number("utf8")), std::bad_alloc);
        fmx::TextAutoPtr text;
        EXPECT_EQ(SBAssignValidBytes(*text, "\xC3\xA9", 2, 1), kSBValidityNoMemory);
        EXPECT_EQ(tglot_test::Units(*text), u"");
        hostsim::cf::failAllocationsFrom(0);
    }
    EXPECT_EQ(are_data_decodable("\xC3", 1, 1), kSBBytesNotValid);
    EXPECT_EQ(are_data_decodable("\xC3\xA9", 2, 1), kSBBytesValid);
    EXPECT_EQ(hostsim::cf::liveCounts().total(), 0);
}

// Under a shortage that leaves the decoder step the memory it needs, the answer is that of the
// bytes: valid bytes whose first try had no memory decode on the second, bytes that are not
// valid (which a refusal gives no string before any is allocated) are refused on the second, and
// valid bytes whose first try had its memory need no second one.
TEST_F(AreDataValid, AnswersForTheBytesWhenTheDecoderStepGetsItsMemory) {
    struct SparingCase {
        const char* what;
        std::string bytes;
        int encoding;
        std::uint64_t failFrom;
        std::vector<std::uint64_t> spared;
        int answer;
        std::uint64_t failed;
    };
    const SparingCase rows[] = {
        {"utf8, memory back for the second try", "\xC3\xA9", 1, 1, {2, 3}, kSBBytesValid, 1},
        {"gb2312, memory back for the second try", "\xD6\xD0", 14, 1, {2, 3}, kSBBytesValid, 1},
        {"utf8 cut short", "\xC3", 1, 2, {}, kSBBytesNotValid, 0},
        {"gb2312 cut short", "\xD6", 14, 2, {}, kSBBytesNotValid, 0},
        {"utf8, memory for the first try", "\xC3\xA9", 1, 2, {}, kSBBytesValid, 0},
    };
    for (const SparingCase& row : rows) {
        SCOPED_TRACE(row.what);
        hostsim::cf::failAllocationsFrom(row.failFrom, row.spared);
        EXPECT_EQ(
            are_data_decodable(row.bytes.data(), static_cast<int>(row.bytes.size()), row.encoding),
            row.answer);
        EXPECT_EQ(hostsim::cf::failedAllocations(), row.failed);
        hostsim::cf::failAllocationsFrom(0);
    }
    EXPECT_EQ(hostsim::cf::liveCounts().total(), 0);
}

// The decoder step cuts long input into pieces where the encoding allows; whatever the piece
// size, its answer must be that of decoding the bytes whole, for valid bytes and for bytes with a
// defect planted at every position.
TEST(AreDataDecodable, AnswersInPiecesAsTheWholeBytesDecode) {
    const std::u16string text = u"a\u00E9\u65E5\u672C b\u8A9E\u3002\U0001F600z\u3042\uAC00";
    const char defects[] = {'\x80', '\xBF', '\xC3', '\xE3', '\xF0', '\x8E', '\x8F', '\xFF', 'A'};
    const long strings = tglot_test::LiveCoreFoundationStrings();
    for (int encoding = 0; encoding < 37; ++encoding) {
        if (!tglot_test::IsTested(encoding)) {
            continue;
        }
        const std::string good = HostBytes(text, encoding);
        std::vector<std::string> inputs = {good, good + good.substr(0, 1)};
        for (std::size_t at = 0; at < good.size(); ++at) {
            for (const char defect : defects) {
                std::string planted = good;
                planted[at] = defect;
                inputs.push_back(planted);
            }
            inputs.push_back(good.substr(0, at));
        }
        for (const std::string& bytes : inputs) {
            const int count = static_cast<int>(bytes.size());
            const int whole =
                are_data_decodable_in_pieces(bytes.data(), count, encoding, count + 1);
            for (const int piece : {1, 2, 3, 4, 5, 7}) {
                SCOPED_TRACE(std::to_string(encoding) + " piece " + std::to_string(piece) + ": " +
                             Hex(bytes));
                EXPECT_EQ(are_data_decodable_in_pieces(bytes.data(), count, encoding, piece),
                          whole);
            }
        }
        EXPECT_EQ(Valid(good, encoding), 1) << encoding;
    }
    EXPECT_EQ(tglot_test::LiveCoreFoundationStrings(), strings);
}

#else

TEST(AreDataDecodable, PassesEverySequenceInABuildWithoutADecoderStep) {
    EXPECT_EQ(are_data_decodable("\xC3", 1, 1), 1);
    EXPECT_EQ(are_data_decodable("\xD6", 1, 14), 1);
}

#endif // the decoder step of each build

} // namespace
