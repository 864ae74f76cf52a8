// The script that each encoding is made to write, for TGlot_Detect: a writer chooses a set for the
// letters of its script, so a reading whose letters beyond ASCII are all of other scripts is one
// that no writer would have chosen the set for.
#ifndef TGLOT_FUNCTIONS_ENCODING_SCRIPTS_H
#define TGLOT_FUNCTIONS_ENCODING_SCRIPTS_H

#include "../shell/host/fmx.h"

// The script (character_data.h's numbers) that the encoding is made to write: a Korean set's
// Hangul; a Japanese or Chinese set's Han, whose script holds the Kana too; a single-byte set's,
// the script of most of the letters that its table reads its high bytes as. 0 for utf8 and
// "default", made for every script or for one only the host knows.
unsigned char SBScriptOfEncoding(fmx::int16 encoding);

// Whether the character is a letter of a script (or Han, Kana, Hangul), and which: 0 for any other
// character.
unsigned char SBLetterScript(fmx::uint32 codePoint);

// What the letters beyond ASCII of a reading are, noted one by one: whether one is of the
// encoding's script, and whether one is of another.
struct SBLettersSeen {
    bool own = false;
    bool other = false;
};

// Notes the character of a reading in an encoding made for `script` (SBScriptOfEncoding).
void SBNoteLetter(fmx::uint32 codePoint, unsigned char script, SBLettersSeen& seen);

// Whether the letters seen are of other scripts only: letters beyond ASCII, none of the
// encoding's script. Never for an encoding made for every script.
inline bool SBOnlyForeignLetters(const SBLettersSeen& seen) {
    return seen.other && !seen.own;
}

#endif // TGLOT_FUNCTIONS_ENCODING_SCRIPTS_H
