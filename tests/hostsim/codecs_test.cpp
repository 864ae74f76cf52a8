// Tests of the stand-in host's codecs: that each of the 37 numbers converts in the character set
// its name denotes, how ill-formed bytes are read and unwritable characters written, the
// whole-character limit on writing, the strict reader, and the default-encoding setting.
#include "codecs.h"
#include "codecs_platform.h"

#include "../encoding_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace hostsim::codecs;

constexpr std::size_t kNoLimit = 1 << 20;

// Encoding numbers, by the names of the host's table.
constexpr int kDefault = 0;
constexpr int kUtf8 = 1;
constexpr int kDos = 2;
constexpr int kWin1252 = 3;
constexpr int kMacRoman = 4;
constexpr int kLatin1 = 5;
constexpr int kMacJapanese = 6;
constexpr int kEucJp = 7;
constexpr int kMacKorean = 8;
constexpr int kEucKr = 9;
constexpr int kJohab = 10;
constexpr int kMacChineseTrad = 11;
constexpr int kBig5 = 12;
constexpr int kMacChineseSimp = 13;
constexpr int kGb2312 = 14;
constexpr int kMacCyrillic = 15;
constexpr int kWin1251 = 16;
constexpr int kIso8859_5 = 17;
constexpr int kMacCentralEur = 18;
constexpr int kWin1250 = 19;
constexpr int kIso8859_2 = 20;
constexpr int kMacTurkish = 21;
constexpr int kWin1254 = 22;
constexpr int kIso8859_3 = 23;
constexpr int kIso8859_9 = 24;
constexpr int kWin1257 = 25;
constexpr int kIso8859_4 = 26;
constexpr int kMacArabic = 27;
constexpr int kWin1256 = 28;
constexpr int kIso8859_6 = 29;
constexpr int kMacGreek = 30;
constexpr int kWin1253 = 31;
constexpr int kIso8859_7 = 32;
constexpr int kMacHebrew = 33;
constexpr int kWin1255 = 34;
constexpr int kIso8859_8 = 35;
constexpr int kIso8859_15 = 36;

const std::vector<int> kMultiByteEncodings = {kUtf8,   kMacJapanese,   kEucJp, kMacKorean,
                                              kEucKr,  kJohab,         kBig5,  kMacChineseTrad,
                                              kGb2312, kMacChineseSimp};

// The sets whose tables are generated from Perl's Encode.
const std::vector<int> kGeneratedTableEncodings = {kDos,       kMacJapanese,    kMacKorean,
                                                   kJohab,     kMacChineseTrad, kMacChineseSimp,
                                                   kMacArabic, kMacHebrew};

std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
        out += ' ';
    }
    return out;
}

std::string hex(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) {
        static const char digits[] = "0123456789ABCDEF";
        out += "U+";
        for (int shift = 12; shift >= 0; shift -= 4) {
            out += digits[(unit >> shift) & 0xF];
        }
        out += ' ';
    }
    return out;
}

// One character (or short text) and its bytes in one encoding, the same both ways.
struct Mapping {
    int encoding;
    std::string bytes;
    std::u16string text;
};

std::ostream& operator<<(std::ostream& out, const Mapping& row) {
    return out << encodingName(row.encoding) << ": " << hex(row.bytes) << "<-> " << hex(row.text);
}

// Each row tells its set apart from the neighbours that share its script or its bytes.
const std::vector<Mapping> kSetMappings = {
    {kUtf8, "\xC3\xA9", u"\u00E9"},
    {kUtf8, "\xE4\xB8\xAD", u"\u4E2D"},
    {kUtf8, "\xF0\x9F\x98\x80", u"\U0001F600"},
    {kDos, "\x80", u"\u00C7"},
    {kDos, "\xE6", u"\u00B5"},
    {kDos, "\x1A\x1C\x7F", u"\u001A\u001C\u007F"},
    {kWin1252, "\x80", u"\u20AC"},
    {kMacRoman, "\x80", u"\u00C4"},
    {kMacRoman, "\xDB", u"\u20AC"},
    {kLatin1, "\xA4", u"\u00A4"},
    {kLatin1, "\x80", u"\u0080"},
    {kMacJapanese, "\x82\xA0", u"\u3042"},
    {kMacJapanese, "\xB1", u"\uFF71"},
    {kMacJapanese, "\x5C", u"\u00A5"},
    {kMacJapanese, "\x80", u"\\"},
    {kEucJp, "\xA4\xA2", u"\u3042"},
    {kEucJp, "\x8E\xB1", u"\uFF71"},
    {kMacKorean, "\xB0\xA1", u"\uAC00"},
    {kMacKorean, "\x81", u"\u20A9"},
    {kEucKr, "\xB0\xA1", u"\uAC00"},
    {kJohab, "\x88\x61", u"\uAC00"},
    {kJohab, "\x5C", u"\\"},
    {kMacChineseTrad, "\xA4\xA4", u"\u4E2D"},
    {kMacChineseTrad, "\xFD", u"\u00A9"},
    {kBig5, "\xA4\xA4", u"\u4E2D"},
    {kMacChineseSimp, "\xD6\xD0", u"\u4E2D"},
    {kMacChineseSimp, "\xFD", u"\u00A9"},
    {kGb2312, "\xD6\xD0", u"\u4E2D"},
    {kMacCyrillic, "\x80", u"\u0410"},
    {kWin1251, "\xC0", u"\u0410"},
    {kWin1251, "\x80", u"\u0402"},
    {kIso8859_5, "\xB0", u"\u0410"},
    {kMacCentralEur, "\x81", u"\u0100"},
    {kWin1250, "\x8A", u"\u0160"},
    {kWin1250, "\xB9", u"\u0105"},
    {kIso8859_2, "\xB1", u"\u0105"},
    {kIso8859_2, "\xA9", u"\u0160"},
    {kMacTurkish, "\xDA", u"\u011E"},
    {kWin1254, "\xD0", u"\u011E"},
    {kWin1254, "\x80", u"\u20AC"},
    {kIso8859_3, "\xAB", u"\u011E"},
    {kIso8859_3, "\xA6", u"\u0124"},
    {kIso8859_9, "\xD0", u"\u011E"},
    {kWin1257, "\xC0", u"\u0104"},
    {kIso8859_4, "\xA1", u"\u0104"},
    {kMacArabic, "\xC7", u"\u0627"},
    {kMacArabic, "\x8B", u"\u06BA"},
    {kWin1256, "\xC7", u"\u0627"},
    {kWin1256, "\x81", u"\u067E"},
    {kIso8859_6, "\xC7", u"\u0627"},
    {kIso8859_6, "\xAC", u"\u060C"},
    {kMacGreek, "\xA1", u"\u0393"},
    {kWin1253, "\xC1", u"\u0391"},
    {kWin1253, "\xA2", u"\u0386"},
    {kIso8859_7, "\xB6", u"\u0386"},
    {kIso8859_7, "\xA4", u"\u20AC"},
    {kMacHebrew, "\xE0", u"\u05D0"},
    {kWin1255, "\xE0", u"\u05D0"},
    {kWin1255, "\xA4", u"\u20AA"},
    {kIso8859_8, "\xE0", u"\u05D0"},
    {kIso8859_8, "\xA4", u"\u00A4"},
    {kIso8859_15, "\xA4", u"\u20AC"},
    // Mappings to several code points, both ways.
    {kMacHebrew, "\x81", u"\u05F2\u05B7"},
    {kMacJapanese, "\xFF", u"\u2026\uF87F"},
    {kMacJapanese, "\x81\x63", u"\u2026"},
};

