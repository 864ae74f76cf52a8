// Tests of the pass that finds which single-byte sets may read a text as UTF-8, linked into this
// program with the stand-in host: held, on many generated texts in both ways of taking losses, to
// a reference that writes the text in each set byte by byte (SBWrittenByte) and reads the bytes
// with a plain UTF-8 reader; named texts, the count; and the runs of one pass held to that
// function run by run.
#include "functions/readable_sets.h"

#include "functions/encodings.h"
#include "functions/single_byte_sets.h"
#include "functions_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using tglot_test::Hex;

constexpr char16_t kReplacement = 0xFFFD;
constexpr int kMarker = -1; // a loss, around losses: no byte of the set's
constexpr int kFirstHighByte = 0x80;
constexpr int kMostOrphans = 3; // what a sequence of four bytes leaves when its lead is lost

const fmx::unichar16* Data(const std::u16string& text) {
    return reinterpret_cast<const fmx::unichar16*>(text.data());
}

SBSetMask MayRead(const std::u16string& text, SBSetMask sets, SBLossReading losses) {
    return SBSetsThatMayRead(Data(text), static_cast<fmx::uint32>(text.size()), sets, losses);
}

int SetNamed(const char* name) {
    for (fmx::int16 encoding = 0; encoding < gEncTableSize; ++encoding) {
        if (std::string(gEncTable[encoding]) == name) {
            return SBSingleByteSetOf(encoding);
        }
    }
    ADD_FAILURE() << name << " is not an encoding";
    return -1;
}

SBSetMask Bit(const char* name) {
    return SBSetMask{1} << SetNamed(name);
}

std::string Names(SBSetMask sets) {
    std::string names;
    for (int set = 0; set < kSBSingleByteSetCount; ++set) {
        if ((sets >> set) & 1u) {
            names +=
                std::string(names.empty() ? "" : " ") + gEncTable[kSBSingleByteSetEncodings[set]];
        }
    }
    return "{" + names + "}";
}

// The reference: the text written in one set unit by unit, and the bytes read by a UTF-8 reader
// that knows nothing of the pass's states.
class Reference {
public:
    Reference(const std::u16string& text, int set, SBLossReading losses)
        : aroundLosses_(losses == SBLossReading::AroundLosses) {
        written_ = Write(text, set);
    }

    bool Reads() const { return written_ && high_ && Valid(); }

private:
    bool IsMarker(char16_t unit) const {
        return aroundLosses_ && (unit == u'?' || unit == kReplacement);
    }

    // Strictly, a U+FFFD stands for itself: its own UTF-8 bytes, which are no byte of the set's.
    bool Write(const std::u16string& text, int set) {
        for (const char16_t unit : text) {
            if (IsMarker(unit)) {
                bytes_.push_back(kMarker);
            } else if (unit == kReplacement) {
                bytes_.insert(bytes_.end(), {0xEF, 0xBF, 0xBD});
            } else {
                const unsigned char byte = SBWrittenByte(unit, set);
                if (byte == 0) {
                    return false;
                }
                high_ = high_ || byte >= kFirstHighByte;
                bytes_.push_back(byte);
            }
        }
        return true;
    }

    static bool IsContinuation(int byte) { return byte >= 0x80 && byte <= 0xBF; }

    static int SequenceLength(int lead) {
        if (lead >= 0xC2 && lead <= 0xDF) {
            return 2;
        }
        if (lead >= 0xE0 && lead <= 0xEF) {
            return 3;
        }
        return lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    }

    static bool SecondFits(int lead, int second) {
        const int least = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const int most = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        return second >= least && second <= most;
    }

