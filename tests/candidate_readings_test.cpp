// Tests of the readings of a piece through TGlot_Repair's candidates, linked into this program
// with the stand-in host: on many generated pieces, the readings, predicted or made by the host,
// are what the host itself makes (the piece written in the candidate, the bytes read as UTF-8);
// a character that stands for its own byte where the set leaves it undefined; the set that the
// host's own encoding writes as, on several hosts; the readings around losses; the pieces that
// have none (U+0000 among them); the runs that may be read; and a predicted reading made through
// the host.
#include "functions/candidate_readings.h"

#include "functions/encodings.h"
#include "functions/errors.h"
#include "functions/single_byte_sets.h"
#include "functions_support.h"
#include "sets_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using tglot_test::Hex;
using tglot_test::HostBytes;
using tglot_test::HostText;

constexpr int kUtf8 = 1;
constexpr char16_t kFirstHighUnit = 0x80;
constexpr char16_t kLastOwnByteUnit = 0xFF;

fmx::int16 EncodingNamed(const char* name) {
    return static_cast<fmx::int16>(tglot_test::EncodingNumber(name));
}

// The candidates as TGlot_Repair lists them: each name's encoding and its set.
SBRepairCandidates CandidatesNamed(const std::vector<const char*>& names) {
    SBRepairCandidates candidates;
    SBStartCandidates(candidates);
    for (const char* name : names) {
        const fmx::int16 encoding = EncodingNamed(name);
        candidates.encodings[candidates.count] = encoding;
        candidates.sets[candidates.count++] = SBSingleByteSetOf(encoding);
    }
    return candidates;
}

const std::vector<const char*> kDefaultCandidates = {
    "default",      "windows-1252",          "x-mac-roman",  "iso-8859-1",
    "windows-1250", "x-mac-centraleurroman", "windows-1251", "x-mac-cyrillic",
    "windows-1253", "windows-1254",          "windows-1257", "dos"};

std::vector<SBReading> Read(const std::u16string& piece, SBRepairCandidates& candidates,
                            SBLossReading losses, SBReadingsBy by) {
    std::vector<SBReading> readings{{u"left from before", 0, 0, SBLossReading::Strict, "", true}};
    EXPECT_EQ(SBReadThroughCandidates(piece, candidates, losses, by, readings), kSBNoError);
    return readings;
}

// A reading as the failure messages show it: the candidate's name, and its units.
struct Shown {
    std::string candidate;
    std::u16string units;
    bool operator==(const Shown& other) const {
        return candidate == other.candidate && units == other.units;
    }
};

void PrintTo(const Shown& shown, std::ostream* out) {
    *out << shown.candidate << ": " << Hex(shown.units);
}

std::vector<Shown> Shows(const std::vector<SBReading>& readings,
                         const SBRepairCandidates& candidates) {
    std::vector<Shown> shown;
    for (const SBReading& reading : readings) {
        shown.push_back({gEncTable[candidates.encodings[reading.candidate]], reading.units});
    }
    return shown;
}

// Each test leaves the host as a fresh one is, its own encoding windows-1252 again.
class CandidateReadings : public ::testing::Test {
protected:
    void TearDown() override { hostsim::resetControls(); }
};

// The set that the host writes a candidate as: its own, or for "default" the host's encoding's.
int HostSetOf(fmx::int16 encoding) {
    return SBSingleByteSetOf(encoding == kSBEncodingDefault
                                 ? static_cast<fmx::int16>(hostsim::defaultEncoding())
                                 : encoding);
}

bool HoldsHighByte(const std::string& bytes) {
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= kFirstHighUnit) {
            return true;
        }
    }
    return false;
}

