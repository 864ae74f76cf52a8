// Tests of the model's character data and its look-ups, linked into this program with the
// stand-in host: what a character is to the model (class, script, slot, case), code points read
// from units (pairs, lone halves, the count), compositions and the scripts a mark is written with;
// and what the look-ups rely on in the generated tables (sorted where they are searched, slots
// within their script's tables, the two tables of which models hold a slot in agreement).
#include "functions/character_data.h"

#include "functions/text_model_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr fmx::uint32 kFirstBeyondBmp = 0x10000;

std::string Point(fmx::uint32 codePoint) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    return text;
}

TEST(SBCharacterOf, TellsAClassAScriptASlotAndACase) {
    const struct {
        fmx::uint32 codePoint;
        SBModelClass modelClass;
        unsigned char script;
        bool capital;
        bool slotted;
    } rows[] = {
        {u'a', kSBClassLetter, kSBLatinScript, false, true},
        {u'A', kSBClassLetter, kSBLatinScript, true, true},
        {0x00E9, kSBClassLetter, kSBLatinScript, false, true},
        {0x00C9, kSBClassLetter, kSBLatinScript, true, true},
        {0x03A9, kSBClassLetter, kSBGreekScript, true, true},
        {u'7', kSBClassAscii, 0, false, false},
        {u'?', kSBClassAscii, 0, false, false},
        {u' ', kSBClassSpace, 0, false, false},
        {u'\n', kSBClassSpace, 0, false, false},
        {0x0001, kSBClassControl, 0, false, false},
        {0x0085, kSBClassControl, 0, false, false},
        {0x0301, kSBClassMark, 0, false, false},
        {0x2019, kSBClassWordInner, 0, false, false},
        {0x2026, kSBClassPunctuation, 0, false, false},
        {0x00B0, kSBClassSymbol, 0, false, false},
        {0x2500, kSBClassTechnical, 0, false, false},
        {0x02C6, kSBClassModifier, 0, false, false},
        {0x00AD, kSBClassFormat, 0, false, false},
        {0xFFFD, kSBClassReplacement, 0, false, false},
        {0x4E2D, kSBClassHan, 0, false, false},
        {0x3042, kSBClassKana, 0, false, false},
        {0xFF76, kSBClassHalfwidthKana, 0, false, false},
        {0xAC00, kSBClassHangul, 0, false, false},
        {0x1F600, kSBClassEmoji, 0, false, false},
        {0xE000, kSBClassStranger, 0, false, false},
        {0xFFFF, kSBClassStranger, 0, false, false},
        {0xD800, kSBClassStranger, 0, false, false},
        {0xDFFF, kSBClassStranger, 0, false, false},
        {0x10FFFF, kSBClassStranger, 0, false, false},
        {0x110000, kSBClassStranger, 0, false, false},
        {0xFFFFFFFF, kSBClassStranger, 0, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Point(row.codePoint));
        const SBCharacter character = SBCharacterOf(row.codePoint);
        EXPECT_EQ(character.codePoint, row.codePoint);
        EXPECT_EQ(character.modelClass, row.modelClass);
        if (row.script != 0) {
            EXPECT_EQ(character.script, row.script);
        }
        EXPECT_EQ(character.capital, row.capital);
        EXPECT_EQ(character.slot != 0, row.slotted);
    }
}