    // Well-formed UTF-8; around losses, a marker may cut the sequence before it, up to three
    // continuation bytes may follow it, and the end may cut the last sequence where a whole
    // sequence or a marker came before it.
    bool Valid() const {
        const std::size_t count = bytes_.size();
        std::size_t at = 0;
        bool whole = false;
        while (at < count) {
            if (bytes_[at] == kMarker) {
                whole = true;
                ++at;
                for (int orphans = 0; orphans < kMostOrphans && at < count &&
                                      bytes_[at] != kMarker && IsContinuation(bytes_[at]);
                     ++orphans) {
                    ++at;
                }
                continue;
            }
            const int lead = bytes_[at];
            if (lead < kFirstHighByte) {
                ++at;
                continue;
            }
            const int length = SequenceLength(lead);
            if (length == 0) {
                return false;
            }
            int taken = 1;
            for (; taken < length; ++taken) {
                if (at + taken == count || bytes_[at + taken] == kMarker) {
                    if (!aroundLosses_ || (at + taken == count && !whole)) {
                        return false;
                    }
                    break; // cut by a loss, or by the end after a whole sequence or a loss
                }
                const int byte = bytes_[at + taken];
                if (taken == 1 ? !SecondFits(lead, byte) : !IsContinuation(byte)) {
                    return false;
                }
            }
            whole = whole || taken == length;
            at += taken;
        }
        return true;
    }

    bool aroundLosses_;
    std::vector<int> bytes_;
    bool written_ = false;
    bool high_ = false;
};

SBSetMask ReferenceSets(const std::u16string& text, SBSetMask sets, SBLossReading losses) {
    SBSetMask readable = 0;
    for (int set = 0; set < kSBSingleByteSetCount; ++set) {
        if (((sets >> set) & 1u) && Reference(text, set, losses).Reads()) {
            readable |= SBSetMask{1} << set;
        }
    }
    return readable;
}

// Texts as they come to be: clean text of many scripts as UTF-8, some of it damaged (a byte lost
// to "?" or U+FFFD, a byte dropped, the end cut), read in a set, up to twice; an undefined byte
// read as U+FFFD or as the same-numbered character; and units drawn at random.
class TextMaker {
public:
    explicit TextMaker(std::uint32_t seed) : random_(seed) {}

    std::u16string Next() { return Draw(3) == 0 ? RandomUnits() : MisRead(); }

private:
    int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Draw(static_cast<int>(N))];
    }

    static void AppendUtf8(std::string& bytes, std::uint32_t point) {
        if (point < 0x80) {
            bytes += static_cast<char>(point);
        } else if (point < 0x800) {
            bytes += static_cast<char>(0xC0 | (point >> 6));
            bytes += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            bytes += static_cast<char>(0xE0 | (point >> 12));
            bytes += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (point >> 18));
            bytes += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (point & 0x3F));
        }
    }

    std::string CleanUtf8() {
        static const std::uint32_t kPoints[] = {
            'a',    'Z',    '7',    ' ',    '?',    '.',    '[',     '(',     0x00E9,
            0x00C3, 0x00FC, 0x00DF, 0x0142, 0x0161, 0x0103, 0x0131,  0x0416,  0x0451,
            0x03A9, 0x03AC, 0x05D0, 0x0627, 0x2026, 0x2014, 0x20AC,  0x2122,  0x4E2D,
            0xAC00, 0x3042, 0xFFFD, 0x0800, 0xD7FF, 0xE000, 0x10000, 0x1F600, 0x10FFFF};
        std::string bytes;
        const int points = 1 + Draw(8);
        for (int at = 0; at < points; ++at) {
            AppendUtf8(bytes, Pick(kPoints));
        }
        return bytes;
    }

    void Damage(std::string& bytes) {
        if (bytes.empty()) {
            return;
        }
        const std::size_t at = static_cast<std::size_t>(Draw(static_cast<int>(bytes.size())));
        switch (Draw(6)) {
        case 0:
            bytes[at] = '?';
            break;
        case 1:
            bytes.erase(at, 1);
            break;
        case 2:
            bytes.resize(at);
            break;
        default:
            break;
        }
    }

    // The bytes as a program reads them in the set; an undefined byte as U+FFFD (as the host
    // reads it) or as its own value (as other programs do).
    std::u16string ReadIn(const std::string& bytes, int set) {
        std::u16string units;
        for (const char each : bytes) {
            const auto byte = static_cast<unsigned char>(each);
            if (byte < kFirstHighByte) {
                units += static_cast<char16_t>(byte);
                continue;
            }
            const fmx::uint16 read = kSBHighBytesRead[set][byte - kFirstHighByte];
            units += read != 0 ? static_cast<char16_t>(read)
                               : (Draw(2) == 0 ? kReplacement : static_cast<char16_t>(byte));
        }
        return units;
    }

    std::u16string MisRead() {
        std::string bytes = CleanUtf8();
        Damage(bytes);
        std::u16string units = ReadIn(bytes, Draw(kSBSingleByteSetCount));
        if (Draw(4) == 0) {
            std::string again;
            for (const char16_t unit : units) {
                AppendUtf8(again, unit);
            }
            Damage(again);
            units = ReadIn(again, Draw(kSBSingleByteSetCount));
        }
        return units;
    }

    std::u16string RandomUnits() {
        static const char16_t kUnits[] = {
            u'a',   u'?',   u' ',   u'[',   u'(',   u'1',   u'_',   0x0080, 0x0081, 0x00A0, 0x00A1,
            0x00A9, 0x00C2, 0x00C3, 0x00E2, 0x00E9, 0x00EF, 0x00F0, 0x00F4, 0x0152, 0x0178, 0x2018,
            0x201A, 0x2020, 0x20AC, 0x2122, 0x0420, 0x0421, 0x0432, 0x0453, 0x0393, 0x03A0, 0x05D0,
            0x0637, 0x2500, 0x2592, 0xF8FF, 0xFB01, 0xFFFD, 0x4E00, 0xD83D, 0xDE00};
        std::u16string units;
        const int count = Draw(10);
        for (int at = 0; at < count; ++at) {
            units += Pick(kUnits);
        }
        return units;
    }

    std::mt19937 random_;
};

