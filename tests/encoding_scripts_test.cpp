// Tests of the scripts that the encodings are made to write, linked into this program with the
// stand-in host: each set's script, found from its table for the single-byte sets, and what a
// reading's letters say of it.
#include "functions/encoding_scripts.h"

#include "encoding_names.h"
#include "functions_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tglot_test::EncodingNumber;

using tglot_test::kEncodingNames;

TEST(SBScriptOfEncoding, IsTheScriptOfTheLettersTheEncodingIsMadeFor) {
    const struct {
        const char* encoding;
        fmx::uint32 letter; // a letter of its script; 0 for every script
    } rows[] = {
        {"default", 0},
        {"utf8", 0},
        {"windows-1252", u'é'},
        {"dos", u'é'}, // beside its Greek letters
        {"x-mac-roman", u'é'},
        {"iso-8859-3", u'ħ'},
        {"x-mac-centraleurroman", u'ř'},
        {"windows-1251", u'ж'},
        {"x-mac-cyrillic", u'ж'},
        {"x-mac-greek", u'λ'}, // beside its twenty Latin letters
        {"iso-8859-7", u'λ'},
        {"x-mac-hebrew", u'ש'}, // beside the Latin letters of its first rows
        {"windows-1255", u'ש'},
        {"x-mac-arabic", u'ع'},
        {"iso-8859-6", u'ع'},
        {"x-mac-japanese", u'か'}, // Kana and Han are one script
        {"euc-jp", u'日'},
        {"gb2312", u'日'},
        {"big5", u'日'},
        {"x-mac-korean", u'한'},
        {"euc-kr", u'한'},
        {"johab", u'한'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.encoding);
        const int encoding = EncodingNumber(row.encoding);
        EXPECT_EQ(SBScriptOfEncoding(static_cast<fmx::int16>(encoding)),
                  row.letter == 0 ? 0 : SBLetterScript(row.letter));
    }
    EXPECT_NE(SBLetterScript(u'é'), SBLetterScript(u'λ'));
    EXPECT_NE(SBLetterScript(u'日'), SBLetterScript(u'한'));
}

TEST(SBLetterScript, IsNoneForWhatIsNoLetter) {
    for (const fmx::uint32 sign : {u'€', u'≈', u'÷', u'×', u'\u0301', u'\u200F', u'1', u' '}) {
        EXPECT_EQ(SBLetterScript(sign), 0) << std::hex << sign;
    }
    EXPECT_NE(SBLetterScript(u'a'), 0);
}

TEST(SBNoteLetter, TellsLettersOfOtherScriptsOnly) {
    const unsigned char greek = SBLetterScript(u'λ');
    const struct {
        const char* what;
        std::u32string letters;
        unsigned char script;
        bool foreign;
    } rows[] = {
        {"nothing", U"", greek, false},
        {"signs alone", U"€≈×", greek, false},
        {"Latin letters alone in a Greek set", U"èà", greek, true},
        {"Latin letters beside a Greek one", U"èλ", greek, false},
        {"Greek letters alone", U"λμ", greek, false},
        {"any letters in a set for every script", U"èλ日", 0, false},
    };
    for (const auto& row : rows) {
        SBLettersSeen seen;
        for (const char32_t letter : row.letters) {
            SBNoteLetter(letter, row.script, seen);
        }
        EXPECT_EQ(SBOnlyForeignLetters(seen), row.foreign) << row.what;
    }
}

} // namespace
