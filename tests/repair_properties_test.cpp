// Properties of TGlot_Repair over words of many languages whose last letters lie beyond ASCII,
// drawn from the alphabets of the Latin, Greek and Cyrillic scripts, before each of the marks that
// follow words, in small letters, capitalized and in capitals: each such text, alone and in a
// sentence, comes back unchanged, however its last letter and the mark after it pair up as
// bytes; its mis-read through each of the script's default candidates comes back whole where the
// word stands in a sentence; and repairing a repaired text changes nothing.
#include "functions_support.h"
#include "sets_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using tglot_test::EncodingNumber;

const bool kLoaded = (tglot_test::LoadPluginFolderForAllTests(), true);

constexpr int kUtf8 = 1;

// A script's letters beyond ASCII, small and capital at the same place; its words that end in
// one of them (one-letter words among them); the default candidates its text is mis-read through.
// Words that the model of real text cannot tell from another reading of their bytes are not here:
// IRMÃ before a dash reads as IRMÖ or IRM× (letter pairs alone do not know that irmã is a word and
// irmö none), Ω before an ellipsis as an Arabic letter alone, AVÔ Ó AVÔ through windows-1250 as a
// Romanian-looking AVĂ”.
struct Alphabet {
    const char* name;
    std::u16string small;
    std::u16string capitals;
    std::vector<std::u16string> words;
    std::vector<const char*> candidates;
};

const Alphabet kAlphabets[] = {
    {"Latin",
     u"àâæçéèêëîïôœùûüÿäößáíñóúãõåøðþýąćęłńśźżčďěňřšťůĺľŕőűășțğıāēģīķļņūėįų",
     u"ÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸÄÖẞÁÍÑÓÚÃÕÅØÐÞÝĄĆĘŁŃŚŹŻČĎĚŇŘŠŤŮĹĽŔŐŰĂȘȚĞIĀĒĢĪĶĻŅŪĖĮŲ",
     {u"é",     u"à",     u"á",      u"ó",        u"è",    u"å",    u"ö",     u"ő",    u"ü",
      u"manhã", u"maçã",  u"você",   u"está",     u"café", u"até",  u"déjà",  u"où",   u"là",
      u"été",   u"allí",  u"menú",   u"aquí",     u"fuß",  u"spaß", u"města", u"mně",  u"dobře",
      u"tě",    u"jí",    u"się",    u"ją",       u"są",   u"też",  u"już",   u"mamă", u"tată",
      u"să",    u"ütü",   u"kötü",   u"büyü",     u"kő",   u"nő",   u"tű",    u"ką",   u"mūsų",
      u"jų",    u"vėlė",  u"tā",     u"kā",       u"þú",   u"það",  u"því",   u"på",   u"så",
      u"blå",   u"bjørn", u"või",    u"töö",      u"öö",   u"kaş",  u"iş",    u"çiğ",  u"mañá",
      u"niño",  u"vără",  u"zăpadă", u"ďábelské", u"kůň",  u"pěť"},
     {"windows-1252", "x-mac-roman", "windows-1250", "windows-1254", "windows-1257"}},
    {"Greek",
     u"αβγδεζηθικλμνξοπρστυφχψωάέήίόύώϊϋ",
     u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΆΈΉΊΌΎΏΪΫ",
     {u"ο", u"η", u"ή", u"είναι", u"μου", u"τότε", u"εδώ", u"αυτό", u"πού", u"γιατί", u"καλά",
      u"ένα", u"μαζί", u"τι", u"σου", u"πολύ"},
     {"windows-1253"}},
    {"Cyrillic",
     u"абвгдеёжзийклмнопрстуфхцчшщъыьэюяіїєґўђјљњћџ",
     u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯІЇЄҐЎЂЈЉЊЋЏ",
     {u"в",   u"с",    u"к",   u"у",     u"о",     u"и",      u"а",     u"я",
      u"і",   u"й",    u"є",   u"её",    u"моё",   u"всё",    u"ещё",   u"її",
      u"мої", u"свої", u"мој", u"свој",  u"њу",    u"мама",   u"тато",  u"день",
      u"съм", u"ключ", u"ніч", u"любов", u"сім'ї", u"об'єкт", u"ґанок", u"ў"},
     {"windows-1251", "x-mac-cyrillic"}},
};

void PrintTo(const Alphabet& alphabet, std::ostream* out) {
    *out << alphabet.name;
}