// Han, Kana, Hangul, their punctuation and full-width forms: what a piece must hold for a
// candidate that only the host knows to be tried.
bool HoldsMultiByteReading(const std::u16string& piece) {
    for (const char16_t unit : piece) {
        if ((unit >= 0x2E80 && unit <= 0x9FFF) || (unit >= 0xAC00 && unit <= 0xD7AF) ||
            (unit >= 0xF900 && unit <= 0xFAFF) || (unit >= 0xFF00 && unit <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

// What the host makes of the piece through the candidates, one reading for each distinct bytes:
// the bytes it writes the piece as, where they read back as the piece, hold a byte of 0x80 or
// above and read as UTF-8 without a loss, read as UTF-8. In a set that leaves a byte undefined,
// a character of U+0080-U+00FF stands for that byte: the host writes "?" for it, and reads the
// byte as U+FFFD.
std::vector<Shown> HostReadings(const std::u16string& piece, const SBRepairCandidates& candidates) {
    std::vector<Shown> readings;
    std::vector<std::string> seen;
    for (fmx::int16 at = 0; at < candidates.count; ++at) {
        const fmx::int16 encoding = candidates.encodings[at];
        const int set = HostSetOf(encoding);
        if (set < 0 && !HoldsMultiByteReading(piece)) {
            continue;
        }
        std::string bytes = HostBytes(piece, encoding);
        std::u16string expectedBack = piece;
        if (set >= 0 && bytes.size() == piece.size()) {
            for (std::size_t unit = 0; unit < piece.size(); ++unit) {
                const char16_t each = piece[unit];
                if (bytes[unit] == '?' && each >= kFirstHighUnit && each <= kLastOwnByteUnit &&
                    kSBHighBytesRead[set][each - kFirstHighUnit] == 0) {
                    bytes[unit] = static_cast<char>(each);
                    expectedBack[unit] = 0xFFFD;
                }
            }
        }
        bool isNew = true;
        for (const std::string& each : seen) {
            isNew = isNew && each != bytes;
        }
        if (!isNew) {
            continue;
        }
        seen.push_back(bytes);
        const std::u16string read = HostText(bytes, kUtf8);
        const bool wellFormed = HostBytes(read, kUtf8) == bytes;
        if (HoldsHighByte(bytes) && wellFormed && HostText(bytes, encoding) == expectedBack &&
            read != piece) {
            readings.push_back({gEncTable[encoding], read});
        }
    }
    return readings;
}

// Clean words of many scripts, as UTF-8 read in one candidate or two in turn, as the host reads
// them: the pieces a repair meets. Pieces in which the host lost a byte are left to the tests of
// losses, and pieces whose layers the host writes otherwise than the sets' table to the builds
// whose host does (sets_table.h).
class PieceMaker {
public:
    explicit PieceMaker(std::uint32_t seed) : random_(seed) {}

    std::u16string Next() {
        static const char16_t* const kWords[] = {
            u"café",  u"Straße", u"Łódź", u"İstanbul", u"ačiū",   u"Москва", u"Ζωή",
            u"שלום",  u"مرحبا",  u"中文", u"日本語",   u"한국어", u"Việt",   u"😀",
            u"“ok”…", u"1€",     u"a?b",  u"ÀÉÎÕÜ",    u"¡¿",     u"ß²°",    u"Ĳ"};
        static const char* const kReaders[] = {
            "windows-1252", "x-mac-roman",  "iso-8859-1",   "windows-1250",  "windows-1251",
            "windows-1253", "windows-1254", "windows-1257", "dos",           "x-mac-cyrillic",
            "gb2312",       "big5",         "euc-kr",       "x-mac-japanese"};
        std::u16string text;
        const int words = 1 + Draw(3);
        for (int each = 0; each < words; ++each) {
            text += std::u16string(each == 0 ? u"" : u" ") +
                    kWords[Draw(sizeof kWords / sizeof kWords[0])];
        }
        const int layers = Draw(3);
        asTable_ = true;
        for (int layer = 0; layer < layers; ++layer) {
            const int reader = EncodingNamed(kReaders[Draw(sizeof kReaders / sizeof kReaders[0])]);
            text = HostText(HostBytes(text, kUtf8), reader);
            asTable_ = asTable_ && tglot_test::HostWritesAsTheSetsTable(text, reader);
        }
        return text;
    }

    // Whether the host writes the last piece's layers as the sets' table does (sets_table.h).
    bool AsTable() const { return asTable_; }

private:
    int Draw(std::size_t below) {
        return std::uniform_int_distribution<int>(0, static_cast<int>(below) - 1)(random_);
    }

    std::mt19937 random_;
    bool asTable_ = true;
};

TEST_F(CandidateReadings, AreWhatTheHostMakesOfThePiece) {
    std::vector<const char*> names = kDefaultCandidates;
    names.insert(names.end(), {"iso-8859-3", "x-mac-hebrew", "gb2312", "big5", "euc-kr",
                               "x-mac-japanese", "utf8"});
    PieceMaker maker(24);
    int readPieces = 0;
    for (int each = 0; each < 1500; ++each) {
        const std::u16string piece = maker.Next();
        if (piece.find(u'\uFFFD') != std::u16string::npos || !maker.AsTable()) {
            continue;
        }
        SCOPED_TRACE(Hex(piece));
        for (const SBReadingsBy by : {SBReadingsBy::Prediction, SBReadingsBy::Host}) {
            SBRepairCandidates candidates = CandidatesNamed(names);
            const std::vector<SBReading> readings =
                Read(piece, candidates, SBLossReading::Strict, by);
            ASSERT_EQ(Shows(readings, candidates), HostReadings(piece, candidates))
                << (by == SBReadingsBy::Host ? "by the host" : "predicted");
            for (const SBReading& reading : readings) {
                EXPECT_EQ(reading.lossCost, 0);
                const bool known = HostSetOf(candidates.encodings[reading.candidate]) >= 0;
                EXPECT_EQ(reading.made, by == SBReadingsBy::Host || !known) << reading.candidate;
            }
            readPieces += readings.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(readPieces, 500);
}

TEST_F(CandidateReadings, AreTriedInTheCandidatesOrderOnceForEachBytes) {
    SBRepairCandidates candidates = CandidatesNamed({"windows-1252", "iso-8859-1", "x-mac-roman"});
    const std::vector<SBReading> readings =
        Read(u"caf\u00C3\u00A9", candidates, SBLossReading::Strict, SBReadingsBy::Prediction);
    EXPECT_EQ(Shows(readings, candidates),
              (std::vector<Shown>{{"windows-1252", u"café"}, {"x-mac-roman", u"caf\u0329"}}));
}

// In a set that leaves a byte undefined, a character of U+0080-U+00FF stands for that byte, as
// other programs read it: windows-1257 leaves A1 undefined, and á's bytes C3 A1 read in it as
// Ć and U+00A1. The host writes "?" for it.
TEST_F(CandidateReadings, TakeACharacterForItsOwnByteWhereTheSetLeavesItUndefined) {
    const std::u16string piece = u"\u0106\u00A1";
    ASSERT_EQ(HostBytes(piece, EncodingNamed("windows-1257")), "\xC3?");
    for (const SBReadingsBy by : {SBReadingsBy::Prediction, SBReadingsBy::Host}) {
        SBRepairCandidates candidates = CandidatesNamed({"windows-1257"});
        std::vector<SBReading> readings = Read(piece, candidates, SBLossReading::Strict, by);
        ASSERT_EQ(readings.size(), 1u);
        EXPECT_EQ(readings[0].units, u"á");
        EXPECT_EQ(readings[0].written, "\xC3\xA1");
        bool same = false;
        EXPECT_EQ(SBMakeThroughHost(piece, candidates, readings[0], same), kSBNoError);
        EXPECT_TRUE(same);
        EXPECT_EQ(readings[0].units, u"á");
    }
}

// The set that "default" writes as is found once a piece asks: for each host encoding, its set,
// or none where the host's encoding is no single-byte set.
TEST_F(CandidateReadings, FindTheSetOfTheHostsOwnEncoding) {
    const struct {
        const char* host;
        const char* set;
        std::u16string piece;
        std::u16string reading;
    } rows[] = {
        {"windows-1252", "windows-1252", u"caf\u00C3\u00A9", u"café"},
        {"x-mac-roman", "x-mac-roman", u"caf\u221A\u00A9", u"café"},
        {"iso-8859-1", "iso-8859-1", u"caf\u00C3\u00A9", u"café"},
        {"windows-1251", "windows-1251", u"\u0420\u045A\u0420\u0455", u"Мо"},
        {"dos", "dos", u"Vladim\u251C\u00A1r", u"Vladimír"},
        {"utf8", nullptr, u"caf\u00C3\u00A9", u""},
        {"gb2312", nullptr, u"caf\u00C3\u00A9", u""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.host);
        hostsim::setDefaultEncoding(EncodingNamed(row.host));
        SBRepairCandidates candidates = CandidatesNamed({"default"});
        const std::vector<SBReading> readings =
            Read(row.piece, candidates, SBLossReading::Strict, SBReadingsBy::Host);
        EXPECT_TRUE(candidates.defaultAsked);
        EXPECT_EQ(candidates.defaultSet,
                  row.set == nullptr ? -1 : SBSingleByteSetOf(EncodingNamed(row.set)));
        if (row.reading.empty()) {
            EXPECT_TRUE(readings.empty());
        } else {
            EXPECT_EQ(Shows(readings, candidates), (std::vector<Shown>{{"default", row.reading}}));
        }
    }
}

TEST_F(CandidateReadings, AskTheHostNothingForAPieceThatNoCandidateMayRead) {
    SBRepairCandidates candidates = CandidatesNamed(kDefaultCandidates);
    EXPECT_TRUE(
        Read(u"caf\u00E9 ok", candidates, SBLossReading::AroundLosses, SBReadingsBy::Host).empty());
    EXPECT_FALSE(candidates.defaultAsked);
}

TEST_F(CandidateReadings, AreNoneForPiecesNoCandidateReadsOtherwise) {
    const struct {
        const char* what;
        std::u16string piece;
        std::vector<const char*> candidates;
    } rows[] = {
        {"the empty piece", u"", kDefaultCandidates},
        {"ASCII alone", u"plain text?", kDefaultCandidates},
        {"clean text", u"café", kDefaultCandidates},
        {"bytes that are no UTF-8", u"\u00C3\u00A9\u00C3x", kDefaultCandidates},
        {"the piece itself: UTF-8 read as UTF-8", u"中文 café", {"utf8"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const SBLossReading losses : {SBLossReading::Strict, SBLossReading::AroundLosses}) {
            for (const SBReadingsBy by : {SBReadingsBy::Prediction, SBReadingsBy::Host}) {
                SBRepairCandidates candidates = CandidatesNamed(row.candidates);
                EXPECT_TRUE(Read(row.piece, candidates, losses, by).empty());
            }
        }
    }
}

// Around losses, a "?" or U+FFFD and what is left of the sequence it broke read as the marker
// alone, and a cut last sequence as U+FFFD, where the piece holds a whole sequence besides; a "?"
// costs more than a U+FFFD, which was a loss already. Strictly, none of these is read.
TEST_F(CandidateReadings, ReadAroundLosses) {
    const struct {
        const char* what;
        std::u16string piece;
        std::u16string reading;
    } rows[] = {
        {"a lead before \"?\"", u"caf\u00C3? r\u00C3\u00A9sum\u00C3\u00A9", u"caf? résumé"},
        {"a lead before U+FFFD", u"caf\u00C3\uFFFD r\u00C3\u00A9sum\u00C3\u00A9",
         u"caf\uFFFD résumé"},
        {"a trail byte after \"?\"", u"?\u00A9t\u00C3\u00A9", u"?té"},
        {"two bytes of three before U+FFFD", u"\u00E2\u20AC\uFFFD \u00C3\u00A9", u"\uFFFD é"},
        {"the field's end cuts the last sequence", u"r\u00C3\u00A9sum\u00C3", u"résum\uFFFD"},
    };
    SBCost questionCost = 0;
    SBCost replacementCost = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const SBReadingsBy by : {SBReadingsBy::Prediction, SBReadingsBy::Host}) {
            SBRepairCandidates candidates = CandidatesNamed({"windows-1252"});
            const std::vector<SBReading> readings =
                Read(row.piece, candidates, SBLossReading::AroundLosses, by);
            ASSERT_EQ(readings.size(), 1u);
            EXPECT_EQ(readings[0].units, row.reading);
            EXPECT_GT(readings[0].lossCost, 0);
            EXPECT_TRUE(readings[0].made || by == SBReadingsBy::Prediction);
            (row.piece.find(u'?') != std::u16string::npos ? questionCost : replacementCost) =
                readings[0].lossCost;
            candidates = CandidatesNamed({"windows-1252"});
            EXPECT_TRUE(Read(row.piece, candidates, SBLossReading::Strict, by).empty());
        }
    }
    EXPECT_GT(questionCost, replacementCost);
}

// A loss whose sequence was the piece's only one leaves nothing to read.
TEST_F(CandidateReadings, ReadNoLossWithoutAWholeSequenceBesides) {
    for (const std::u16string& piece : {std::u16string(u"caf\u00C3?"), std::u16string(u"caf\u00C3"),
                                        std::u16string(u"\uFFFD\u00A9 ok")}) {
        SCOPED_TRACE(Hex(piece));
        SBRepairCandidates candidates = CandidatesNamed({"windows-1252"});
        EXPECT_TRUE(
            Read(piece, candidates, SBLossReading::AroundLosses, SBReadingsBy::Prediction).empty());
    }
}

// A "?" that took the lead of a sequence of four bytes stands for it with the three continuation
// bytes it left: ?Ÿ˜€ is a lost 😀 before a mis-read café, and reads as "?" before café.
TEST_F(CandidateReadings, ReadTheThreeContinuationBytesALostLeadLeftAsTheLoss) {
    const std::u16string piece = u"?\u0178\u02DC\u20ACcaf\u00C3\u00A9";
    for (const SBReadingsBy by : {SBReadingsBy::Prediction, SBReadingsBy::Host}) {
        SBRepairCandidates candidates = CandidatesNamed({"windows-1252"});
        EXPECT_EQ(Shows(Read(piece, candidates, SBLossReading::AroundLosses, by), candidates),
                  (std::vector<Shown>{{"windows-1252", u"?café"}}));
    }
}

// No set writes U+0000 so that it comes back: the host's bytes of a text end at its zero byte.
TEST_F(CandidateReadings, AreNoneForAPieceHoldingU0000) {
    for (const std::u16string& piece :
         {std::u16string(u"caf\u00C3\u00A9\0x", 7), std::u16string(u"caf\u00C3\u00A9\0", 6)}) {
        for (const SBLossReading losses : {SBLossReading::Strict, SBLossReading::AroundLosses}) {
            for (const SBReadingsBy by : {SBReadingsBy::Prediction, SBReadingsBy::Host}) {
                SCOPED_TRACE(Hex(piece) +
                             (by == SBReadingsBy::Host ? " by the host" : " predicted") +
                             (losses == SBLossReading::Strict ? ", strictly" : ", around losses"));
                SBRepairCandidates candidates = CandidatesNamed(kDefaultCandidates);
                EXPECT_EQ(Shows(Read(piece, candidates, losses, by), candidates),
                          std::vector<Shown>{});
            }
        }
    }
}

TEST_F(CandidateReadings, MakeAPredictedReadingThroughTheHost) {
    const std::u16string piece = u"caf\u00C3\u00A9";
    SBRepairCandidates candidates = CandidatesNamed({"windows-1252"});
    const std::vector<SBReading> predicted =
        Read(piece, candidates, SBLossReading::Strict, SBReadingsBy::Prediction);
    ASSERT_EQ(predicted.size(), 1u);
    ASSERT_FALSE(predicted[0].made);

    SBReading reading = predicted[0];
    bool same = false;
    EXPECT_EQ(SBMakeThroughHost(piece, candidates, reading, same), kSBNoError);
    EXPECT_TRUE(same);
    EXPECT_TRUE(reading.made);
    EXPECT_EQ(reading.units, u"café");

    SBReading otherBytes = predicted[0];
    otherBytes.written = "caf\xC3\xA8";
    EXPECT_EQ(SBMakeThroughHost(piece, candidates, otherBytes, same), kSBNoError);
    EXPECT_FALSE(same) << "the host wrote other bytes than the ones predicted";
    EXPECT_FALSE(otherBytes.made);

    SBReading otherUnits = predicted[0];
    otherUnits.units = u"cafe";
    EXPECT_EQ(SBMakeThroughHost(piece, candidates, otherUnits, same), kSBNoError);
    EXPECT_FALSE(same) << "the host read other units than the ones predicted";
    EXPECT_TRUE(otherUnits.made);
    EXPECT_EQ(otherUnits.units, u"café");

    SBReading made = reading;
    made.units = u"as made";
    EXPECT_EQ(SBMakeThroughHost(piece, candidates, made, same), kSBNoError);
    EXPECT_TRUE(same);
    EXPECT_EQ(made.units, u"as made") << "a reading the host made already is not made again";
}

// Runs that end at blanks alone.
constexpr SBRunBreaks kAtBlanks{{std::uint64_t{1} << u' ', 0}, false, {1, 0}};

std::string Runs(const std::u16string& text, const SBRepairCandidates& candidates) {
    std::vector<SBReadableRun> runs;
    SBRunsThatMayBeRead(reinterpret_cast<const fmx::unichar16*>(text.data()),
                        static_cast<fmx::uint32>(text.size()), candidates, kAtBlanks,
                        SBRunsWanted::Every, runs);
    std::string shown;
    for (const SBReadableRun& run : runs) {
        shown += "[" + std::to_string(run.start) + "+" + std::to_string(run.length) +
                 (run.sets != 0 ? " sets" : "") + (run.holdsOtherUnits ? " other" : "") + "]";
    }
    return shown;
}

// The runs that some candidate may read: a known set's, or one that only the host knows where
// the run holds what it reads; "default" stands for every set until the host is asked.
TEST_F(CandidateReadings, FindTheRunsThatSomeCandidateMayRead) {
    const std::u16string text = u"ok caf\u00C3\u00A9 \u4E2D\u6587 caf\u00E9s";
    EXPECT_EQ(Runs(text, CandidatesNamed({"windows-1252"})), "[3+5 sets]");
    EXPECT_EQ(Runs(text, CandidatesNamed({"x-mac-roman"})), "[3+5 sets]");
    EXPECT_EQ(Runs(text, CandidatesNamed({"windows-1251"})), "");
    EXPECT_EQ(Runs(text, CandidatesNamed({"windows-1251", "gb2312"})), "[9+2 other]");
    EXPECT_EQ(Runs(text, CandidatesNamed({"default"})), "[3+5 sets][9+2 other]");

    hostsim::setDefaultEncoding(kUtf8);
    SBRepairCandidates asked = CandidatesNamed({"default"});
    Read(u"caf\u00C3\u00A9", asked, SBLossReading::Strict, SBReadingsBy::Host);
    ASSERT_TRUE(asked.defaultAsked);
    EXPECT_EQ(Runs(text, asked), "[9+2 other]");
}

} // namespace
