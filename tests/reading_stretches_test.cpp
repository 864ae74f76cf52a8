// Tests of the stretches that readings of bytes can differ in and of the readings' costs by them,
// linked into this program with the stand-in host: the stretches and which of them are alike; a
// reading's cost by its stretches against the model's cost of the whole reading, for readings
// that keep the bytes' ASCII in place and readings that do not; a limit that gives a reading up
// only above it; and the costs of the single-byte sets' readings, all of them exactly, or only the
// least, which must be the least of the exact costs; and whether readings hold what real text
// never holds, by their stretches, against the refusals of the whole reading.
#include "functions/plausibility.h"
#include "functions/reading_stretches.h"
#include "functions/single_byte_sets.h"

#include "functions_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kUtf8 = 1;
constexpr int kWindows1252 = 3;
constexpr fmx::unichar16 kReplacement = 0xFFFD;

const unsigned char* Bytes(const std::string& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

fmx::uint32 Count(const std::string& bytes) {
    return static_cast<fmx::uint32>(bytes.size());
}

SBCost Cost(const std::u16string& text) {
    return SBTextCost(reinterpret_cast<const fmx::unichar16*>(text.data()),
                      static_cast<fmx::uint32>(text.size()));
}

// The bytes' ASCII outside the stretches that hold a high byte, as units.
std::u16string AsciiOutside(const std::string& bytes, const SBStretches& stretches) {
    std::u16string outside;
    fmx::uint32 next = 0;
    for (fmx::uint32 at = 0; at <= stretches.count; ++at) {
        const fmx::uint32 until =
            at < stretches.count ? stretches.stretches[at].start : Count(bytes);
        for (; next < until; ++next) {
            outside += static_cast<char16_t>(static_cast<unsigned char>(bytes[next]));
        }
        next = at < stretches.count ? stretches.stretches[at].end : Count(bytes);
    }
    return outside;
}

SBStretches StretchesOf(const std::string& bytes) {
    SBStretches stretches;
    EXPECT_TRUE(SBFindStretches(Bytes(bytes), Count(bytes), stretches));
    return stretches;
}

TEST(SBFindStretches, FindsTheStretchesThatHoldAHighByteAndWhichAreAlike) {
    // "été" twice, "ab" of ASCII alone, "cœur" once; a blank, a comma and "!" end stretches.
    const std::string bytes = "ab \xE9t\xE9 c\x9Cur, \xE9t\xE9!";
    const SBStretches stretches = StretchesOf(bytes);
    ASSERT_EQ(stretches.count, 3u);
    const fmx::uint32 starts[] = {3, 7, 13};
    const fmx::uint32 ends[] = {6, 11, 16};
    for (fmx::uint32 at = 0; at < stretches.count; ++at) {
        EXPECT_EQ(stretches.stretches[at].start, starts[at]) << at;
        EXPECT_EQ(stretches.stretches[at].end, ends[at]) << at;
    }
    ASSERT_EQ(stretches.firstCount, 2u);
    EXPECT_EQ(stretches.stretches[0].distinct, stretches.stretches[2].distinct);
    EXPECT_NE(stretches.stretches[0].distinct, stretches.stretches[1].distinct);
    EXPECT_EQ(stretches.occurrences[stretches.stretches[0].distinct], 2u);
    EXPECT_EQ(stretches.longest, 4u);
    EXPECT_EQ(StretchesOf("").count, 0u);
    EXPECT_EQ(StretchesOf("only ASCII, here").count, 0u);
}

// Texts whose bytes are scored, written by the host in windows-1252 and in utf8.
const std::u16string kTexts[] = {
    u"Le cœur déçu, l'âme naïve; Größe, Übermaß. Déçu!",
    u"München 12, Köln-Süd; «été» — été, été",
    u"Ça",
    u"plain ASCII only",
};

// What a single-byte set reads the high bytes as, U+FFFD where it leaves one undefined.
SBByteReading ReadingOf(int set) {
    SBByteReading reading{};
    for (int byte = 0; byte < kSBHighByteCount; ++byte) {
        const fmx::uint16 unit = kSBHighBytesRead[set][byte];
        reading.high[byte] = unit != 0 ? unit : kReplacement;
    }
    return reading;
}

std::u16string Read(const std::string& bytes, const SBByteReading& reading) {
    std::u16string units;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        units += value < 0x80 ? char16_t{value} : char16_t{reading.high[value - 0x80]};
    }
    return units;
}

// A reading's cost by its stretches is the model's cost of the whole reading less that of the
// ASCII outside the stretches: for the host's reading in utf8 (which lines up with the bytes),
// and for a reading that does not line up (a trail byte read as ASCII).
TEST(SBCostOfReading, IsTheWholeReadingsCostLessTheAsciiOutside) {
    for (const std::u16string& text : kTexts) {
        for (const int encoding : {kUtf8, kWindows1252}) {
            const std::string bytes = tglot_test::HostBytes(text, encoding);
            const SBStretches stretches = StretchesOf(bytes);
            const SBCost outside = Cost(AsciiOutside(bytes, stretches));
            const std::u16string misaligned = std::u16string(u"x") + text;
            for (const std::u16string& reading : {text, misaligned}) {
                SCOPED_TRACE(tglot_test::Hex(reading) + " in " + std::to_string(encoding));
                SBStretchScoring scoring;
                ASSERT_TRUE(SBPrepareStretchScoring(stretches, scoring));
                SBCost cost = 0;
                ASSERT_TRUE(SBCostOfReading(Bytes(bytes), Count(bytes), stretches,
                                            reinterpret_cast<const fmx::unichar16*>(reading.data()),
                                            static_cast<fmx::uint32>(reading.size()),
                                            kSBNoCostLimit, scoring, cost));
                EXPECT_EQ(cost, Cost(reading) - outside);
            }
        }
    }
}

