// Tests of what TGlot_Repair refuses of an outcome and of the short words that one decoded
// sequence is no evidence against, linked into this program with the stand-in host: the counts of
// a span's refusal profile, the refusal of an outcome against its text, and which spans are a
// short word of one script.
#include "functions/plausibility.h"

#include "functions_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tglot_test::Hex;

const fmx::unichar16* Data(const std::u16string& text) {
    return reinterpret_cast<const fmx::unichar16*>(text.data());
}

// A profile as the comparisons and their failure messages show it.
std::string Shown(const SBRefusalProfile& profile) {
    return "{mixed words " + std::to_string(profile.mixedWords) + ", strangers " +
           std::to_string(profile.strangers) + ", private use " +
           std::to_string(profile.privateUse) + ", stray marks " +
           std::to_string(profile.strayMarks) + "}";
}

std::string ProfileOf(const std::u16string& text, std::size_t count) {
    SBRefusalProfile profile{9, 9, 9, 9}; // what an earlier profile left is not kept
    SBProfileRefusals(Data(text), static_cast<fmx::uint32>(count), profile);
    return Shown(profile);
}

std::string ProfileOf(const std::u16string& text) {
    return ProfileOf(text, text.size());
}

TEST(SBProfileRefusals, CountsWhatRealTextNeverHolds) {
    const struct {
        const char* what;
        std::u16string text;
        SBRefusalProfile profile;
    } rows[] = {
        {"the empty span", u"", {0, 0, 0, 0}},
        {"plain words", u"Le café est fermé.", {0, 0, 0, 0}},
        {"words of several scripts apart", u"ab абв αβγ 中文 한국어", {0, 0, 0, 0}},
        {"a word of Latin and Cyrillic letters", u"abcабв", {1, 0, 0, 0}},
        {"two such words", u"abабв cdгд", {2, 0, 0, 0}},
        {"an Arabic-Indic digit among Latin letters", u"ab\u0661", {1, 0, 0, 0}},
        {"Han glued to a Cyrillic letter", u"\u4E2D\u0434", {1, 0, 0, 0}},
        {"a Cyrillic letter glued to Han", u"\u0434\u4E2D", {1, 0, 0, 0}},
        {"Han glued to Latin letters", u"\u4E2Dabc\u4E2D", {0, 0, 0, 0}},
        {"a C1 control", u"a\u0080b", {0, 1, 0, 0}},
        {"a C0 control is no stranger", u"a\u0001b", {0, 0, 0, 0}},
        {"a noncharacter", u"\uFFFF", {0, 1, 0, 0}},
        {"lone halves of pairs",
         u"\xD83D"
         u"a\xDE00",
         {0, 2, 0, 0}},
        {"a pair is one character", u"\U0001F600", {0, 0, 0, 0}},
        {"private use in the BMP", u"\uE000", {0, 0, 1, 0}},
        {"private use in plane 15", u"\U000F0000", {0, 0, 1, 0}},
        {"a mark after no letter", u"\u0301a", {0, 0, 0, 1}},
        {"a mark after a blank", u"a \u0301", {0, 0, 0, 1}},
        {"a mark after a letter", u"e\u0301", {0, 0, 0, 0}},
        {"a Greek mark on a Greek letter", u"\u03B1\u0342", {0, 0, 0, 0}},
        {"a Greek mark on a Latin letter", u"a\u0342", {0, 0, 0, 1}},
        {"a Greek mark after a mark on a Latin letter", u"a\u0301\u0342", {0, 0, 0, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.what) + ": " + Hex(row.text));
        EXPECT_EQ(ProfileOf(row.text), Shown(row.profile));
    }
}

// A count shorter than the buffer: the word of two scripts, the stranger and the mark beyond it
// are not read.
TEST(SBProfileRefusals, ReadsNothingBeyondTheCount) {
    const std::u16string text = u"ab\u0431 \u0301\uFFFF";
    EXPECT_EQ(ProfileOf(text), Shown({1, 1, 0, 1}));
    EXPECT_EQ(ProfileOf(text, 2), Shown({0, 0, 0, 0}));
    const std::u16string pair = u"a\U000F0000";
    EXPECT_EQ(ProfileOf(pair, 2), Shown({0, 1, 0, 0})); // the high half alone
}

