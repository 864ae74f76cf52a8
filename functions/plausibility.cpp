// The refusals of TGlot_Repair and the short words that one decoded sequence is no evidence
// against, over the model's character data (character_data.h). Contract for odd input: an empty
// span holds nothing and is no word; a lone surrogate is a stranger; nothing is read beyond
// `count` units.
#include "plausibility.h"

#include "character_data.h"

namespace {

constexpr fmx::uint32 kFirstC1Control = 0x80;
constexpr fmx::uint32 kLastC1Control = 0x9F;

struct CodePointRange {
    fmx::uint32 first;
    fmx::uint32 last;
};

// The private-use areas of the BMP and of planes 15 and 16.
constexpr CodePointRange kPrivateUse[] = {
    {0xE000, 0xF8FF}, {0xF0000, 0xFFFFD}, {0x100000, 0x10FFFD}};

bool IsPrivateUse(fmx::uint32 codePoint) {
    for (const CodePointRange& range : kPrivateUse) {
        if (codePoint >= range.first && codePoint <= range.last) {
            return true;
        }
    }
    return false;
}

bool IsStranger(const SBCharacter& character) {
    if (character.modelClass == kSBClassStranger) {
        return !IsPrivateUse(character.codePoint);
    }
    return character.modelClass == kSBClassControl && character.codePoint >= kFirstC1Control &&
           character.codePoint <= kLastC1Control;
}

// The word being read: its script, whether it mixes two.
struct Word {
    unsigned char script = 0;
    bool mixed = false;

    // Takes a character of the script into the word.
    void Add(unsigned char each) {
        if (script == 0 || script == each) {
            script = each;
        } else {
            mixed = true;
        }
    }
};

// Han, Kana or Hangul right after a letter of an alphabet other than Latin, or such a letter
// right after them: nothing writes those scripts together.
bool GluesCjkToAlphabet(const SBCharacter& previous, const SBCharacter& character) {
    if (SBIsCjk(character) && previous.modelClass == kSBClassLetter) {
        return previous.script != kSBLatinScript;
    }
    return character.modelClass == kSBClassLetter && SBIsCjk(previous) &&
           character.script != kSBLatinScript;
}

void CountMark(const SBCharacter& previous, const SBCharacter& mark, const Word& word,
               SBRefusalProfile& profile) {
    if (!SBIsWordPart(previous)) {
        ++profile.strayMarks;
    } else if (word.script != 0 && !SBMarkFitsScript(mark.codePoint, word.script)) {
        ++profile.strayMarks;
    }
}

} // namespace

void SBProfileRefusals(const fmx::unichar16* units, fmx::uint32 count, SBRefusalProfile& profile) {
    profile = SBRefusalProfile{0, 0, 0, 0};
    Word word;
    SBCharacter previous{0, 0, kSBClassSpace, 0, false};
    for (fmx::uint32 at = 0; at < count;) {
        const SBCharacter character = SBCharacterOf(SBNextCodePoint(units, count, at));
        if (GluesCjkToAlphabet(previous, character)) {
            ++profile.mixedWords;
        }
        if (character.modelClass == kSBClassStranger && IsPrivateUse(character.codePoint)) {
            ++profile.privateUse;
        } else if (IsStranger(character)) {
            ++profile.strangers;
        }
        if (character.modelClass == kSBClassMark) {
            CountMark(previous, character, word, profile);
        } else if ((character.modelClass == kSBClassDigit ||
                    character.modelClass == kSBClassLetter) &&
                   character.script != 0) {
            word.Add(character.script);
        } else {
            profile.mixedWords += word.mixed ? 1 : 0;
            word = Word{};
        }
        previous = character;
    }
    profile.mixedWords += word.mixed ? 1 : 0;
}

bool SBIsRefusedOutcome(const SBRefusalProfile& input, const SBRefusalProfile& outcome) {
    if (outcome.mixedWords > input.mixedWords) {
        return true;
    }
    return outcome.strangers > input.strangers || outcome.privateUse > input.privateUse ||
           outcome.strayMarks > input.strayMarks;
}

bool SBIsShortWordOfOneScript(const fmx::unichar16* units, fmx::uint32 count) {
    fmx::uint32 letters = 0;
    fmx::uint32 capitals = 0;
    bool firstCapital = false;
    int script = -1;
    for (fmx::uint32 at = 0; at < count;) {
        const SBCharacter character = SBCharacterOf(SBNextCodePoint(units, count, at));
        if (!SBIsWordPart(character)) {
            return false;
        }
        if (character.modelClass != kSBClassLetter) {
            continue; // a mark after a letter
        }
        if (++letters > kSBShortWordLetters || (script >= 0 && script != character.script)) {
            return false;
        }
        script = character.script;
        firstCapital = letters == 1 ? character.capital : firstCapital;
        capitals += character.capital ? 1 : 0;
    }
    if (letters == 0) {
        return false;
    }
    return capitals == 0 || capitals == letters || (capitals == 1 && firstCapital);
}