class SetMapping : public testing::TestWithParam<Mapping> {};

TEST_P(SetMapping, ReadsTheBytesAsTheCharacter) {
    EXPECT_EQ(hex(decode(GetParam().encoding, GetParam().bytes)), hex(GetParam().text));
}

TEST_P(SetMapping, WritesTheCharacterAsTheBytes) {
    EXPECT_EQ(hex(encode(GetParam().encoding, GetParam().text, kNoLimit)), hex(GetParam().bytes));
}

TEST_P(SetMapping, ReadsTheBytesStrictly) {
    const std::optional<std::u16string> text = decodeStrict(GetParam().encoding, GetParam().bytes);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(hex(*text), hex(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(EverySet, SetMapping, testing::ValuesIn(kSetMappings));

TEST(SetMappings, CoverEveryEncodingNumber) {
    std::vector<bool> covered(kEncodingCount, false);
    for (const Mapping& row : kSetMappings) {
        covered[static_cast<std::size_t>(row.encoding)] = true;
    }
    for (int encoding = 1; encoding < kEncodingCount; ++encoding) {
        EXPECT_TRUE(covered[static_cast<std::size_t>(encoding)]) << encodingName(encoding);
    }
}

TEST(EncodingNames, FollowTheHostTable) {
    static_assert(kEncodingCount == tglot_test::kEncodingNameCount, "37 encodings");
    for (int encoding = 0; encoding < kEncodingCount; ++encoding) {
        EXPECT_STREQ(encodingName(encoding), tglot_test::kEncodingNames[encoding]) << encoding;
        EXPECT_TRUE(isValidEncoding(encoding)) << encoding;
    }
}

TEST(EncodingNumbers, OutsideTheTableAreNoEncoding) {
    for (int encoding : {-1, kEncodingCount, 1000, -32764}) {
        SCOPED_TRACE(encoding);
        EXPECT_FALSE(isValidEncoding(encoding));
        EXPECT_EQ(effectiveEncoding(encoding), -1);
        EXPECT_STREQ(encodingName(encoding), "");
        EXPECT_EQ(decode(encoding, "abc"), u"");
        EXPECT_EQ(encode(encoding, u"abc", kNoLimit), "");
        EXPECT_FALSE(decodeStrict(encoding, "abc").has_value());
    }
}

TEST(EveryEncoding, ConvertsAsciiAndEmptyInputUnchanged) {
    for (int encoding = 0; encoding < kEncodingCount; ++encoding) {
        SCOPED_TRACE(encodingName(encoding));
        EXPECT_EQ(decode(encoding, "Az09 ~"), u"Az09 ~");
        EXPECT_EQ(decode(encoding, ""), u"");
        EXPECT_EQ(decodeStrict(encoding, ""), std::optional<std::u16string>(u""));
        EXPECT_EQ(encode(encoding, u"", kNoLimit), "");
    }
}

// Whatever a generated set reads, it writes back as bytes that read the same: checks the writing
// tables against the reading tables over every single byte and every two-byte sequence. (ICU's
// sets also read some sequences one way only, such as euc-jp's 0x8E 0xE0 as U+00A2, which ICU
// writes only through a fallback to another character; those are written as "?".)
TEST(GeneratedTables, WriteWhatTheyReadAsBytesThatReadTheSame) {
    for (int encoding : kGeneratedTableEncodings) {
        SCOPED_TRACE(encodingName(encoding));
        int mismatches = 0;
        for (unsigned sequence = 0; sequence < 0x10000 && mismatches < 5; ++sequence) {
            std::string bytes;
            if (sequence >= 0x100) {
                bytes += static_cast<char>(sequence >> 8);
            }
            bytes += static_cast<char>(sequence & 0xFF);
            const std::optional<std::u16string> text = decodeStrict(encoding, bytes);
            if (!text) {
                continue;
            }
            const std::string written = encode(encoding, *text, kNoLimit);
            if (decodeStrict(encoding, written) != text) {
                ADD_FAILURE() << hex(bytes) << "reads as " << hex(*text) << "but is written as "
                              << hex(written);
                ++mismatches;
            }
        }
    }
}

// How bytes that are not valid in a set are read: one U+FFFD for each ill-formed sequence.
struct IllFormed {
    int encoding;
    std::string bytes;
    std::u16string text;
};

std::ostream& operator<<(std::ostream& out, const IllFormed& row) {
    return out << encodingName(row.encoding) << ": " << hex(row.bytes);
}

const std::vector<IllFormed> kIllFormed = {
    {kUtf8, "\xC3", u"\uFFFD"},
    {kUtf8, "a\xC3", u"a\uFFFD"},
    {kUtf8, "\xE9t\xE9", u"\uFFFDt\uFFFD"},
    {kUtf8, "\xE2\x82", u"\uFFFD"},
    {kUtf8, "\xE2\x82z", u"\uFFFDz"},
    {kUtf8, "\xF0\x9F\x98", u"\uFFFD"},
    {kUtf8, "\xFF\xFE", u"\uFFFD\uFFFD"},
    {kUtf8, "\xC0\xAF", u"\uFFFD\uFFFD"},
    {kUtf8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {kMacJapanese, "\x82", u"\uFFFD"},
    {kMacJapanese, "\x82 ", u"\uFFFD "},
    {kMacJapanese, "\xF0", u"\uFFFD"},
    {kEucJp, "\xA4", u"\uFFFD"},
    {kEucJp, "\xA4 ", u"\uFFFD "},
    {kMacKorean, "\xB0", u"\uFFFD"},
    {kMacKorean, "\xB0 ", u"\uFFFD "},
    {kMacKorean, "\x85", u"\uFFFD"},
    {kEucKr, "\xB0", u"\uFFFD"},
    {kEucKr, "\xB0 ", u"\uFFFD "},
    {kJohab, "\x88", u"\uFFFD"},
    {kJohab, "\x88 ", u"\uFFFD "},
    {kJohab, "\xFF", u"\uFFFD"},
    {kMacChineseTrad, "\xA4", u"\uFFFD"},
    {kMacChineseTrad, "\xA4 ", u"\uFFFD "},
    {kBig5, "\xA4", u"\uFFFD"},
    {kBig5, "\xA4 ", u"\uFFFD "},
    {kMacChineseSimp, "\xD6", u"\uFFFD"},
    {kMacChineseSimp, "\xD6 ", u"\uFFFD "},
    {kGb2312, "\xD6", u"\uFFFD"},
    {kGb2312, "\xD6 ", u"\uFFFD "},
    // gb2312 is EUC-CN: 0x80 to 0xA0 and 0xFF are no byte of it, never C1 controls (nor, over
    // GBK's code page on Windows, the euro sign or the first byte of a GBK pair). 81 40 once
    // read as U+0081 "@" and passed the validity test.
    {kGb2312, "\x81\x40", u"\uFFFD@"},
    {kGb2312, "\x80", u"\uFFFD"},
    {kGb2312, "a\x85z", u"a\uFFFDz"},
    {kGb2312, "\x9F\xA0", u"\uFFFD\uFFFD"},
    {kGb2312, "\xFF", u"\uFFFD"},
    {kGb2312, "\xD6\x81", u"\uFFFD\uFFFD"},
    {kGb2312, "\xD6\xFF", u"\uFFFD"},
    // 0xA0, like 0xFF, can follow nothing and goes with a first byte before it, as ICU reads it;
    // over GBK's code page the two once read as two.
    {kGb2312, "\xD6\xA0", u"\uFFFD"},
    // GB 2312 leaves the rows 0xAA-0xAF and 0xF8-0xFE empty, and the cells D7 FA to D7 FE; ICU's
    // table reads them as private-use characters (AA AA as U+E0AD, which the Mac decoder step
    // then refused) or, in row 0xFE, as IBM's additions (FE E0 as U+2170).
    {kGb2312, "\xAA\xAA", u"\uFFFD"},
    {kGb2312, "\xF8\xA1z", u"\uFFFDz"},
    {kGb2312, "\xFE\xE0\xD6\xD0", u"\uFFFD\u4E2D"},
    {kGb2312, "\xD7\xFA", u"\uFFFD"},
    // euc-kr is EUC-KR: 0x80 to 0xA0 and 0xFF are no byte of it, never C1 controls (nor, over
    // Unified Hangul Code's code page on Windows, the first or second byte of a pair that only
    // that code page has). 8C 63 once read as U+008C "c", and as the syllable U+B620 on Windows,
    // and passed the validity test.
    {kEucKr, "\x8C\x63", u"\uFFFDc"},
    {kEucKr, "\x80", u"\uFFFD"},
    {kEucKr, "a\x85z", u"a\uFFFDz"},
    {kEucKr, "\x9F\xA0", u"\uFFFD\uFFFD"},
    {kEucKr, "\x81\x41", u"\uFFFDA"},
    {kEucKr, "\xB0\x41", u"\uFFFDA"},
    {kEucKr, "\xB0\x81", u"\uFFFD\uFFFD"},
    {kEucKr, "\xB0\xA0", u"\uFFFD"},
    {kEucKr, "\xB0\xFF", u"\uFFFD"},
    // euc-jp is EUC-JP: 0x8E and 0x8F only begin a sequence, and the other bytes of 0x80 to
    // 0x9F are no byte of it, never C1 controls. A first byte followed by one of them stands
    // alone, and that byte is read anew.
    {kEucJp, "\x8C\x63", u"\uFFFDc"},
    {kEucJp, "\x80", u"\uFFFD"},
    {kEucJp, "a\x9Fz", u"a\uFFFDz"},
    {kEucJp, "\xA4\x85", u"\uFFFD\uFFFD"},
    {kEucJp, "\xA4\x8E\xB1", u"\uFFFD\uFF71"},
    {kEucJp, "\x8E\x85", u"\uFFFD\uFFFD"},
    {kEucJp, "\x8F\x90", u"\uFFFD\uFFFD"},
    // Single-byte sets: a byte with no character reads as U+FFFD, never as U+001A.
    {kIso8859_3, "\xA5", u"\uFFFD"},
    {kIso8859_6, "a\xA1z", u"a\uFFFDz"},
    {kIso8859_7, "\xFF", u"\uFFFD"},
    {kIso8859_8, "\xA1", u"\uFFFD"},
};

class IllFormedBytes : public testing::TestWithParam<IllFormed> {};

TEST_P(IllFormedBytes, ReadAsOneReplacementEach) {
    EXPECT_EQ(hex(decode(GetParam().encoding, GetParam().bytes)), hex(GetParam().text));
}

TEST_P(IllFormedBytes, AreRefusedByTheStrictReader) {
    EXPECT_FALSE(decodeStrict(GetParam().encoding, GetParam().bytes).has_value());
}

INSTANTIATE_TEST_SUITE_P(EverySet, IllFormedBytes, testing::ValuesIn(kIllFormed));

// Text written, read back and written again gives the same bytes in every encoding: the byte
// written for what a set cannot write reads as a character that is written as that byte again.
// x-mac-hebrew once wrote "?" itself as 0xBF, its right-to-left copy, while writing what it
// cannot write as 0x3F.
TEST(EveryEncoding, WritesStablyAfterOneRoundTrip) {
    const std::u16string text = u"a?\u4E2D\u05D0\u0627\uAC00\u20AC\u0085\U0001F600?\xD800";
    for (int encoding = 0; encoding < kEncodingCount; ++encoding) {
        SCOPED_TRACE(encodingName(encoding));
        const std::string written = encode(encoding, text, kNoLimit);
        EXPECT_EQ(hex(encode(encoding, decode(encoding, written), kNoLimit)), hex(written));
    }
}

TEST(GeneratedTables, WriteTheQuestionMarkAsTheByteOfWhatTheyCannotWrite) {
    for (int encoding : kGeneratedTableEncodings) {
        SCOPED_TRACE(encodingName(encoding));
        EXPECT_EQ(hex(encode(encoding, u"?\U0001F600", kNoLimit)), hex("??"));
    }
    EXPECT_EQ(decode(kMacHebrew, "\xBF"), u"?") << "the right-to-left copy still reads";
}

TEST(StrictReading, RefusesATruncatedCharacterOfEveryMultiByteSet) {
    for (int encoding : kMultiByteEncodings) {
        SCOPED_TRACE(encodingName(encoding));
        const std::string whole = encode(encoding, u"\u4E2D", kNoLimit); // 中, two bytes or more
        ASSERT_GE(whole.size(), 2u);
        EXPECT_TRUE(decodeStrict(encoding, "x" + whole).has_value());
        for (std::size_t cut = 1; cut < whole.size(); ++cut) {
            EXPECT_FALSE(decodeStrict(encoding, "x" + whole.substr(0, cut)).has_value()) << cut;
            // No set takes a blank as a second byte.
            EXPECT_FALSE(decodeStrict(encoding, whole.substr(0, cut) + " ").has_value()) << cut;
        }
    }
}

// The EUC sets have no single bytes 0x80 to 0x9F (in EUC-JP, 0x8E and 0x8F only begin
// sequences): each such byte alone reads as U+FFFD and is refused strictly, and every C1 control
// is written as "?".
TEST(EucSets, ReadNoC1ControlsAndWriteNone) {
    for (int encoding : {kEucJp, kEucKr, kGb2312}) {
        for (char16_t unit = 0x80; unit <= 0x9F; ++unit) {
            const std::string byte(1, static_cast<char>(unit));
            SCOPED_TRACE(std::string(encodingName(encoding)) + ": " + hex(byte));
            EXPECT_EQ(hex(decode(encoding, byte)), hex(u"\uFFFD"));
            EXPECT_FALSE(decodeStrict(encoding, byte).has_value());
            EXPECT_EQ(hex(encode(encoding, std::u16string(1, unit), kNoLimit)), hex("?"));
        }
    }
}

// EUC-KR holds 2,350 of the 11,172 Hangul syllables, each a pair of 0xA1-0xFE; the other 8,822
// are Unified Hangul Code's alone and are written as "?", in every build.
TEST(EucSets, EucKrWritesOnlyItsOwnHangulSyllables) {
    constexpr char16_t kFirstSyllable = 0xAC00;
    constexpr char16_t kLastSyllable = 0xD7A3;
    int unwritable = 0;
    for (char16_t syllable = kFirstSyllable; syllable <= kLastSyllable; ++syllable) {
        const std::string bytes = encode(kEucKr, std::u16string(1, syllable), kNoLimit);
        if (bytes == "?") {
            ++unwritable;
            continue;
        }
        SCOPED_TRACE(hex(std::u16string(1, syllable)) + "as " + hex(bytes));
        ASSERT_EQ(bytes.size(), 2u);
        for (const char byte : bytes) {
            EXPECT_GE(static_cast<unsigned char>(byte), 0xA1);
            EXPECT_LE(static_cast<unsigned char>(byte), 0xFE);
        }
        EXPECT_EQ(decodeStrict(kEucKr, bytes),
                  std::optional<std::u16string>(std::u16string(1, syllable)));
    }
    EXPECT_EQ(unwritable, 8822);
}

// Characters the set cannot write become "?", one for each character.
struct Unwritable {
    int encoding;
    std::u16string text;
    std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const Unwritable& row) {
    return out << encodingName(row.encoding) << ": " << hex(row.text);
}

const std::vector<Unwritable> kUnwritable = {
    {kWin1252, u"a\u4E2Db", "a?b"},
    {kWin1252, u"\U0001F600", "?"},
    {kLatin1, u"\u20AC", "?"},
    {kIso8859_15, u"\u00A4", "?"},
    {kDos, u"\u20AC", "?"},
    {kEucKr, u"\u0E01\uAC00", "?\xB0\xA1"},
    {kGb2312, u"\uAC00", "?"},
    {kMacJapanese, u"\uAC00\u3042", "?\x82\xA0"},
    // gb2312 writes no byte that it would read as U+FFFD: C1 controls, the euro sign and the
    // characters only GBK has are characters it cannot write.
    {kGb2312, u"a\u0085b", "a?b"},
    {kGb2312, u"\u0080\u009F", "??"},
    {kGb2312, u"\u20AC", "?"},
    {kGb2312, u"\u4E02\u4E2D", "?\xD6\xD0"},
    // GB 2312 has no private-use characters, which ICU's table wrote in the rows that GB 2312
    // leaves empty (U+E0AD as AA AA), nor IBM's additions that it wrote in row 0xFE (U+2010 as
    // FE F3), which code page 936 writes as GBK's pairs.
    {kGb2312, u"\uE0AD", "?"},
    {kGb2312, u"a\uE000\uF8FFb", "a??b"},
    {kGb2312, u"\u2010\u30FC\u3231\u4E2D", "???\xD6\xD0"},
    // euc-kr and euc-jp write no byte that they would read as U+FFFD: C1 controls are
    // characters they cannot write, and so are the Hangul syllables that only Unified Hangul
    // Code has (U+B620 once written as 8C 63 on Windows).
    {kEucKr, u"a\u0085b", "a?b"},
    {kEucKr, u"\u0080\u009F", "??"},
    {kEucKr, u"\uB620", "?"},
    {kEucKr, u"\uAC02\uAC00", "?\xB0\xA1"},
    {kEucJp, u"a\u0085b", "a?b"},
    {kEucJp, u"\u0080\u008E\u008F\u009F", "????"},
    {kEucJp, u"\u008E\uFF71", "?\x8E\xB1"},
    {kJohab, u"\u0E01", "?"},
    {kMacHebrew, u"\u4E2D", "?"},
    {kMacArabic, u"\U0001F600", "?"},
    {kUtf8, u"a\xD800z", "a?z"},
    {kUtf8, u"\xDC00", "?"},
    {kUtf8, u"\xD83D", "?"},
    {kWin1252, u"\xD800", "?"},
    {kMacKorean, u"a\xDC00", "a?"},
    {kMacKorean, u"\xD83D", "?"},
};

class UnwritableCharacters : public testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableCharacters, AreWrittenAsQuestionMarks) {
    EXPECT_EQ(hex(encode(GetParam().encoding, GetParam().text, kNoLimit)), hex(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(EverySet, UnwritableCharacters, testing::ValuesIn(kUnwritable));

// The longest run of whole characters of the text, written one code point at a time, that fits
// in maxBytes: the slow and obviously correct reference for the limit on writing.
std::string wholeCharactersWithin(int encoding, std::u16string_view text, std::size_t maxBytes) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size();) {
        const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        const std::size_t units = pair ? 2 : 1;
        const std::string character = encode(encoding, text.substr(i, units), kNoLimit);
        if (bytes.size() + character.size() > maxBytes) {
            break;
        }
        bytes += character;
        i += units;
    }
    return bytes;
}

TEST(WritingLimit, KeepsWholeCharactersAtEveryLimit) {
    const std::u16string mixed = u"a\u00E9\u4E2D\U0001F600\u3042b\u20AC\u05D0\uAC00";
    for (int encoding = 1; encoding < kEncodingCount; ++encoding) {
        const std::string whole = encode(encoding, mixed, kNoLimit);
        for (std::size_t maxBytes = 0; maxBytes <= whole.size() + 1; ++maxBytes) {
            SCOPED_TRACE(std::string(encodingName(encoding)) + " within " +
                         std::to_string(maxBytes));
            EXPECT_EQ(hex(encode(encoding, mixed, maxBytes)),
                      hex(wholeCharactersWithin(encoding, mixed, maxBytes)));
        }
    }
}

// Long texts are written in pieces; a limit near a piece boundary, with a surrogate pair across
// it, still keeps whole characters.
TEST(WritingLimit, KeepsWholeCharactersAcrossLongText) {
    const std::u16string text =
        std::u16string(1023, u'a') + u"\U0001F600" + std::u16string(700, u'\u00E9') + u"\u4E2D";
    for (int encoding : {kUtf8, kEucJp, kWin1252, kMacJapanese}) {
        const std::string whole = encode(encoding, text, kNoLimit);
        for (std::size_t maxBytes : {1022u, 1023u, 1024u, 1025u, 1026u, 1027u, 1028u, 1500u}) {
            SCOPED_TRACE(std::string(encodingName(encoding)) + " within " +
                         std::to_string(maxBytes));
            EXPECT_EQ(encode(encoding, text, maxBytes),
                      wholeCharactersWithin(encoding, text, maxBytes));
        }
        EXPECT_EQ(encode(encoding, text, whole.size() - 1),
                  wholeCharactersWithin(encoding, text, whole.size() - 1));
    }
}

TEST(WritingLimit, WritesNothingOfACharacterThatDoesNotFit) {
    EXPECT_EQ(encode(kUtf8, u"\u00E9", 1), "");
    EXPECT_EQ(encode(kUtf8, u"a\u00E9", 2), "a");
    EXPECT_EQ(encode(kUtf8, u"\U0001F600", 3), "");
    EXPECT_EQ(encode(kUtf8, u"\U0001F600", 4), "\xF0\x9F\x98\x80");
    EXPECT_EQ(encode(kEucJp, u"\u3042\u3044", 3), "\xA4\xA2");
    EXPECT_EQ(encode(kMacJapanese, u"\u3042\u3044", 3), "\x82\xA0");
    EXPECT_EQ(encode(kJohab, u"\uAC00", 1), "");
    EXPECT_EQ(encode(kWin1252, u"abc", 0), "");
    EXPECT_EQ(encode(kWin1252, u"abc", 2), "ab");
}

TEST(WritingLimit, NeverSplitsAMappingToSeveralCodePoints) {
    // In x-mac-hebrew the pair U+05F2 U+05B7 is the one byte 0x81, and U+05B7 alone is 0xCC.
    EXPECT_EQ(hex(encode(kMacHebrew, u"\u05F2\u05B7\u05B7", 1)), hex("\x81"));
    EXPECT_EQ(hex(encode(kMacHebrew, u"\u05F2\u05B7\u05B7", 2)), hex("\x81\xCC"));
}

// The sets whose tables come from Perl's Encode: what the build does where Encode has no mapping
// or several.
TEST(GeneratedTables, ReadTheAsciiBytesThatEncodeLeavesUnmapped) {
    EXPECT_EQ(decode(kMacArabic, "a (1) b"), u"a (1) b");
    EXPECT_EQ(decode(kMacHebrew, "0-9 [x]"), u"0-9 [x]");
    for (int encoding : kGeneratedTableEncodings) {
        SCOPED_TRACE(encodingName(encoding));
        EXPECT_EQ(decodeStrict(encoding, "\x7F"), std::optional<std::u16string>(u"\x7F"));
        EXPECT_EQ(encode(encoding, u"\x7F", kNoLimit), "\x7F");
    }
}

TEST(GeneratedTables, WriteTheSequenceThatEncodeWrites) {
    // x-mac-arabic has the space and the parentheses twice (left-to-right and right-to-left);
    // both read the same, and Encode writes the right-to-left ones.
    EXPECT_EQ(decode(kMacArabic, "\x20\xA0\x28\xA8"), u"  ((");
    EXPECT_EQ(hex(encode(kMacArabic, u" (", kNoLimit)), hex("\xA0\xA8"));
    EXPECT_EQ(hex(encode(kMacHebrew, u"0", kNoLimit)), hex("\xB0"));
}

TEST(GeneratedTables, ReadAnUnmappedPairAsOneReplacement) {
    // 0x82 0x40 has a valid second byte but no character in x-mac-japanese.
    EXPECT_EQ(hex(decode(kMacJapanese, "\x82\x40z")), hex(u"\uFFFDz"));
    EXPECT_FALSE(decodeStrict(kMacJapanese, "\x82\x40").has_value());
}

TEST(LongInput, IsConvertedWhole) {
    std::u16string text;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        text += u"\u4E2Dz\U0001F600";
        expected += "\xE4\xB8\xADz\xF0\x9F\x98\x80";
    }
    EXPECT_EQ(encode(kUtf8, text, kNoLimit), expected);
    EXPECT_EQ(decode(kUtf8, expected), text);
    const std::string hebrew(50000, '\xC0'); // each byte reads as three code points
    EXPECT_EQ(decode(kMacHebrew, hebrew).size(), 3 * hebrew.size());
    EXPECT_EQ(encode(kMacHebrew, decode(kMacHebrew, hebrew), kNoLimit), hebrew);
}

// Restores the host setting that a test changes.
class DefaultEncoding : public testing::Test {
protected:
    void TearDown() override { setDefaultEncoding(kWindows1252); }
};

TEST_F(DefaultEncoding, IsWindows1252UnlessSet) {
    EXPECT_EQ(defaultEncoding(), kWin1252);
    EXPECT_EQ(effectiveEncoding(kDefault), kWin1252);
    EXPECT_EQ(decode(kDefault, "\x80"), u"\u20AC");
    EXPECT_EQ(encode(kDefault, u"\u20AC", kNoLimit), "\x80");
}

TEST_F(DefaultEncoding, FollowsTheSetting) {
    ASSERT_TRUE(setDefaultEncoding(kMacRoman));
    EXPECT_EQ(defaultEncoding(), kMacRoman);
    EXPECT_EQ(decode(kDefault, "\x80"), u"\u00C4");
    EXPECT_EQ(encode(kDefault, u"\u00C4", kNoLimit), "\x80");
    ASSERT_TRUE(setDefaultEncoding(kMacJapanese));
    EXPECT_EQ(decode(kDefault, "\x82\xA0"), u"\u3042");
    EXPECT_FALSE(decodeStrict(kDefault, "\x82").has_value());
    ASSERT_TRUE(setDefaultEncoding(kUtf8));
    EXPECT_EQ(encode(kDefault, u"\u00E9", 1), "");
}

TEST_F(DefaultEncoding, RefusesNumbersThatAreNoConcreteEncoding) {
    ASSERT_TRUE(setDefaultEncoding(kIso8859_15));
    for (int encoding : {kDefault, -1, kEncodingCount}) {
        SCOPED_TRACE(encoding);
        EXPECT_FALSE(setDefaultEncoding(encoding));
        EXPECT_EQ(defaultEncoding(), kIso8859_15);
    }
}

} // namespace

namespace {

// The shortcuts and the chunking must give exactly what the converters give on their own. The
// texts: ASCII alone, and ASCII with one other character (two bytes or more in some set, a
// surrogate pair, a C1 control) at each position.
std::vector<std::u16string> shortcutTexts() {
    std::vector<std::u16string> texts = {u"", u"a", u"ASCII only: 0-9, ~ and \"\\\"",
                                         std::u16string(40, u'x')};
    const std::u16string ascii = u"0123456789abcdefghij";
    for (const char16_t* other : {u"\u00E9", u"\u4E2D", u"\U0001F600", u"\u3042", u"\u0080"}) {
        for (std::size_t at = 0; at <= ascii.size(); ++at) {
            texts.push_back(ascii.substr(0, at) + other + ascii.substr(at));
        }
    }
    return texts;
}

// Every ASCII byte, some of which a set may read as another character (x-mac-japanese reads
// 0x5C as the yen sign); ASCII bytes with one byte of 0x80 or above at each position, ill-formed
// or not, by set.
std::vector<std::string> shortcutBytes() {
    std::string everyAsciiByte;
    for (int byte = 0; byte < 0x80; ++byte) {
        everyAsciiByte += static_cast<char>(byte);
    }
    std::vector<std::string> bytes = {"", "plain", std::string(40, 'b'), everyAsciiByte};
    const std::string ascii = "0123456789abcdefghij";
    for (const char* other : {"\x80", "\xA4", "\xC3", "\xFF", "\xA4\xA2"}) {
        for (std::size_t at = 0; at <= ascii.size(); ++at) {
            bytes.push_back(ascii.substr(0, at) + other + ascii.substr(at));
        }
    }
    return bytes;
}

// Every set's bytes of every shortcut text, and the shortcut byte strings.
std::vector<std::string> bytesToRead(int encoding) {
    std::vector<std::string> all = shortcutBytes();
    for (const std::u16string& text : shortcutTexts()) {
        all.push_back(encode(encoding, text, kNoLimit));
    }
    return all;
}

// Turns a control back to what it was when the test ends.
class ConversionControls : public testing::Test {
protected:
    void TearDown() override {
        setAsciiShortcut(true);
        setConversionChunk(std::size_t{1} << 28);
    }
};

TEST_F(ConversionControls, AsciiShortcutReadsAsTheConverterDoes) {
    for (int encoding = 1; encoding < kEncodingCount; ++encoding) {
        for (const std::string& bytes : bytesToRead(encoding)) {
            SCOPED_TRACE(std::string(encodingName(encoding)) + ": " + hex(bytes));
            setAsciiShortcut(false);
            const std::u16string slow = decode(encoding, bytes);
            const std::optional<std::u16string> slowStrict = decodeStrict(encoding, bytes);
            setAsciiShortcut(true);
            EXPECT_EQ(hex(decode(encoding, bytes)), hex(slow));
            EXPECT_EQ(decodeStrict(encoding, bytes), slowStrict);
        }
    }
}

TEST_F(ConversionControls, ChunksReadAsOneCallDoes) {
    for (int encoding = 1; encoding < kEncodingCount; ++encoding) {
        for (const std::string& bytes : bytesToRead(encoding)) {
            const std::u16string whole = decode(encoding, bytes);
            const std::optional<std::u16string> wholeStrict = decodeStrict(encoding, bytes);
            setAsciiShortcut(false); // so that the chunks fall inside the other characters
            for (std::size_t chunk : {4u, 5u, 7u}) {
                SCOPED_TRACE(std::string(encodingName(encoding)) + " in chunks of " +
                             std::to_string(chunk) + ": " + hex(bytes));
                setConversionChunk(chunk);
                EXPECT_EQ(hex(decode(encoding, bytes)), hex(whole));
                EXPECT_EQ(decodeStrict(encoding, bytes), wholeStrict);
            }
            setConversionChunk(std::size_t{1} << 28);
            setAsciiShortcut(true);
        }
    }
}

// Reading into a text that has a content of its own gives what decode gives, whatever the text
// held and however long the input: ASCII below, at and above the length that is widened on the
// stack, and with one byte of 0x80 or above at its start, middle and end.
TEST_F(ConversionControls, DecodingIntoATextGivesWhatDecodeGives) {
    std::vector<std::string> inputs;
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 63u, 64u, 65u, 200u}) {
        const std::string ascii(length, 'q');
        inputs.push_back(ascii);
        for (std::size_t at : {std::size_t{0}, length / 2, length}) {
            inputs.push_back(ascii.substr(0, at) + "\xE9" + ascii.substr(at));
        }
    }
    const std::vector<std::u16string> before = {u"", u"xy", std::u16string(100, u'z')};
    for (int encoding : {kUtf8, kWin1252, kMacJapanese, kGb2312}) {
        for (const std::string& bytes : inputs) {
            for (const std::u16string& held : before) {
                SCOPED_TRACE(std::string(encodingName(encoding)) + ": " + hex(bytes) + "into " +
                             std::to_string(held.size()) + " units");
                std::u16string text = held;
                decodeInto(encoding, bytes, text);
                EXPECT_EQ(hex(text), hex(decode(encoding, bytes)));
            }
        }
    }
}

// Writing straight into the room: at every room and chunk size, the whole characters that fit
// (the reference writes one code point at a time), and not one byte touched beyond them.
TEST_F(ConversionControls, WritingIntoTheRoomKeepsWholeCharactersAndTouchesNothingBeyond) {
    constexpr char kUntouched = '\x5A';
    for (int encoding = 1; encoding < kEncodingCount; ++encoding) {
        for (const std::u16string& text : shortcutTexts()) {
            const std::string whole = encode(encoding, text, kNoLimit);
            for (std::size_t chunk : {std::size_t{1} << 28, std::size_t{4}, std::size_t{7}}) {
                setConversionChunk(chunk);
                for (std::size_t room = 0; room <= whole.size() + 1; ++room) {
                    SCOPED_TRACE(std::string(encodingName(encoding)) + " " + hex(text) + "within " +
                                 std::to_string(room) + ", chunks of " + std::to_string(chunk));
                    std::string buffer(whole.size() + 8, kUntouched);
                    const std::size_t written = encodeInto(encoding, text, buffer.data(), room);
                    ASSERT_LE(written, room);
                    EXPECT_EQ(hex(buffer.substr(0, written)),
                              hex(wholeCharactersWithin(encoding, text, room)));
                    EXPECT_EQ(buffer.find_first_not_of(kUntouched, written), std::string::npos);
                }
            }
        }
    }
}

} // namespace