constexpr int kGeneratedTexts = 20000;
constexpr SBLossReading kBothWays[] = {SBLossReading::Strict, SBLossReading::AroundLosses};

TEST(SBSetsThatMayRead, IsWhatWritingInEachSetAndReadingAsUtf8Gives) {
    TextMaker maker(24);
    std::mt19937 masks(6);
    int readByOne = 0;
    for (int each = 0; each < kGeneratedTexts; ++each) {
        const std::u16string text = maker.Next();
        const SBSetMask some = masks() & kSBEverySet;
        for (const SBLossReading losses : kBothWays) {
            const SBSetMask expected = ReferenceSets(text, kSBEverySet, losses);
            ASSERT_EQ(MayRead(text, kSBEverySet, losses), expected)
                << (losses == SBLossReading::Strict ? "strictly" : "around losses") << ": "
                << Hex(text) << ", expected " << Names(expected);
            ASSERT_EQ(MayRead(text, some, losses), expected & some) << Hex(text);
            readByOne += expected != 0 ? 1 : 0;
        }
    }
    // The texts reach the readable cases, not only the ones that no set reads.
    EXPECT_GT(readByOne, kGeneratedTexts / 4);
}

TEST(SBSetsThatMayRead, LeavesInTheSetsWhoseBytesMayBeUtf8) {
    const SBSetMask windows1252 = Bit("windows-1252");
    const SBSetMask macRoman = Bit("x-mac-roman");
    const SBSetMask windows1257 = Bit("windows-1257");
    const SBSetMask windows1251 = Bit("windows-1251");
    const struct {
        const char* what;
        std::u16string text;
        SBSetMask sets;
        SBLossReading losses;
        SBSetMask readable;
    } rows[] = {
        {"the empty text", u"", kSBEverySet, SBLossReading::AroundLosses, 0},
        {"ASCII alone holds no byte of 0x80 or above", u"plain text", windows1252,
         SBLossReading::Strict, 0},
        {"a mis-read é, also x-mac-roman's CC A9", u"caf\u00C3\u00A9",
         windows1252 | macRoman | windows1251, SBLossReading::Strict, windows1252 | macRoman},
        {"a mis-read Ж", u"\u00D0\u2013", windows1252 | windows1251, SBLossReading::Strict,
         windows1252},
        {"a lead whose trail byte became \"?\"", u"caf\u00C3?", windows1252, SBLossReading::Strict,
         0},
        {"the same, around losses", u"caf\u00C3?", windows1252, SBLossReading::AroundLosses,
         windows1252},
        {"continuation bytes whose lead was lost", u"\uFFFD\u00A9 ok", windows1252,
         SBLossReading::AroundLosses, windows1252},
        {"four of them are more than a lost lead leaves", u"?\u00A9\u00A9\u00A9\u00A9", windows1252,
         SBLossReading::AroundLosses, 0},
        {"the end cuts the last sequence", u"r\u00C3\u00A9sum\u00C3", windows1252,
         SBLossReading::AroundLosses, windows1252},
        {"which strictly is no UTF-8", u"r\u00C3\u00A9sum\u00C3", windows1252,
         SBLossReading::Strict, 0},
        {"an end that cuts the only sequence: a word ending in à", u"voil\u00E0", windows1252,
         SBLossReading::AroundLosses, 0},
        {"an end cut after a loss", u"\uFFFD voil\u00E0", windows1252, SBLossReading::AroundLosses,
         windows1252},
        {"U+FFFD that stands for itself", u"\u00C3\u00A9\uFFFD", windows1252, SBLossReading::Strict,
         windows1252},
        {"U+FFFD alone holds no byte of the set's", u"\uFFFD", windows1252, SBLossReading::Strict,
         0},
        {"a unit the set cannot write", u"\u00C3\u00A9\u0416", windows1252, SBLossReading::Strict,
         0},
        {"a character that stands for its own undefined byte", u"\u0106\u00A1", windows1257,
         SBLossReading::Strict, windows1257},
        {"after E0 the second byte is A0 or above", u"\u00E0\u20AC\u00A9", windows1252,
         SBLossReading::Strict, 0},
        {"after ED no surrogate", u"\u00ED\u00A0\u20AC", windows1252, SBLossReading::Strict, 0},
        {"a four-byte sequence", u"\u00F0\u0178\u02DC\u20AC", windows1252, SBLossReading::Strict,
         windows1252},
        {"beyond U+10FFFF", u"\u00F4\u0090\u20AC\u20AC", windows1252, SBLossReading::Strict, 0},
        {"a lone surrogate is written by no set", u"\u00C3\u00A9\xD83D", windows1252,
         SBLossReading::Strict, 0},
        {"only the sets asked", u"caf\u00C3\u00A9", macRoman, SBLossReading::Strict, macRoman},
        {"none of them", u"caf\u00C3\u00A9", windows1251 | windows1257, SBLossReading::Strict, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Names(MayRead(row.text, row.sets, row.losses)), Names(row.readable));
    }
}