TEST(SBCharacterOf, GivesACapitalTheSlotOfItsSmallLetter) {
    const struct {
        fmx::uint32 small;
        fmx::uint32 capital;
    } rows[] = {{u'a', u'A'},     {0x00E9, 0x00C9}, {0x0142, 0x0141}, {0x0436, 0x0416},
                {0x03C9, 0x03A9}, {0x0103, 0x0102}, {0x00E5, 0x00C5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(Point(row.small));
        EXPECT_EQ(SBCharacterOf(row.capital).slot, SBCharacterOf(row.small).slot);
        EXPECT_NE(SBCharacterOf(row.small).slot, 0);
    }
    EXPECT_NE(SBCharacterOf(0x00E9).slot, SBCharacterOf(u'e').slot);
}

TEST(SBNextCodePoint, ReadsPairsAsOneAndLoneHalvesAsTheirOwn) {
    const struct {
        const char* what;
        std::u16string units;
        fmx::uint32 count;
        fmx::uint32 at;
        fmx::uint32 codePoint;
        fmx::uint32 next;
    } rows[] = {
        {"a unit of the BMP", u"a\u00E9", 2, 1, 0x00E9, 2},
        {"a pair", u"a\U0001F600", 3, 1, 0x1F600, 3},
        {"the last pair", u"\U0010FFFF", 2, 0, 0x10FFFF, 2},
        {"a lone high half before a letter",
         u"\xD83D"
         u"a",
         2, 0, 0xD83D, 1},
        {"a lone low half", u"\xDE00\xD83D", 2, 0, 0xDE00, 1},
        {"a high half at the end", u"a\xD83D", 2, 1, 0xD83D, 2},
        {"a pair that the count cuts", u"\U0001F600", 1, 0, 0xD83D, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fmx::uint32 at = row.at;
        EXPECT_EQ(SBNextCodePoint(reinterpret_cast<const fmx::unichar16*>(row.units.data()),
                                  row.count, at),
                  row.codePoint);
        EXPECT_EQ(at, row.next);
    }
}

TEST(SBComposedLetter, ComposesALetterAndAMarkIntoALetterOfAnAlphabet) {
    EXPECT_EQ(SBComposedLetter(u'e', 0x0301), 0x00E9u);
    EXPECT_EQ(SBComposedLetter(u'A', 0x030A), 0x00C5u);
    EXPECT_EQ(SBComposedLetter(0x0435, 0x0308), 0x0451u); // Cyrillic ё
    EXPECT_EQ(SBComposedLetter(u'x', 0x0301), 0u);
    EXPECT_EQ(SBComposedLetter(0x0301, u'e'), 0u);
    EXPECT_EQ(SBComposedLetter(0, 0), 0u);
    EXPECT_EQ(SBComposedLetter(0x1F600, 0x0301), 0u);
}

TEST(SBComposedLetter, FindsEveryCompositionOfTheTable) {
    for (fmx::uint32 at = 0; at < kSBCompositionCount; ++at) {
        const SBComposition& each = kSBCompositions[at];
        SCOPED_TRACE(Point(each.base) + " " + Point(each.mark));
        EXPECT_EQ(SBComposedLetter(each.base, each.mark), each.composed);
        const SBCharacter composed = SBCharacterOf(each.composed);
        EXPECT_EQ(composed.modelClass, kSBClassLetter);
        EXPECT_NE(composed.slot, 0);
    }
}

TEST(SBMarkFitsScript, FitsAMarkToTheScriptsItIsWrittenWith) {
    EXPECT_TRUE(SBMarkFitsScript(0x0301, kSBLatinScript)); // tied to no script
    EXPECT_TRUE(SBMarkFitsScript(0x0301, kSBGreekScript));
    EXPECT_TRUE(SBMarkFitsScript(0x0342, kSBGreekScript)); // the Greek perispomeni
    EXPECT_FALSE(SBMarkFitsScript(0x0342, kSBLatinScript));
    for (fmx::uint32 at = 0; at < kSBMarkScriptCount; ++at) {
        const SBMarkScripts& each = kSBMarkScripts[at];
        SCOPED_TRACE(Point(each.mark));
        for (const unsigned char script : each.scripts) {
            if (script != 0) {
                EXPECT_TRUE(SBMarkFitsScript(each.mark, script));
            }
        }
        const unsigned char unlisted = static_cast<unsigned char>(
            *std::max_element(std::begin(each.scripts), std::end(each.scripts)) + 1);
        EXPECT_FALSE(SBMarkFitsScript(each.mark, unlisted));
    }
}

// The tables' order, which the look-ups' binary searches need.
TEST(TextModelTables, AreSortedWhereTheyAreSearched) {
    ASSERT_GT(kSBAstralRangeCount, 0u);
    EXPECT_EQ(kSBAstralRanges[0].first, kFirstBeyondBmp);
    for (fmx::uint32 at = 1; at < kSBAstralRangeCount; ++at) {
        EXPECT_LT(kSBAstralRanges[at - 1].first, kSBAstralRanges[at].first) << at;
    }
    for (fmx::uint32 at = 1; at < kSBCompositionCount; ++at) {
        const SBComposition& before = kSBCompositions[at - 1];
        const SBComposition& each = kSBCompositions[at];
        EXPECT_TRUE(before.base < each.base ||
                    (before.base == each.base && before.mark < each.mark))
            << at;
    }
    for (fmx::uint32 at = 1; at < kSBMarkScriptCount; ++at) {
        EXPECT_LT(kSBMarkScripts[at - 1].mark, kSBMarkScripts[at].mark) << at;
    }
    for (const SBModel& model : kSBModels) {
        SCOPED_TRACE(model.name);
        EXPECT_TRUE(std::is_sorted(model.lexicon, model.lexicon + model.lexiconCount));
    }
    for (const unsigned char page : kSBCharacterPageOf) {
        EXPECT_LT(page, kSBCharacterPageCount);
    }
}

const SBModeledScript* ModeledScript(unsigned char script) {
    for (fmx::uint32 at = 0; at < kSBModeledScriptCount; ++at) {
        if (kSBModeledScripts[at].script == script) {
            return &kSBModeledScripts[at];
        }
    }
    return nullptr;
}

// Every letter's slot is within its script's tables, which are read at it.
TEST(TextModelTables, GiveEveryLetterASlotWithinItsScriptsTables) {
    for (fmx::uint32 point = 0; point < kFirstBeyondBmp; ++point) {
        const SBCharacter character = SBCharacterOf(point);
        if (character.slot == 0) {
            continue;
        }
        const SBModeledScript* script = ModeledScript(character.script);
        ASSERT_NE(script, nullptr) << Point(point) << " has a slot but no modeled script";
        ASSERT_LE(character.slot, script->slotCount) << Point(point);
    }
}

// A model's letters are those of its slots that the script's table says it holds: the table
// that picks the models of a word and the models' own numbering agree.
TEST(TextModelTables, AgreeOnWhichModelsHoldEachSlot) {
    ASSERT_LE(kSBModeledScriptCount, static_cast<fmx::uint32>(kSBMostModeledScripts));
    for (int model = 0; model < kSBModelCount; ++model) {
        const SBModel& each = kSBModels[model];
        SCOPED_TRACE(each.name);
        const SBModeledScript* script = ModeledScript(each.script);
        ASSERT_NE(script, nullptr);
        const std::uint64_t bit = std::uint64_t{1} << model;
        EXPECT_NE(script->models & bit, 0u);
        int letters = 0;
        for (fmx::uint32 slot = 1; slot <= script->slotCount; ++slot) {
            const unsigned local = each.localOfSlot[slot];
            EXPECT_LE(local, each.letters) << "slot " << slot;
            EXPECT_EQ(local != 0, (script->slotModels[slot] & bit) != 0) << "slot " << slot;
            letters += local != 0 ? 1 : 0;
        }
        EXPECT_EQ(each.localOfSlot[0], 0);
        EXPECT_EQ(letters, each.letters);
    }
}

} // namespace