// Given up above a limit, a reading's cost is above the limit and no more than its cost; at or
// above its cost, the limit changes nothing.
TEST(SBCostOfReading, GivesAReadingUpOnlyAboveTheLimit) {
    const std::u16string& text = kTexts[0];
    const std::string bytes = tglot_test::HostBytes(text, kUtf8);
    const SBStretches stretches = StretchesOf(bytes);
    const SBCost exact = Cost(text) - Cost(AsciiOutside(bytes, stretches));
    for (const SBCost limit : {SBCost{0}, exact / 3, exact - 1, exact, exact + 1}) {
        SBStretchScoring scoring;
        ASSERT_TRUE(SBPrepareStretchScoring(stretches, scoring));
        SBCost cost = 0;
        ASSERT_TRUE(SBCostOfReading(Bytes(bytes), Count(bytes), stretches,
                                    reinterpret_cast<const fmx::unichar16*>(text.data()),
                                    static_cast<fmx::uint32>(text.size()), limit, scoring, cost));
        if (limit >= exact) {
            EXPECT_EQ(cost, exact) << limit;
        } else {
            EXPECT_GT(cost, limit);
            EXPECT_LE(cost, exact);
        }
    }
}

// Every set's reading of the bytes, by the sets' tables, scored exactly; or only the least sought,
// with or without a least known from elsewhere: the same least, at the same set, every other cost
// above it or exact.
TEST(SBCostsOfByteReadings, AreTheReadingsCostsOrFindTheLeast) {
    std::vector<SBByteReading> readings;
    for (int set = 0; set < kSBSingleByteSetCount; ++set) {
        readings.push_back(ReadingOf(set));
    }
    const int sets = kSBSingleByteSetCount;
    for (const std::u16string& text : kTexts) {
        for (const int encoding : {kUtf8, kWindows1252}) {
            const std::string bytes = tglot_test::HostBytes(text, encoding);
            SCOPED_TRACE(tglot_test::Hex(text) + " in " + std::to_string(encoding));
            const SBStretches stretches = StretchesOf(bytes);
            const SBCost outside = Cost(AsciiOutside(bytes, stretches));
            std::vector<SBCost> exact(sets);
            ASSERT_TRUE(SBCostsOfByteReadings(Bytes(bytes), stretches, readings.data(), sets, false,
                                              kSBNoCostLimit, exact.data()));
            for (int set = 0; set < sets; ++set) {
                EXPECT_EQ(exact[set], Cost(Read(bytes, readings[set])) - outside) << set;
            }
            const auto least = std::min_element(exact.begin(), exact.end());
            for (const SBCost known : {kSBNoCostLimit, *least + 1, *least}) {
                std::vector<SBCost> sought(sets);
                ASSERT_TRUE(SBCostsOfByteReadings(Bytes(bytes), stretches, readings.data(), sets,
                                                  true, known, sought.data()));
                EXPECT_EQ(std::min_element(sought.begin(), sought.end()) - sought.begin(),
                          least - exact.begin());
                for (int set = 0; set < sets; ++set) {
                    EXPECT_TRUE(sought[set] == exact[set] ||
                                (sought[set] > *least && sought[set] <= exact[set]))
                        << set << ": " << sought[set] << " beside " << exact[set];
                }
            }
        }
    }
}

bool WholeReadingRefused(const std::u16string& reading) {
    SBRefusalProfile profile;
    SBProfileRefusals(reinterpret_cast<const fmx::unichar16*>(reading.data()),
                      static_cast<fmx::uint32>(reading.size()), profile);
    return profile.mixedWords + profile.strangers + profile.privateUse + profile.strayMarks > 0;
}

// Every set's reading of the bytes, by its stretches and as a reading made elsewhere (lined up
// with the bytes or not), holds a refusal exactly where the whole reading does; the sets read
// some of these bytes as words of two scripts (dщзu) or as C1 controls, others as plain words.
TEST(SBRefusedReadings, AreThoseOfTheWholeReading) {
    std::vector<SBByteReading> readings;
    for (int set = 0; set < kSBSingleByteSetCount; ++set) {
        readings.push_back(ReadingOf(set));
    }
    int refusedSeen = 0;
    for (const std::u16string& text : kTexts) {
        for (const int encoding : {kUtf8, kWindows1252}) {
            const std::string bytes = tglot_test::HostBytes(text, encoding);
            SCOPED_TRACE(tglot_test::Hex(text) + " in " + std::to_string(encoding));
            const SBStretches stretches = StretchesOf(bytes);
            bool refused[kSBSingleByteSetCount];
            ASSERT_TRUE(SBRefusedByteReadings(Bytes(bytes), stretches, readings.data(),
                                              kSBSingleByteSetCount, refused));
            SBStretchScoring scoring;
            ASSERT_TRUE(SBPrepareStretchScoring(stretches, scoring));
            for (int set = 0; set < kSBSingleByteSetCount; ++set) {
                const std::u16string reading = Read(bytes, readings[set]);
                const bool whole = WholeReadingRefused(reading);
                refusedSeen += whole ? 1 : 0;
                EXPECT_EQ(refused[set], whole) << set;
                const std::u16string misaligned = std::u16string(u"x") + reading;
                for (const std::u16string& made : {reading, misaligned}) {
                    EXPECT_EQ(SBRefusedReading(Bytes(bytes), Count(bytes), stretches,
                                               reinterpret_cast<const fmx::unichar16*>(made.data()),
                                               static_cast<fmx::uint32>(made.size()), scoring),
                              WholeReadingRefused(made))
                        << set;
                }
            }
        }
    }
    EXPECT_GT(refusedSeen, 0);
}

} // namespace