// What follows a word: nothing, and the marks whose bytes in the single-byte sets are bytes that
// follow a lead byte in UTF-8.
const char16_t* const kMarks[] = {u"", u"…", u"—", u"–", u"’", u"”", u"»", u"²", u"°", u"·", u"•"};

enum class Case { Small, Capitalized, Capitals };

// The word in the case, by the alphabet's pairs of letters and ASCII's.
std::u16string Cased(const Alphabet& alphabet, const std::u16string& word, Case wanted) {
    std::u16string cased = word;
    for (std::size_t at = 0; at < cased.size(); ++at) {
        if (wanted == Case::Small || (wanted == Case::Capitalized && at > 0)) {
            continue;
        }
        const std::size_t place = alphabet.small.find(cased[at]);
        if (place != std::u16string::npos) {
            cased[at] = alphabet.capitals[place];
        } else if (cased[at] >= u'a' && cased[at] <= u'z') {
            cased[at] = static_cast<char16_t>(cased[at] - u'a' + u'A');
        }
    }
    return cased;
}

// A text of the alphabet's words, and whether its word stands between two others.
struct Text {
    std::u16string text;
    bool inSentence;
};

// Every text of the alphabet's words: each word in each case before each mark, alone and between
// two other words of the alphabet.
std::vector<Text> Texts(const Alphabet& alphabet) {
    std::vector<Text> texts;
    for (std::size_t at = 0; at < alphabet.words.size(); ++at) {
        const std::u16string& neighbour = alphabet.words[(at + 9) % alphabet.words.size()];
        for (const Case each : {Case::Small, Case::Capitalized, Case::Capitals}) {
            const std::u16string word = Cased(alphabet, alphabet.words[at], each);
            const std::u16string other =
                Cased(alphabet, neighbour, each == Case::Capitals ? Case::Capitals : Case::Small);
            for (const char16_t* mark : kMarks) {
                texts.push_back({word + mark, false});
                texts.push_back({other + u" " + word + mark + u" " + other, true});
            }
        }
    }
    return texts;
}

std::u16string Repaired(const std::u16string& text) {
    return hostsim::callFunction(u"TGlot_Repair", {tglot_test::Text(text)}).value.text;
}

// The text that a program makes of the text's UTF-8 bytes when it reads them in the encoding,
// or the empty text when the encoding does not keep every byte or the host writes it otherwise
// than the sets' table (sets_table.h).
std::u16string MisRead(const std::u16string& text, int encoding) {
    const std::string bytes = tglot_test::HostBytes(text, kUtf8);
    const std::u16string misRead = tglot_test::HostText(bytes, encoding);
    const bool kept = tglot_test::HostBytes(misRead, encoding) == bytes &&
                      tglot_test::HostWritesAsTheSetsTable(misRead, encoding);
    return kept ? misRead : std::u16string();
}

class TGlotRepairProperties : public ::testing::TestWithParam<Alphabet> {};

INSTANTIATE_TEST_SUITE_P(Scripts, TGlotRepairProperties, ::testing::ValuesIn(kAlphabets),
                         [](const ::testing::TestParamInfo<Alphabet>& row) {
                             return std::string(row.param.name);
                         });

TEST_P(TGlotRepairProperties, CleanTextComesBackUnchanged) {
    for (const Text& each : Texts(GetParam())) {
        EXPECT_EQ(Repaired(each.text), each.text) << tglot_test::Hex(each.text);
    }
}

// A word between two others comes back whole. A word alone may be too short to tell from clean
// text (a single sequence, a two-letter word of one script: left as it is), or its bytes may be
// as much another word's mis-read twice (Å» through windows-1252 is Ż's twice); either way the
// outcome is repaired already.
TEST_P(TGlotRepairProperties, EachMisReadInASentenceComesBackWholeAndEveryOutcomeStays) {
    for (const Text& each : Texts(GetParam())) {
        for (const char* candidate : GetParam().candidates) {
            SCOPED_TRACE(std::string(candidate) + " over " + tglot_test::Hex(each.text));
            const std::u16string misRead = MisRead(each.text, EncodingNumber(candidate));
            if (misRead.empty() || misRead == each.text) {
                continue;
            }
            const std::u16string once = Repaired(misRead);
            if (each.inSentence) {
                EXPECT_EQ(once, each.text);
            }
            EXPECT_EQ(Repaired(once), once);
        }
    }
}

} // namespace
