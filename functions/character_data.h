// What the model of real text knows of single characters, looked up in its generated data
// (text_model_tables.h): a code point's class, script, slot and case; the composition of a letter
// and a combining mark into a letter of some alphabet; the scripts a mark is written with.
#ifndef TGLOT_FUNCTIONS_CHARACTER_DATA_H
#define TGLOT_FUNCTIONS_CHARACTER_DATA_H

#include "text_model_tables.h"

#include "../shell/host/fmx.h"

// One character of a text, as the model reads it.
struct SBCharacter {
    fmx::uint32 codePoint;
    fmx::uint16 slot;         // among the letters of its script that some model holds; 0 for none
    unsigned char modelClass; // SBModelClass
    unsigned char script;     // 0 for none
    bool capital;
};

// The character at a code point (a lone surrogate is one of its own, a stranger).
SBCharacter SBCharacterOf(fmx::uint32 codePoint);

// The code point at `at` of the units, moving `at` past it: a surrogate pair is one, a lone half
// is one of its own.
fmx::uint32 SBNextCodePoint(const fmx::unichar16* units, fmx::uint32 count, fmx::uint32& at);

// The letter that the letter and the combining mark compose into, where it is of some model's
// alphabet; 0 when they do not compose into one.
fmx::uint32 SBComposedLetter(fmx::uint32 base, fmx::uint32 mark);

// Whether the combining mark may be written with letters of the script: true for a mark that
// the character data ties to no script.
bool SBMarkFitsScript(fmx::uint32 mark, unsigned char script);

// Whether the character is a letter or a mark, the parts of a word.
inline bool SBIsWordPart(const SBCharacter& character) {
    return character.modelClass == kSBClassLetter || character.modelClass == kSBClassMark;
}

// Whether the character is Han, Kana or Hangul.
inline bool SBIsCjk(const SBCharacter& character) {
    return character.modelClass >= kSBClassHan && character.modelClass <= kSBClassHangul;
}

#endif // TGLOT_FUNCTIONS_CHARACTER_DATA_H