// A sequence of four bytes whose lead a loss took leaves three continuation bytes: Ÿ˜€ after
// the "?" are 😀's 9F 98 80 read in windows-1252.
TEST(SBSetsThatMayRead, TakesTheThreeContinuationBytesThatALostLeadLeaves) {
    const SBSetMask windows1252 = Bit("windows-1252");
    for (const std::u16string& text : {std::u16string(u"?\u0178\u02DC\u20ACcaf\u00C3\u00A9"),
                                       std::u16string(u"\uFFFD\u0178\u02DC\u20AC \u00C3\u00A9")}) {
        EXPECT_EQ(Names(MayRead(text, windows1252, SBLossReading::AroundLosses)),
                  Names(windows1252))
            << Hex(text);
    }
}

// U+0000 is a unit that no set writes (SBWrittenByte gives 0 for it): the host's bytes of a
// text end at its zero byte.
TEST(SBSetsThatMayRead, LeavesInNoSetForATextHoldingU0000) {
    for (const SBLossReading losses : kBothWays) {
        EXPECT_EQ(Names(MayRead(std::u16string(u"caf\u00C3\u00A9\0", 6), kSBEverySet, losses)),
                  Names(0));
    }
}

// A count shorter than the buffer: the units beyond it, which would change the answer either
// way, are not read.
TEST(SBSetsThatMayRead, ReadsNothingBeyondTheCount) {
    const SBSetMask windows1252 = Bit("windows-1252");
    const std::u16string cutShort = u"caf\u00C3\u00A9\u00C3";
    const std::u16string readable = u"caf\u00C3\u00A9\u00A9";
    EXPECT_EQ(MayRead(cutShort, windows1252, SBLossReading::Strict), 0u);
    EXPECT_EQ(SBSetsThatMayRead(Data(cutShort), 5, windows1252, SBLossReading::Strict),
              windows1252);
    EXPECT_EQ(MayRead(readable, windows1252, SBLossReading::Strict), 0u);
    EXPECT_EQ(SBSetsThatMayRead(Data(readable), 5, windows1252, SBLossReading::Strict),
              windows1252);
}