namespace {

// Texts for writing into a room larger than what is written: long enough that a converter may
// use the room beyond its output as scratch, with surrogate pairs (which most sets write as one
// "?", fewer bytes than units) and lone surrogates at the start, middle and end.
struct RoomText {
    const char* label;
    std::u16string text;
};

std::ostream& operator<<(std::ostream& out, const RoomText& row) {
    return out << row.label;
}

std::u16string repeated(std::u16string_view piece, std::size_t times) {
    std::u16string text;
    for (std::size_t k = 0; k < times; ++k) {
        text += piece;
    }
    return text;
}

const std::vector<RoomText> kRoomTexts = {
    // Found by the codecs fuzz target: ISO-8859-1 with room for 26 bytes wrote "a" x 12, "??",
    // and left a byte of the last unit behind them.
    {"twelve a, U+103D8 U+47FDF", std::u16string(12, u'a') + u"\U000103D8\U00047FDF"},
    {"pairs alone", repeated(u"\U0001F600", 40)},
    {"pairs after ASCII", std::u16string(70, u'x') + repeated(u"\U00010000", 30)},
    {"ASCII after pairs", repeated(u"\U0010FFFF", 30) + std::u16string(70, u'x')},
    {"pairs among ASCII", repeated(u"ab\U0001F600cd", 50)},
    {"lone surrogates", repeated(u"\xD800x\xDC00y", 40)},
    {"characters of several bytes and pairs",
     repeated(u"\u4E2D\u00E9\U0001F600\u3042\uAC00\u05D0a", 30)},
    {"long ASCII, one pair at the end", std::u16string(300, u'q') + u"\U0001F600"},
};

class RoomLeftBeyond : public testing::TestWithParam<RoomText> {};

// Whatever the set and the room, the bytes beyond those written are the caller's: at the cut
// (a room of a few bytes less or more than the writing) and with much room to spare.
TEST_P(RoomLeftBeyond, IsNeverTouched) {
    constexpr char kSentinel = '\xA5';
    constexpr std::size_t kSpare = 64;
    const std::u16string& text = GetParam().text;
    for (int encoding = 0; encoding < kEncodingCount; ++encoding) {
        const std::string whole = encode(encoding, text, kNoLimit);
        std::vector<std::size_t> rooms = {whole.size() + kSpare, 4 * text.size() + 16};
        for (std::size_t near = whole.size() > 3 ? whole.size() - 3 : 0; near <= whole.size() + 3;
             ++near) {
            rooms.push_back(near);
        }
        for (std::size_t room : rooms) {
            SCOPED_TRACE(std::string(encodingName(encoding)) + " within " + std::to_string(room));
            std::string buffer(room + kSpare, kSentinel);
            const std::size_t written = encodeInto(encoding, text, buffer.data(), room);
            ASSERT_LE(written, room);
            EXPECT_EQ(hex(buffer.substr(0, written)),
                      hex(wholeCharactersWithin(encoding, text, room)));
            const std::size_t touched = buffer.find_first_not_of(kSentinel, written);
            EXPECT_EQ(touched, std::string::npos) << "byte " << touched << " of " << room;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EverySet, RoomLeftBeyond, testing::ValuesIn(kRoomTexts));

} // namespace

namespace {

// A text of up to platform::kShortWriteUnits units is written through a buffer of the codec's
// own, a longer one in rounds straight into the room. Texts one unit either side of the limit,
// and at it, of characters of one to four bytes, a surrogate pair, a lone surrogate, a C1
// control and characters that most sets cannot write, each ending at each of them: at every room
// both give the whole characters that fit and touch nothing beyond them.
std::vector<std::u16string> textsAroundTheShortLimit() {
    const std::u16string kinds[] = {u"\u00E9", u"\u4E2D", u"\U0001F600", u"\u3042", u"\u0080",
                                    u"\uAC00", u"?",      u"\u05D0",     u"\xD800", u"\u20AC"};
    std::vector<std::u16string> texts;
    for (std::size_t length = hostsim::codecs::platform::kShortWriteUnits - 1;
         length <= hostsim::codecs::platform::kShortWriteUnits + 1; ++length) {
        for (const std::u16string& last : kinds) {
            std::u16string text;
            for (std::size_t k = 0; text.size() + last.size() < length; ++k) {
                const std::u16string& kind = kinds[k % std::size(kinds)];
                text += text.size() + kind.size() + last.size() <= length ? kind : u"a";
            }
            texts.push_back(text + last);
        }
    }
    return texts;
}

// The bytes of each room, from 0 to all of them, that the one-code-point-at-a-time reference
// writes: the prefixes of whole characters.
std::vector<std::string> referenceAtEveryRoom(int encoding, std::u16string_view text,
                                              std::size_t mostRoom) {
    std::vector<std::size_t> ends = {0};
    std::string bytes;
    for (std::size_t i = 0; i < text.size();) {
        const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        const std::size_t units = pair ? 2 : 1;
        bytes += encode(encoding, text.substr(i, units), kNoLimit);
        ends.push_back(bytes.size());
        i += units;
    }
    std::vector<std::string> atRoom;
    std::size_t fitting = 0;
    for (std::size_t room = 0; room <= mostRoom; ++room) {
        while (fitting + 1 < ends.size() && ends[fitting + 1] <= room) {
            ++fitting;
        }
        atRoom.push_back(bytes.substr(0, ends[fitting]));
    }
    return atRoom;
}

TEST_F(ConversionControls, WritingAroundTheShortLimitKeepsWholeCharactersAtEveryRoom) {
    constexpr char kUntouched = '\x5A';
    const std::vector<std::u16string> texts = textsAroundTheShortLimit();
    for (int encoding = 0; encoding < kEncodingCount; ++encoding) {
        for (const std::u16string& text : texts) {
            const std::string whole = encode(encoding, text, kNoLimit);
            const std::vector<std::string> reference =
                referenceAtEveryRoom(encoding, text, whole.size() + 1);
            EXPECT_EQ(hex(reference.back()), hex(whole));
            // Chunks of 7 units take even a short text the long way.
            for (std::size_t chunk : {std::size_t{1} << 28, std::size_t{7}}) {
                setConversionChunk(chunk);
                for (std::size_t room = 0; room <= whole.size() + 1; ++room) {
                    SCOPED_TRACE(std::string(encodingName(encoding)) + " " +
                                 std::to_string(text.size()) + " units, " + hex(text) + "within " +
                                 std::to_string(room) + ", chunks of " + std::to_string(chunk));
                    std::string buffer(whole.size() + 16, kUntouched);
                    const std::size_t written = encodeInto(encoding, text, buffer.data(), room);
                    ASSERT_LE(written, room);
                    EXPECT_EQ(hex(buffer.substr(0, written)), hex(reference[room]));
                    EXPECT_EQ(buffer.find_first_not_of(kUntouched, written), std::string::npos);
                }
            }
            setConversionChunk(std::size_t{1} << 28);
        }
    }
}

} // namespace

namespace {

// Input of up to platform::kShortReadBytes bytes in one chunk is read through units on the stack,
// longer input (or input in more than one chunk) the long way. Inputs one byte either side of the
// limit, and at it, of ASCII or of the set's own characters, with an ill-formed, truncated, C1 or
// empty-row sequence at the start and at the end, where the limit cuts it after each of its bytes.
std::vector<std::string> bytesAroundTheShortLimit(int encoding) {
    const std::string own =
        encode(encoding, u"\u00E9\u4E2D\U0001F600\u3042\uAC00\u05D0\u20AC\u00FC", kNoLimit);
    const std::string sequences[] = {
        "\x80", "\x8E", "\x8F\xA1\xA1", "\x9F",     "\xC3\xA9",         "\xE4\xB8\xAD",
        "\xFF", "\xA4", "\xA4\xA2",     "\xAA\xA1", "\xF0\x9F\x98\x80", own.substr(0, 4)};
    const std::string fillers[] = {std::string(2 * hostsim::codecs::platform::kShortReadBytes, 'q'),
                                   own + own + own + own + own + own + own + own + own + own};
    std::vector<std::string> inputs;
    for (std::size_t length = hostsim::codecs::platform::kShortReadBytes - 1;
         length <= hostsim::codecs::platform::kShortReadBytes + 1; ++length) {
        for (const std::string& filler : fillers) {
            for (const std::string& sequence : sequences) {
                inputs.push_back((sequence + filler).substr(0, length));
                for (std::size_t cut = 0; cut < sequence.size(); ++cut) {
                    std::string input = filler.substr(0, length - sequence.size() + cut);
                    input += sequence;
                    input.resize(length, 'q');
                    inputs.push_back(input);
                }
            }
        }
    }
    return inputs;
}

// What each way of reading gives for the bytes: decode, decodeStrict and decodeInto a text that
// holds units of its own.
struct Readings {
    std::string lenient;
    std::optional<std::u16string> strict;
    std::string into;
};

Readings readingsOf(int encoding, const std::string& bytes) {
    std::u16string text = u"held";
    decodeInto(encoding, bytes, text);
    return {hex(decode(encoding, bytes)), decodeStrict(encoding, bytes), hex(text)};
}

TEST_F(ConversionControls, ReadingAroundTheShortLimitGivesWhatTheLongWayGives) {
    for (int encoding = 0; encoding < kEncodingCount; ++encoding) {
        for (const std::string& bytes : bytesAroundTheShortLimit(encoding)) {
            for (bool shortcut : {true, false}) {
                setAsciiShortcut(shortcut);
                const Readings whole = readingsOf(encoding, bytes);
                // Chunks shorter than the input take it the long way.
                for (std::size_t chunk : {bytes.size() - 1, std::size_t{4}}) {
                    SCOPED_TRACE(std::string(encodingName(encoding)) + " " + hex(bytes) +
                                 "in chunks of " + std::to_string(chunk) +
                                 (shortcut ? "" : ", no ASCII shortcut"));
                    setConversionChunk(chunk);
                    const Readings chunked = readingsOf(encoding, bytes);
                    EXPECT_EQ(chunked.lenient, whole.lenient);
                    EXPECT_EQ(chunked.strict, whole.strict);
                    EXPECT_EQ(chunked.into, whole.lenient);
                    EXPECT_EQ(whole.into, whole.lenient);
                }
                setConversionChunk(std::size_t{1} << 28);
            }
        }
    }
}

} // namespace
