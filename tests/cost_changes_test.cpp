// Tests of what a step from one reading of a text to another changes, linked into this program
// with the stand-in host: the change in cost held to the costs of the two whole texts, and the
// change in refusal counts to their whole profiles, on pairs of readings that line up stretch by
// stretch and pairs that do not; with a fresh cache, one that a call has filled, and one full.
#include "functions/cost_changes.h"

#include "functions_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tglot_test::Hex;

const fmx::unichar16* Data(const std::u16string& text) {
    return reinterpret_cast<const fmx::unichar16*>(text.data());
}

SBCost WholeCost(const std::u16string& text) {
    return SBTextCost(Data(text), static_cast<fmx::uint32>(text.size()));
}

SBRefusalProfile WholeProfile(const std::u16string& text) {
    SBRefusalProfile profile{};
    SBProfileRefusals(Data(text), static_cast<fmx::uint32>(text.size()), profile);
    return profile;
}

// A count of the outcome less the same count of the text it came from.
long long Difference(fmx::uint32 after, fmx::uint32 before) {
    return static_cast<long long>(after) - static_cast<long long>(before);
}

struct Pair {
    const char* what;
    std::u16string before;
    std::u16string after;
};

std::vector<Pair> Pairs() {
    const std::u16string longWord(100, u'x');
    return {
        {"two empty texts", u"", u""},
        {"the same text", u"Le café est fermé.", u"Le café est fermé."},
        {"one word repaired", u"Le caf\u00C3\u00A9 est ferm\u00C3\u00A9.", u"Le café est fermé."},
        {"a word repaired among equal ones", u"a b caf\u00C3\u00A9 d e", u"a b café d e"},
        {"a word made worse", u"Москва и Сё", u"Москва и \u0478"},
        {"the empty text against one", u"", u"caf\u00C3\u00A9"},
        {"one against the empty text", u"caf\u00C3\u00A9", u""},
        {"a stretch longer than the kept ones", longWord + u"\u00C3\u00A9 ok", longWord + u"é ok"},
        {"a mis-read mark between words", u"fin\u00E2\u20AC\u00A6 ok", u"fin… ok"},
        {"punctuation that differs: whole texts", u"a\u00C3\u00A9,b", u"a\u00C3\u00A9.b"},
        {"a trail byte read as ASCII: whole texts", u"\u00E9!x y", u"\u00E9x y"},
        {"one text ends at a blank, the other goes on", u"caf\u00C3\u00A9 ", u"café ok"},
        {"the same stretches, one more at the end", u"ab cd", u"ab cd ef"},
        {"strangers and marks on one side", u"ok \u0080\u0301 \uE000", u"ok é ok"},
        {"words of two scripts on the other", u"ab \u00C3\u00A9", u"ab \u0431a"},
        {"lines and tabs", u"caf\u00C3\u00A9\r\n\tok", u"café\r\n\tok"},
        {"a pair beside a lone half", u"\U0001F600 \xD83D", u"\U0001F600 \xDE00"},
    };
}

void ExpectChangeOfWholeTexts(const Pair& pair, SBStretchCosts& costs) {
    SBChange change;
    change.cost = 12345;
    SBChangeBetween(pair.before, pair.after, costs, change);
    EXPECT_EQ(change.cost, WholeCost(pair.after) - WholeCost(pair.before));
    const SBRefusalProfile before = WholeProfile(pair.before);
    const SBRefusalProfile after = WholeProfile(pair.after);
    EXPECT_EQ(Difference(change.after.mixedWords, change.before.mixedWords),
              Difference(after.mixedWords, before.mixedWords));
    EXPECT_EQ(Difference(change.after.strangers, change.before.strangers),
              Difference(after.strangers, before.strangers));
    EXPECT_EQ(Difference(change.after.privateUse, change.before.privateUse),
              Difference(after.privateUse, before.privateUse));
    EXPECT_EQ(Difference(change.after.strayMarks, change.before.strayMarks),
              Difference(after.strayMarks, before.strayMarks));
}