// Breaks of runs: every ASCII unit that `ends` holds, and U+FFFD and the units of `beyond` where
// asked.
SBRunBreaks BreaksOf(bool (*ends)(fmx::unichar16), bool replacement = false,
                     SBUnitRange beyond = {1, 0}) {
    SBRunBreaks breaks{{0, 0}, replacement, beyond};
    for (fmx::unichar16 unit = 0; unit < 0x80; ++unit) {
        if (ends(unit)) {
            breaks.ascii[unit >> 6] |= std::uint64_t{1} << (unit & 63u);
        }
    }
    return breaks;
}

// The breaks of the runs that TGlot_Repair judges alone (blanks, tabs and ASCII punctuation but
// "?"), and a blank alone; the units that readings other than the sets' need.
bool EndsAsRepair(fmx::unichar16 unit) {
    const bool punctuation = unit > u' ' && unit < 0x7F && !(unit >= u'0' && unit <= u'9') &&
                             !(unit >= u'A' && unit <= u'Z') && !(unit >= u'a' && unit <= u'z');
    return unit == u' ' || unit == u'\t' || (punctuation && unit != u'?');
}

bool EndsAtBlanks(fmx::unichar16 unit) {
    return unit == u' ';
}

const SBRunBreaks kAsRepair = BreaksOf(EndsAsRepair);
const SBRunBreaks kAtBlanks = BreaksOf(EndsAtBlanks);
// As TGlot_Repair's own: U+FFFD and the CJK ranges and surrogates end runs too.
const SBRunBreaks kAsRepairWithCjk = BreaksOf(EndsAsRepair, true, {0x2E80, 0xDFFF});
const SBUnitRange kHan[] = {{0x4E00, 0x9FFF}};

std::string Describe(const std::vector<SBReadableRun>& runs) {
    std::string described;
    for (const SBReadableRun& run : runs) {
        described += "[" + std::to_string(run.start) + "+" + std::to_string(run.length) + " " +
                     Names(run.sets) + (run.holdsOtherUnits ? " other" : "") + "]";
    }
    return described;
}

TEST(SBReadableRuns, ListTheRunsThatSomeSetMayRead) {
    const std::u16string text = u"ok caf\u00C3\u00A9, \u00C3\u00A9t\u00C3? caf\u00E9s \u4E2D";
    std::vector<SBReadableRun> runs;
    SBReadableRuns(Data(text), static_cast<fmx::uint32>(text.size()), Bit("windows-1252"),
                   kAsRepair, kHan, 1, SBRunsWanted::Every, runs);
    EXPECT_EQ(Describe(runs), "[3+5 {windows-1252}][10+5 {windows-1252}][22+1 {} other]");
    SBReadableRuns(Data(text), static_cast<fmx::uint32>(text.size()), Bit("windows-1252"),
                   kAsRepair, kHan, 1, SBRunsWanted::First, runs);
    EXPECT_EQ(Describe(runs), "[3+5 {windows-1252}]");
    SBReadableRuns(Data(text), static_cast<fmx::uint32>(text.size()), Bit("windows-1251"),
                   kAsRepair, nullptr, 0, SBRunsWanted::Every, runs);
    EXPECT_EQ(Describe(runs), "");
}

