// The scripts that the encodings are made to write, and what a reading's letters say of them. A
// multi-byte set's script is that of the letters it exists for (Hangul for the Korean sets, Han
// for the Japanese and Chinese ones); a single-byte set's is found from its table, once: the
// script that most of the letters it reads its high bytes as are of (x-mac-greek reads twenty
// Latin letters and seventy Greek ones: Greek). Contract for odd input: an encoding number
// outside the host's table, utf8 and "default" are made for every script (0); a code point that
// is no letter of a script is noted as nothing.
#include "encoding_scripts.h"

#include "character_data.h"
#include "encodings.h"
#include "single_byte_sets.h"

#include <algorithm>
#include <array>

namespace {

constexpr fmx::int16 kFirstJapaneseEncoding = 6; // x-mac-japanese, euc-jp
constexpr fmx::int16 kFirstKoreanEncoding = 8;   // x-mac-korean, euc-kr, johab
constexpr fmx::int16 kFirstChineseEncoding =
    11; // x-mac-chinesetrad, big5, x-mac-chinesesimp, gb2312
constexpr fmx::int16 kLastChineseEncoding = 14;
constexpr fmx::uint32 kHangulSyllableGa = 0xAC00;
constexpr fmx::uint32 kHanOfTheSun = 0x65E5;
constexpr int kScriptNumbers = 256;

// The script that most of the letters of a single-byte set's high bytes are of.
unsigned char MostLettersScript(int set) {
    std::array<int, kScriptNumbers> letters{};
    for (int byte = 0; byte < kSBHighByteCount; ++byte) {
        ++letters[SBLetterScript(kSBHighBytesRead[set][byte])];
    }
    letters[0] = 0;
    return static_cast<unsigned char>(std::max_element(letters.begin(), letters.end()) -
                                      letters.begin());
}

using SetScripts = std::array<unsigned char, kSBSingleByteSetCount>;

const SetScripts& ScriptsOfSets() {
    static const SetScripts scripts = [] {
        SetScripts found{};
        for (int set = 0; set < kSBSingleByteSetCount; ++set) {
            found[set] = MostLettersScript(set);
        }
        return found;
    }();
    return scripts;
}

} // namespace

unsigned char SBLetterScript(fmx::uint32 codePoint) {
    const SBCharacter character = SBCharacterOf(codePoint);
    return SBIsWordPart(character) || SBIsCjk(character) ? character.script : 0;
}

unsigned char SBScriptOfEncoding(fmx::int16 encoding) {
    const int set = SBSingleByteSetOf(encoding);
    if (set >= 0) {
        return ScriptsOfSets()[set];
    }
    if (encoding >= kFirstKoreanEncoding && encoding < kFirstChineseEncoding) {
        return SBLetterScript(kHangulSyllableGa);
    }
    if (encoding >= kFirstJapaneseEncoding && encoding <= kLastChineseEncoding) {
        return SBLetterScript(kHanOfTheSun);
    }
    return 0;
}

void SBNoteLetter(fmx::uint32 codePoint, unsigned char script, SBLettersSeen& seen) {
    const unsigned char of = SBLetterScript(codePoint);
    if (script == 0 || of == 0) {
        return;
    }
    seen.own = seen.own || of == script;
    seen.other = seen.other || of != script;
}