TEST(SBIsRefusedOutcome, RefusesWhatTheOutcomeHoldsAndItsTextDidNot) {
    const struct {
        const char* what;
        SBRefusalProfile input;
        SBRefusalProfile outcome;
        bool refused;
    } rows[] = {
        {"nothing in either", {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        {"what the text held, gone", {2, 1, 1, 1}, {0, 0, 0, 0}, false},
        {"a new word of two scripts", {0, 0, 0, 0}, {1, 0, 0, 0}, true},
        {"more words of two scripts", {1, 0, 0, 0}, {2, 0, 0, 0}, true},
        {"fewer words of two scripts", {2, 0, 0, 0}, {1, 0, 0, 0}, false},
        {"a new stranger", {0, 0, 0, 0}, {0, 1, 0, 0}, true},
        {"the strangers the text held", {0, 1, 0, 0}, {0, 1, 0, 0}, false},
        {"new private use", {0, 0, 1, 0}, {0, 0, 2, 0}, true},
        {"the private use the text held", {0, 0, 2, 0}, {0, 0, 1, 0}, false},
        {"a new stray mark", {0, 0, 0, 0}, {0, 0, 0, 1}, true},
        {"the stray marks the text held", {0, 0, 0, 3}, {0, 0, 0, 3}, false},
        {"one count up, the others down", {1, 2, 2, 0}, {0, 0, 0, 1}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(SBIsRefusedOutcome(row.input, row.outcome), row.refused);
    }
}

// "Unless the text held as many or more": a mis-read of a word that mixes scripts (SMSка read in
// windows-1251 is SMSРєР°, Latin and Cyrillic letters) holds as many such words as its repair.
TEST(SBIsRefusedOutcome, TakesAsManyWordsOfTwoScriptsAsItsTextHeld) {
    SBRefusalProfile input{};
    SBRefusalProfile outcome{};
    const std::u16string misRead = u"SMS\u0420\u0454\u0420\u00B0";
    const std::u16string repaired = u"SMS\u043A\u0430";
    SBProfileRefusals(Data(misRead), static_cast<fmx::uint32>(misRead.size()), input);
    SBProfileRefusals(Data(repaired), static_cast<fmx::uint32>(repaired.size()), outcome);
    ASSERT_EQ(Shown(input), Shown({1, 0, 0, 0}));
    ASSERT_EQ(Shown(outcome), Shown({1, 0, 0, 0}));
    EXPECT_FALSE(SBIsRefusedOutcome(input, outcome));
}

TEST(SBIsShortWordOfOneScript, TakesOneToThreeLettersOfOneScriptInOneCase) {
    const struct {
        std::u16string text;
        bool shortWord;
    } rows[] = {
        {u"", false},        {u"a", true},
        {u"É", true},        {u"Ті", true},
        {u"Сё", true},       {u"où", true},
        {u"abc", true},      {u"ABC", true},
        {u"Abc", true},      {u"\u0421\u0435\u0308", true}, // Сё, its ё decomposed
        {u"aBc", false},     {u"ABc", false},
        {u"abcd", false},    {u"ab1", false},
        {u"a b", false},     {u"Ті…", false},
        {u"a\u0431", false}, {u"\u0301", false},
        {u"\u4E2D", false},  {u"\xD83D", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(
            SBIsShortWordOfOneScript(Data(row.text), static_cast<fmx::uint32>(row.text.size())),
            row.shortWord)
            << Hex(row.text);
    }
    const std::u16string longer = u"abcd";
    EXPECT_TRUE(SBIsShortWordOfOneScript(Data(longer), 3)); // nothing beyond the count is read
}

// Up to three letters with marks after them: the marks are no letters of their own (été
// decomposed; Arabic مِنْ, whose harakat windows-1256 writes).
TEST(SBIsShortWordOfOneScript, AllowsMarksAfterItsLetters) {
    for (const std::u16string& word :
         {std::u16string(u"e\u0301te\u0301"), std::u16string(u"\u0645\u0650\u0646\u0652")}) {
        EXPECT_TRUE(SBIsShortWordOfOneScript(Data(word), static_cast<fmx::uint32>(word.size())))
            << Hex(word);
    }
}

} // namespace