// The runs, found one by one: each run between breaks with SBSetsThatMayRead's sets around
// losses, listed when some set may read it or it holds a unit beyond ASCII of the other ranges.
std::vector<SBReadableRun> ReferenceRuns(const std::u16string& text, SBSetMask sets,
                                         const SBRunBreaks& breaks, const SBUnitRange* other,
                                         std::size_t otherCount) {
    std::vector<SBReadableRun> runs;
    std::size_t at = 0;
    while (at < text.size()) {
        if (breaks.Ends(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        bool holdsOther = false;
        for (; end < text.size() && !breaks.Ends(text[end]); ++end) {
            for (std::size_t range = 0; range < otherCount && text[end] >= kFirstHighByte;
                 ++range) {
                holdsOther = holdsOther || other[range].Holds(text[end]);
            }
        }
        const SBSetMask readable =
            MayRead(text.substr(at, end - at), sets, SBLossReading::AroundLosses);
        if (readable != 0 || holdsOther) {
            runs.push_back({static_cast<fmx::uint32>(at), static_cast<fmx::uint32>(end - at),
                            readable, holdsOther});
        }
        at = end;
    }
    return runs;
}

// Texts of several runs: generated pieces joined by separators of both kinds.
std::u16string JoinedText(TextMaker& maker, std::mt19937& random) {
    static const char16_t kJoints[] = {u' ', u'\t', u',', u'?', u'-', u'(', u'.'};
    std::u16string text = maker.Next();
    const int pieces = static_cast<int>(random() % 5);
    for (int each = 0; each < pieces; ++each) {
        text += kJoints[random() % (sizeof kJoints / sizeof kJoints[0])];
        text += maker.Next();
    }
    if (random() % 4 == 0) {
        text += u"\u4E2D\u00C3\u00A9";
    }
    return text;
}

TEST(SBReadableRuns, AreSBSetsThatMayReadRunByRun) {
    TextMaker maker(2024);
    std::mt19937 random(11);
    const struct {
        const char* what;
        const SBRunBreaks& breaks;
        std::size_t otherCount;
    } ways[] = {
        {"separated as TGlot_Repair separates runs", kAsRepair, 0},
        {"separated as TGlot_Repair, with Han as other units", kAsRepair, 1},
        {"separated as TGlot_Repair's own, CJK and U+FFFD among the breaks", kAsRepairWithCjk, 1},
        {"separated at blanks alone", kAtBlanks, 1},
    };
    std::vector<SBReadableRun> runs;
    for (int each = 0; each < kGeneratedTexts / 4; ++each) {
        const std::u16string text = JoinedText(maker, random);
        const SBSetMask sets = random() % 2 == 0 ? kSBEverySet : (random() & kSBEverySet);
        for (const auto& way : ways) {
            SBReadableRuns(Data(text), static_cast<fmx::uint32>(text.size()), sets, way.breaks,
                           kHan, way.otherCount, SBRunsWanted::Every, runs);
            ASSERT_EQ(Describe(runs),
                      Describe(ReferenceRuns(text, sets, way.breaks, kHan, way.otherCount)))
                << way.what << ": " << Hex(text);
        }
    }
}

// x-mac-hebrew and x-mac-arabic write some ASCII as bytes of 0x80 or above (digits as B0-B9,
// brackets as leads): a run of ASCII alone that such a set may read is a run to list.
TEST(SBReadableRuns, ListARunOfAsciiThatASetMayRead) {
    const struct {
        std::u16string text;
        const char* set;
        const SBRunBreaks& breaks;
        const char* runs;
    } rows[] = {
        {u"ok ?12", "x-mac-hebrew", kAsRepair, "[3+3 {x-mac-hebrew}]"},
        {u"ok [(", "x-mac-arabic", kAtBlanks, "[3+2 {x-mac-arabic}]"},
    };
    std::vector<SBReadableRun> runs;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.set);
        const std::u16string run = row.text.substr(3);
        ASSERT_EQ(Names(MayRead(run, Bit(row.set), SBLossReading::AroundLosses)),
                  Names(Bit(row.set)));
        SBReadableRuns(Data(row.text), static_cast<fmx::uint32>(row.text.size()), Bit(row.set),
                       row.breaks, nullptr, 0, SBRunsWanted::Every, runs);
        EXPECT_EQ(Describe(runs), row.runs);
    }
}

TEST(SBReadableRuns, ClearsTheRunsOfAnEarlierText) {
    std::vector<SBReadableRun> runs{{0, 1, kSBEverySet, true}};
    const std::u16string text = u"plain text";
    SBReadableRuns(Data(text), static_cast<fmx::uint32>(text.size()), kSBEverySet, kAsRepair, kHan,
                   1, SBRunsWanted::Every, runs);
    EXPECT_TRUE(runs.empty());
}

} // namespace