TEST(SBChangeBetween, ChangesWhatTheWholeTextsCostAndHold) {
    for (const Pair& pair : Pairs()) {
        SCOPED_TRACE(std::string(pair.what) + ": " + Hex(pair.before) + " to " + Hex(pair.after));
        SBStretchCosts fresh;
        ExpectChangeOfWholeTexts(pair, fresh);
    }
}

// Stretches that are the same on both sides are not counted, whatever they hold.
TEST(SBChangeBetween, CountsNothingOfWhatBothTextsHold) {
    const std::u16string text = u"ok \u0080\u0301 ab\u0431 \uE000 caf\u00C3\u00A9";
    SBStretchCosts costs;
    SBChange change;
    SBChangeBetween(text, text, costs, change);
    EXPECT_EQ(change.cost, 0);
    EXPECT_EQ(change.before.mixedWords + change.before.strangers + change.before.privateUse +
                  change.before.strayMarks,
              0u);
    SBChangeBetween(text, text.substr(0, text.size() - 5) + u"café", costs, change);
    EXPECT_EQ(change.before.strangers + change.before.strayMarks + change.before.mixedWords +
                  change.before.privateUse,
              0u)
        << "only the repaired word differs";
    EXPECT_EQ(change.cost, WholeCost(u"café") - WholeCost(u"caf\u00C3\u00A9"));
}

// One cache for all the pairs, both ways, twice: what it kept of one pair serves the others.
TEST(SBChangeBetween, ChangesTheSameWithTheCostsOfACall) {
    SBStretchCosts costs;
    for (int round = 0; round < 2; ++round) {
        for (const Pair& pair : Pairs()) {
            SCOPED_TRACE(std::string(pair.what) + ", round " + std::to_string(round));
            ExpectChangeOfWholeTexts(pair, costs);
            ExpectChangeOfWholeTexts({pair.what, pair.after, pair.before}, costs);
        }
    }
}

// A cache that holds as many stretches as it keeps scores the others afresh.
TEST(SBChangeBetween, ChangesTheSameOnceTheCacheIsFull) {
    SBStretchCosts costs;
    std::u16string filler = u"aaa";
    for (int each = 0; each < 20000; ++each) {
        for (std::size_t at = 0; at < filler.size(); ++at) {
            if (filler[at] != u'z') {
                ++filler[at];
                break;
            }
            filler[at] = u'a';
            if (at + 1 == filler.size()) {
                filler += u'a';
            }
        }
        costs.Of(Data(filler), static_cast<fmx::uint32>(filler.size()));
    }
    for (const Pair& pair : Pairs()) {
        SCOPED_TRACE(pair.what);
        ExpectChangeOfWholeTexts(pair, costs);
    }
}

// A stretch's score is found by its units, wherever they stand; one too long to keep is scored
// each time.
TEST(SBStretchCosts, ScoresAStretchByItsUnits) {
    SBStretchCosts costs;
    const std::u16string text = u"caf\u00C3\u00A9 caf\u00C3\u00A9 \u0080";
    const SBStretchCosts::Scored first = costs.Of(Data(text), 5);
    const SBStretchCosts::Scored second = costs.Of(Data(text) + 6, 5);
    EXPECT_EQ(first.cost, WholeCost(text.substr(0, 5)));
    EXPECT_EQ(second.cost, first.cost);
    const SBStretchCosts::Scored stranger = costs.Of(Data(text) + 12, 1);
    EXPECT_EQ(stranger.profile.strangers, 1u);
    EXPECT_EQ(stranger.cost, WholeCost(u"\u0080"));
    const std::u16string one(80, u'a');
    const std::u16string other = std::u16string(79, u'a') + u'\u0416';
    EXPECT_EQ(costs.Of(Data(one), 80).cost, WholeCost(one));
    EXPECT_EQ(costs.Of(Data(other), 80).cost, WholeCost(other));
    EXPECT_EQ(costs.Of(Data(one), 80).cost, WholeCost(one));
}

} // namespace
