// Tests of TGlot_Detect as a host meets it, in the built plug-in loaded beside the probe: the pairs
// read by TGlot_FromBytes's rule, its errors and odd input, the rules of ASCII and the byte order
// mark, a candidate list that narrows the answer, "ranked" held to every encoding that reads the
// bytes validly (every one- and two-byte sequence in the checked encodings, every high byte in
// the single-byte sets), the host's own encoding as a candidate, texts of many languages written
// by the host in each of their encodings and detected so that TGlot_FromBytes reads them back
// (the rows that the model cannot yet tell apart named, with their reasons), and a failure of
// every host call, under three encodings of the host's own.
#include "fault_sweep.h"
#include "functions_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using tglot_test::EncodingNumber;

using hostsim::Outcome;
using hostsim::Value;
using tglot_test::kEncodingNames;
using tglot_test::Number;
using tglot_test::Text;
using tglot_test::Widened;

const bool kLoaded = (tglot_test::LoadPluginFolderForAllTests(), true);

constexpr int kEncodingCount = 37;
constexpr int kUtf8 = 1;

Outcome Detect(const std::vector<Value>& parameters) {
    return hostsim::callFunction(u"TGlot_Detect", parameters);
}

Outcome FromBytes(const std::u16string& hex, const std::u16string& encoding) {
    return hostsim::callFunction(u"TGlot_FromBytes", {Text(hex), Text(encoding)});
}

std::u16string Pairs(const std::string& bytes) {
    return tglot_test::HexPairs(bytes);
}

// The names, one a line with carriage returns between, as a list of candidates is written.
std::u16string Lines(const std::vector<std::string>& names) {
    std::u16string lines;
    for (const std::string& name : names) {
        lines += (lines.empty() ? u"" : u"\r") + Widened(name.c_str());
    }
    return lines;
}

std::vector<std::string> LinesOf(const std::u16string& text) {
    std::vector<std::string> names;
    std::string name;
    for (const char16_t unit : text) {
        if (unit == u'\r') {
            names.push_back(name);
            name.clear();
        } else {
            name.push_back(static_cast<char>(unit));
        }
    }
    if (!text.empty()) {
        names.push_back(name);
    }
    return names;
}

// The names that "ranked" gives for the bytes among these candidates.
std::vector<std::string> Ranked(const std::u16string& hex, const std::vector<std::string>& names) {
    const Outcome outcome = Detect({Text(hex), Text(Lines(names)), Text(u"ranked")});
    EXPECT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.value.kind, Value::Kind::Text);
    return LinesOf(outcome.value.text);
}

std::set<std::string> AsSet(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
}

bool IsChecked(int encoding) {
    return tglot_test::IsTested(encoding);
}

bool IsSingleByte(int encoding) {
    return encoding != 0 && !IsChecked(encoding);
}

bool IsSingleByteOrChecked(int encoding) {
    return encoding != 0;
}

std::vector<std::string> NamesWhere(bool (*keep)(int)) {
    std::vector<std::string> names;
    for (int encoding = 0; encoding < kEncodingCount; ++encoding) {
        if (keep(encoding)) {
            names.push_back(kEncodingNames[encoding]);
        }
    }
    return names;
}

TEST(TGlotDetect, ReadsThePairsByTheRuleOfFromBytes) {
    // iso-8859-1 reads every byte: TGlot_FromBytes refuses only the pairs themselves.
    const std::u16string latin1 = u"iso-8859-1";
    const std::u16string longPairs(2 * 2100, u'4');
    for (const std::u16string& hex : std::vector<std::u16string>{u"C3A9",
                                                                 u"c3a9",
                                                                 u" \t41 42\r\n43\n\r 44\t",
                                                                 u"",
                                                                 u" \r\n\t ",
                                                                 u"4",
                                                                 u"41424",
                                                                 u"4 1",
                                                                 u"41\n4\n2",
                                                                 u"4G",
                                                                 u"41,42",
                                                                 u"0x41",
                                                                 u"41\u00A042",
                                                                 u"41\v42",
                                                                 u"4\uFF11",
                                                                 u"4100",
                                                                 u"00",
                                                                 u" " + longPairs,
                                                                 u" " + longPairs + u"4",
                                                                 longPairs + u"00"}) {
        SCOPED_TRACE(tglot_test::Hex(hex.substr(0, 24)));
        const Outcome read = FromBytes(hex, latin1);
        const Outcome detected = Detect({Text(hex), Text(latin1)});
        ASSERT_EQ(detected.code, 0) << detected.message;
        if (read.value == Number("-50")) {
            EXPECT_EQ(detected.value, Number("-50"));
        } else {
            EXPECT_EQ(detected.value, Text(read.value.text.empty() ? u"" : latin1));
        }
    }
}

TEST(TGlotDetect, AnswersOddInputAsTheOtherFunctionsDo) {
    const Value cafe = Text(Pairs("caf\xC3\xA9"));
    tglot_test::ExpectResults(
        u"TGlot_Detect",
        {
            {"an empty hex", {Text(u"")}, Text(u"")},
            {"separators only, ranked", {Text(u" \r\n"), Text(u""), Text(u"ranked")}, Text(u"")},
            {"bytes that no candidate reads validly", {Text(u"E9"), Text(u"utf8")}, Text(u"")},
            {"bytes that no checked candidate reads, ranked",
             {Text(u"C3"), Text(u"utf8\reuc-kr\rbig5"), Text(u"ranked")},
             Text(u"")},
            {"an unknown name", {cafe, Text(u"utf-8")}, Number("-32764")},
            {"an unknown name after a known one", {cafe, Text(u"utf8\rlatin1")}, Number("-32764")},
            {"an unknown name even for an empty hex", {Text(u""), Text(u"nope")}, Number("-32764")},
            {"an unknown name before malformed pairs",
             {Text(u"4"), Text(u"nope")},
             Number("-32764")},
            {"a form that is not one", {cafe, Text(u""), Text(u"name")}, Number("-50")},
            {"the form is compared exactly", {cafe, Text(u""), Text(u"Ranked")}, Number("-50")},
            {"a form with a blank", {cafe, Text(u""), Text(u"ranked ")}, Number("-50")},
            {"a bad form before an unknown name", {cafe, Text(u"nope"), Text(u"x")}, Number("-50")},
            {"four parameters", {cafe, Text(u""), Text(u""), Text(u"")}, Number("-50")},
            {"the empty form is the name", {cafe, Text(u""), Text(u"")}, Text(u"utf8")},
            {"a number is read as its text", {Number("41")}, Text(u"utf8")},
            {"the result has the locale of the pairs",
             {Text(Pairs("caf\xC3\xA9"), "fr_FR"), Text(u"", "ja_JP")},
             Text(u"utf8", "fr_FR")},
        });
    EXPECT_NE(Detect({}).code, 0) << "the host refuses a call without the pairs";
}

TEST(TGlotDetect, AnswersUtf8ForAsciiAndForAByteOrderMark) {
    const std::u16string ascii = Pairs("plain ASCII, 100%");
    const std::u16string marked = Pairs("\xEF\xBB\xBF"
                                        "caf\xC3\xA9");
    tglot_test::ExpectResults(
        u"TGlot_Detect",
        {
            {"ASCII", {Text(ascii)}, Text(u"utf8")},
            {"ASCII, with utf8 listed last",
             {Text(ascii), Text(u"windows-1252\rutf8")},
             Text(u"utf8")},
            {"ASCII without utf8 among the candidates: the first",
             {Text(ascii), Text(u"windows-1252\riso-8859-1")},
             Text(u"windows-1252")},
            {"a byte order mark", {Text(marked)}, Text(u"utf8")},
            {"a byte order mark alone", {Text(u"EFBBBF")}, Text(u"utf8")},
            {"a byte order mark, utf8 listed last",
             {Text(marked), Text(u"iso-8859-1\rutf8")},
             Text(u"utf8")},
            {"a byte order mark before bytes that are not UTF-8",
             {Text(u"EFBBBF E9"), Text(u"utf8\riso-8859-1")},
             Text(u"iso-8859-1")},
            {"a byte order mark without utf8 among the candidates",
             {Text(marked), Text(u"iso-8859-1")},
             Text(u"iso-8859-1")},
            {"UTF-8 holding an emoji", {Text(Pairs("ok \xF0\x9F\x8E\x89"))}, Text(u"utf8")},
        });
    for (const std::u16string& hex : {ascii, marked}) {
        SCOPED_TRACE(tglot_test::Hex(hex));
        const std::vector<std::string> ranked = Ranked(hex, NamesWhere(IsChecked));
        ASSERT_FALSE(ranked.empty());
        EXPECT_EQ(ranked.front(), "utf8");
    }
}

TEST(TGlotDetect, AnswersOnlyAmongTheListedCandidates) {
    const Value cafe = Text(Pairs("caf\xC3\xA9"));
    tglot_test::ExpectResults(
        u"TGlot_Detect",
        {
            {"a single-byte set alone", {cafe, Text(u"windows-1252")}, Text(u"windows-1252")},
            {"a set that leaves a byte undefined, alone: nothing else reads the bytes",
             {cafe, Text(u"iso-8859-6")},
             Text(u"iso-8859-6")},
            {"a set that leaves a byte undefined, beside one that defines them all",
             {cafe, Text(u"iso-8859-6\rwindows-1252")},
             Text(u"windows-1252")},
            {"a checked encoding that refuses them, beside a set that leaves a byte undefined",
             {Text(u"81"), Text(u"utf8\rx-mac-hebrew")},
             Text(u"x-mac-hebrew")},
            {"names in any case, blanks around them, lines of blanks and line feeds",
             {cafe, Text(u"  \r WINDOWS-1251 \n\r\n  ")},
             Text(u"windows-1251")},
            {"a one-character line is default", {cafe, Text(u"x")}, Text(u"default")},
            {"an empty list is every encoding", {cafe, Text(u"")}, Text(u"utf8")},
            {"a list of line ends and blanks is every encoding",
             {cafe, Text(u"\r \n")},
             Text(u"utf8")},
        });
    const std::u16string hex = Pairs("caf\xC3\xA9");
    const std::vector<std::string> once =
        Ranked(hex, {"utf8", "euc-kr", "UTF8", " utf8", "windows-1252", "euc-kr"});
    EXPECT_EQ(once.size(), 3u) << "each name once";
    EXPECT_EQ(AsSet(once), (std::set<std::string>{"utf8", "euc-kr", "windows-1252"}));
    EXPECT_EQ(AsSet(Ranked(Pairs("\xA1\xFF"), {"iso-8859-6", "utf8", "iso-8859-7"})),
              (std::set<std::string>{"iso-8859-6", "iso-8859-7"}))
        << "every set that leaves a byte undefined reads them when no candidate reads them "
           "otherwise (a finding of the fuzz target, undefined-bytes-in-two-sets)";
    EXPECT_EQ(Ranked(hex, {"iso-8859-1", "iso-8859-15"}),
              (std::vector<std::string>{"iso-8859-1", "iso-8859-15"}))
        << "two sets that read the bytes alike tie, and the earlier comes first";
    EXPECT_EQ(Ranked(hex, {"iso-8859-15", "iso-8859-1"}),
              (std::vector<std::string>{"iso-8859-15", "iso-8859-1"}));
}

TEST(TGlotDetect, TheDefaultCandidateIsTheHostsOwnEncoding) {
    const std::u16string russian = Pairs(tglot_test::HostBytes(u"\u0401\u0436", 15));
    hostsim::setDefaultEncoding(15); // x-mac-cyrillic
    const Outcome asSet =
        Detect({Text(russian), Text(u"default\rx-mac-cyrillic"), Text(u"ranked")});
    const Outcome anyByte = Detect({Text(u"E9"), Text(u"default")});
    hostsim::setDefaultEncoding(kUtf8);
    const Outcome utf8Host = Detect({Text(u"E9"), Text(u"default\riso-8859-1"), Text(u"ranked")});
    const Outcome utf8HostValid = Detect({Text(u"C3A9"), Text(u"default")});
    // A gb2312 host reads A8A67460 as gb2312 does (ét`), but gb2312 is not chosen for Latin letters
    // alone: "default" answers, and the name is the first of "ranked" (found by the fuzzer).
    hostsim::setDefaultEncoding(14); // gb2312
    const std::u16string latinInGb2312 = u"A8A67460";
    const std::u16string candidates = u"gb2312\rwindows-1252\rdefault";
    const Outcome gbHost = Detect({Text(latinInGb2312), Text(candidates), Text(u"ranked")});
    const Outcome gbHostName = Detect({Text(latinInGb2312), Text(candidates)});
    hostsim::resetControls();
    EXPECT_EQ(asSet.value, Text(u"default\rx-mac-cyrillic")) << "they read the bytes alike";
    EXPECT_EQ(anyByte.value, Text(u"default")) << "x-mac-cyrillic reads every byte";
    EXPECT_EQ(utf8Host.value, Text(u"iso-8859-1")) << "a utf8 host does not read E9 alone";
    EXPECT_EQ(utf8HostValid.value, Text(u"default"));
    EXPECT_EQ(gbHost.value, Text(u"default\rwindows-1252\rgb2312"));
    EXPECT_EQ(gbHostName.value, Text(u"default"));
}

// Every sequence of one byte from 80 and of two bytes from 80 then any, in the ten checked
// encodings: "ranked" holds exactly those in which TGlot_FromBytes reads the bytes. The forms
// that rule an encoding out before the host is asked must never refuse what the host reads.
TEST(TGlotDetect, RanksExactlyTheCheckedEncodingsThatReadTheBytes) {
    const std::vector<std::string> checked = NamesWhere(IsChecked);
    std::vector<std::string> sequences;
    for (int first = 0x80; first <= 0xFF; ++first) {
        sequences.push_back(std::string(1, static_cast<char>(first)));
        for (int second = 0x01; second <= 0xFF; ++second) {
            sequences.push_back({static_cast<char>(first), static_cast<char>(second)});
        }
    }
    // UTF-8's edges, and EUC-JP's three-byte sequences.
    for (const char* bytes :
         {"\xE0\xA0\x80", "\xE0\x9F\xBF", "\xED\x9F\xBF", "\xED\xA0\x80", "\xEF\xBF\xBF",
          "\xF0\x90\x80\x80", "\xF0\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", "\xF4\x90\x80\x80",
          "\xF5\x80\x80\x80", "\xE2\x82", "\x8F\xA2\xAF", "\x8F\xB0\xA1", "\x8F\xA1", "\x8E\xA1"}) {
        sequences.push_back(bytes);
    }
    int mismatches = 0;
    for (const std::string& bytes : sequences) {
        const std::u16string hex = Pairs(bytes);
        std::set<std::string> readers;
        for (const std::string& name : checked) {
            if (!(FromBytes(hex, Widened(name.c_str())).value == Number("-50"))) {
                readers.insert(name);
            }
        }
        const std::set<std::string> ranked = AsSet(Ranked(hex, checked));
        if (ranked != readers && ++mismatches <= 20) {
            ADD_FAILURE() << tglot_test::Hex(std::u16string(bytes.begin(), bytes.end()))
                          << ": ranked " << ::testing::PrintToString(ranked) << ", readers "
                          << ::testing::PrintToString(readers);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Every byte from 80 in every single-byte set: the set reads it validly unless the host reads it
// as U+FFFD. iso-8859-1, which reads every byte, stands beside it, so that a set that leaves the
// byte undefined is never the only candidate. The sets' table holds one code unit a byte: a byte
// that the host reads as several (x-mac-hebrew's 81, C0 and DE) counts as undefined too. The
// table is made from the stand-in host's ICU and Encode data and is the same in every build; the
// Windows builds' host, whose code pages are Wine's, reads four bytes otherwise.
TEST(TGlotDetect, RanksASingleByteSetOnlyWhereItDefinesEveryByte) {
    const std::set<std::pair<std::string, int>> hostDiffersFromTable = {
#ifdef _WIN32
        {"windows-1253", 0xAA},
        {"windows-1255", 0xCA},
        {"iso-8859-8", 0xFD},
        {"iso-8859-8", 0xFE},
#endif
    };
    for (const std::string& name : NamesWhere(IsSingleByte)) {
        SCOPED_TRACE(name);
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const std::u16string hex = Pairs(std::string(1, static_cast<char>(byte)));
            const std::u16string read = FromBytes(hex, Widened(name.c_str())).value.text;
            const bool hostDiffers = hostDiffersFromTable.count({name, byte}) == 1;
            const bool defined = (read.size() == 1 && read != u"\uFFFD") != hostDiffers;
            const std::set<std::string> ranked = AsSet(Ranked(hex, {name, "iso-8859-1"}));
            EXPECT_EQ(ranked.count(name) == 1, defined) << tglot_test::Hex(hex);
        }
    }
}

// Before any score, a reading that no writer would have chosen its set for ranks after the
// others, whatever the order of the candidates: one whose letters beyond ASCII are all of other
// scripts than its set is made for (Latin letters in a Greek set, Han without Hangul in a Korean
// set), and, after those, one that holds what real text never holds (a word of two scripts, a C1
// control such as the ISO sets read 80-9F as).
TEST(TGlotDetect, RanksAReadingThatNoWriterWouldChooseTheSetForAfterTheOthers) {
    const struct {
        const char* what;
        std::u16string hex;
        std::vector<std::string> candidates;
        std::vector<std::string> ranked;
    } rows[] = {
        {"Bertè, Latin letters in x-mac-greek",
         u"426572748F",
         {"x-mac-greek", "x-mac-roman"},
         {"x-mac-roman", "x-mac-greek"}},
        {"Begoña Ibáñez read as Han in johab",
         u"426567 6FF161 204962E1F1657A",
         {"johab", "windows-1252"},
         {"windows-1252", "johab"}},
        {"dé and the œ of windows-1252, a C1 control in iso-8859-1",
         u"64E99C",
         {"iso-8859-1", "windows-1252"},
         {"windows-1252", "iso-8859-1"}},
        {"Bertè, Latin letters in x-mac-greek before a C1 control in iso-8859-1",
         u"426572748F",
         {"iso-8859-1", "x-mac-greek"},
         {"x-mac-greek", "iso-8859-1"}},
        {"déçu, a word of Latin and Cyrillic letters in windows-1251",
         u"64E9E775",
         {"windows-1251", "windows-1252"},
         {"windows-1252", "windows-1251"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Ranked(row.hex, row.candidates), row.ranked) << row.what;
        const Outcome name = Detect({Text(row.hex), Text(Lines(row.candidates))});
        EXPECT_EQ(name.value, Text(Widened(row.ranked.front().c_str()))) << row.what;
    }
}

// Every language of the model, and Maltese, which it lacks: a field, a record's line and a
// paragraph in each.
struct Language {
    const char* name;
    std::vector<const char*> encodings; // its natural encodings
    std::u16string field;
    std::u16string line;
    std::u16string paragraph;
};

const std::vector<const char*> kWestern = {"windows-1252", "iso-8859-1", "iso-8859-15",
                                           "x-mac-roman",  "dos",        "utf8"};
const std::vector<const char*> kCentral = {"windows-1250", "iso-8859-2", "x-mac-centraleurroman",
                                           "utf8"};
const std::vector<const char*> kTurkish = {"windows-1254", "iso-8859-9", "x-mac-turkish", "utf8"};
const std::vector<const char*> kBaltic = {"windows-1257", "iso-8859-4", "utf8"};
const std::vector<const char*> kCyrillic = {"windows-1251", "iso-8859-5", "x-mac-cyrillic", "utf8"};
const std::vector<const char*> kGreek = {"windows-1253", "iso-8859-7", "x-mac-greek", "utf8"};
const std::vector<const char*> kHebrew = {"windows-1255", "iso-8859-8", "x-mac-hebrew", "utf8"};
const std::vector<const char*> kArabic = {"windows-1256", "iso-8859-6", "x-mac-arabic", "utf8"};

const std::vector<Language> kLanguages = {
    {"French", kWestern, u"Hélène Lefèvre",
     u"Société Générale; 29 boulevard Haussmann; 75009 Paris; à l'attention de M. Bérégovoy",
     u"Le château se trouve à deux kilomètres du village. Nous avons été reçus très "
     u"chaleureusement par le propriétaire, qui nous a montré la bibliothèque et les jardins. Les "
     u"élèves ont préparé un goûter : crêpes, brioche et café au lait."},
    {"German", kWestern, u"Jürgen Müller",
     u"Bäckerei Schäfer GmbH; Hauptstraße 12; 80331 München; Öffnungszeiten täglich",
     u"Die Größe der Wohnung überrascht viele Besucher. Im Frühjahr blühen die Bäume vor dem "
     u"Fenster, und im Sommer hört man die Vögel schon früh am Morgen. Für die Übergabe der "
     u"Schlüssel ist Frau Weiß zuständig."},
    {"Spanish", kWestern, u"Begoña Ibáñez",
     u"Calle de Alcalá 45, 3.º izquierda; 28014 Madrid; teléfono de contacto: señora Núñez",
     u"El niño corrió por el jardín mientras su abuela preparaba la comida. Mañana iremos a la "
     u"montaña si el tiempo lo permite; la última vez llovió todo el día. ¿Quién traerá el café "
     u"y los pasteles?"},
    {"Portuguese", kWestern, u"João Gonçalves",
     u"Avenida da Liberdade 110, 2.º andar; 1250-146 Lisboa; atenção: Sr. Conceição",
     u"A informação sobre as eleições não estava disponível. Os cidadãos esperaram horas na "
     u"fila, mas ninguém explicou a razão do atraso. Amanhã, a comissão publicará as conclusões "
     u"da investigação."},
    {"Italian", kWestern, u"Niccolò Bertè",
     u"Via della Libertà 23; 00186 Roma; perché l'ufficio è chiuso il lunedì",
     u"La città è più bella di quanto pensassi. Abbiamo visitato la cattedrale e poi abbiamo "
     u"mangiato in una trattoria lì vicino. Però il caffè era già freddo quando è arrivato."},
    {"Swedish", kWestern, u"Åsa Öberg",
     u"Storgatan 7, lägenhet 1102; 114 55 Stockholm; kontaktperson: Björn Ängström",
     u"Vi åkte till sjön på lördagen och badade trots att vattnet var kallt. På kvällen "
     u"grillade vi korv och pratade om hösten som närmar sig. Nästa år ska vi hyra en stuga "
     u"längre norrut."},
    {"Icelandic", kWestern, u"Guðrún Þórðardóttir",
     u"Laugavegur 18; 101 Reykjavík; tengiliður: Sigurður Ólafsson",
     u"Í gær fórum við í sund og síðan á kaffihús. Veðrið var kalt en fallegt, og sólin skein "
     u"yfir fjöllunum. Á morgun ætlum við að heimsækja ömmu í sveitinni."},
    {"Catalan", kWestern, u"Núria Puigcercós",
     u"Carrer de la Diputació 250, 3r 2a; 08007 Barcelona; a l'atenció de la Sra. Mercè Ferrà",
     u"L'estiu passat vam anar a la platja amb els meus cosins. Cada matí ens banyàvem abans "
     u"d'esmorzar i a la tarda fèiem llargues passejades pel port. L'any vinent tornarem a "
     u"l'hotel de la plaça."},
    {"Galician", kWestern, u"Xosé Fernández",
     u"Rúa do Vilar 14; 15705 Santiago de Compostela; persoa de contacto: Uxía Pérez",
     u"Onte fomos á praia cos meus curmáns. A auga estaba fría, pero os nenos bañáronse igual. "
     u"Mañá iremos á aldea visitar á avoa."},
    {"Basque", kWestern, u"Iñaki Etxeberria",
     u"Kale Nagusia 12; 20003 Donostia; harremanetarako: Iñigo Agirre",
     u"Atzo mendira joan ginen lagunekin. Eguraldi ona egin zuen, baina arratsaldean hotz egin "
     u"zuen. Bihar amonaren etxera joango gara Urruñara."},
    {"Danish", kWestern, u"Søren Kierkegård",
     u"Nørrebrogade 14, 2. tv.; 2200 København N; kontaktperson: Birgitte Møller",
     u"I går tog vi på udflugt til skoven. Det var koldt, men solen skinnede, og børnene legede "
     u"ved søen hele eftermiddagen. På søndag besøger vi bedstemor på Fyn."},
    {"Norwegian", kWestern, u"Bjørn Ødegård",
     u"Storgata 15, leilighet H0302; 0155 Oslo; kontaktperson: Åse Kjærstad",
     u"I går gikk vi en lang tur i skogen. Det var kaldt, men sola skinte, og barna lekte ved "
     u"vannet hele dagen. På lørdag skal vi besøke bestemor på Hamar."},
    {"Finnish", kWestern, u"Päivi Jääskeläinen",
     u"Mannerheimintie 5 A 12; 00100 Helsinki; yhteyshenkilö: Märta Häkkinen",
     u"Eilen kävimme mökillä järven rannalla. Ilma oli kylmä, mutta aurinko paistoi koko "
     u"päivän. Huomenna menemme isoäidin luokse syömään."},
    {"Faroese", kWestern, u"Jógvan Hansen", u"Áarvegur 12; 100 Tórshavn; samband: Súsanna Jacobsen",
     u"Í gjár fóru vit ein túr út á bygdina. Veðrið var kalt, men sólin skein yvir fjøllunum. "
     u"Í morgin fara vit at vitja ommu í Klaksvík."},
    {"Dutch", kWestern, u"Noël van den Eeckhout",
     u"Keizersgracht 123-II; 1015 CJ Amsterdam; t.a.v. mevrouw Inge Hoekstra, afdeling financiën",
     u"Gisteren zijn we naar het strand gegaan. Het was koud, maar de zon scheen en de kinderen "
     u"hebben urenlang gespeeld. Volgende week gaan we op bezoek bij oma in België; ze heeft een "
     u"tuin vol ideeën."},
    {"Afrikaans", kWestern, u"Anél Coetzee",
     u"Kerkstraat 12; 7600 Stellenbosch; kontak: mnr. Pieter du Plessis, tel. môre na tien",
     u"Gister het ons see toe gegaan. Dit was koud, maar die son het geskyn en die kinders het "
     u"heeldag gespeel. Môre gaan ons na ouma se plaas toe; sy sê die perskes is ryp."},
    {"English", kWestern, u"Renée O'Brien",
     u"Flat 4, 27 Baker Street; London NW1 6XE; attn: accounts, café orders",
     u"Yesterday we walked along the river to the old mill. It was cold but bright, and the "
     u"children fed the ducks. Tomorrow we will visit their grandmother in the village."},
    {"Irish", kWestern, u"Seán Ó Briain",
     u"Sráid na Siopaí 8; Baile Átha Cliath 2; teagmháil: Máire Ní Bhriain",
     u"Inné chuamar go dtí an trá le mo chlann. Bhí sé fuar, ach bhí an ghrian ag taitneamh ar an "
     u"bhfarraige. Amárach rachaimid ar cuairt chuig mo sheanmháthair faoin tuath."},
    {"Welsh", kWestern, u"Siân Llewelyn",
     u"Stryd Fawr 21; Caerdydd CF10 2BY; cyswllt: Siôn ap Dafydd",
     u"Ddoe aethon ni am dro ar hyd yr arfordir. Roedd hi'n oer, ond roedd yr haul yn disgleirio "
     u"ar y môr. Yfory byddwn ni'n ymweld â'n mam-gu yn y pentref."},
    {"Albanian", kWestern, u"Arbër Çela",
     u"Rruga e Durrësit 45; 1001 Tiranë; personi i kontaktit: Drita Hoxha",
     u"Dje shkuam në plazh me familjen. Ishte pak ftohtë, por dielli shkëlqente mbi det. Nesër do "
     u"të shkojmë te gjyshja në fshat."},
    {"Indonesian", kWestern, u"Siti Rahayu",
     u"Jalan Merdeka No. 12; Jakarta Pusat 10110; kontak: Budi Santoso",
     u"Kemarin sore kami berjalan-jalan di tepi pantai. Udaranya sejuk dan bulan bersinar terang. "
     u"Besok pagi kami akan pergi ke rumah nenek di desa."},
    {"Polish", kCentral, u"Łukasz Wróblewski",
     u"ul. Świętokrzyska 14, m. 5; 00-050 Warszawa; osoba kontaktowa: Małgorzata Żółkiewska",
     u"Wczoraj wieczorem poszliśmy na spacer nad rzekę. Było już ciemno, ale księżyc świecił "
     u"jasno i widzieliśmy łabędzie. Jutro musimy wstać wcześnie, bo pociąg do Gdańska "
     u"odjeżdża o szóstej."},
    {"Czech", kCentral, u"Jiří Dvořák",
     u"Náměstí Míru 15; 120 00 Praha 2; kontaktní osoba: Růžena Černá",
     u"Včera jsme byli na výletě v horách. Počasí bylo krásné, ale cesta zpátky trvala déle, "
     u"než jsme čekali. Příští týden pojedeme k babičce na chalupu a budeme sbírat houby."},
    {"Slovak", kCentral, u"Ľubomír Šťastný",
     u"Štúrova 27; 811 02 Bratislava; kontaktná osoba: Zuzana Kováčová",
     u"Minulý týždeň sme boli v Tatrách. Ráno bola hmla, ale popoludní sa vyjasnilo a videli "
     u"sme celé údolie. Deti sa tešili z každého kamienka a večer rýchlo zaspali."},
    {"Hungarian", kCentral, u"Szőke Gyöngyi",
     u"Andrássy út 60; 1062 Budapest; ügyintéző: Kovács Erzsébet",
     u"A könyvtár hétfőn zárva tart, de kedden újra nyitva lesz. Az olvasóteremben csendet "
     u"kérünk, és a kölcsönzött könyveket két héten belül vissza kell hozni. Köszönjük a "
     u"türelmüket!"},
    {"Romanian", kCentral, u"Ştefan Niţulescu",
     u"Strada Mihai Eminescu 12; 300011 Timişoara; persoană de contact: Ioana Bărbulescu",
     u"Ieri am fost la piaţă şi am cumpărat roşii, castraveţi şi brânză. Bunica a făcut o "
     u"ciorbă foarte bună, iar seara ne-am uitat la un film vechi. Mâine plecăm la munte."},
    {"Croatian", kCentral, u"Đurđica Kovačević",
     u"Ilica 42; 10000 Zagreb; kontakt osoba: Željko Šimić",
     u"Jučer smo išli na izlet do jezera. Voda je bila hladna, ali djeca su se ipak kupala. "
     u"Navečer smo jeli ribu i pričali o ljetu koje dolazi."},
    {"Slovenian", kCentral, u"Tjaša Žagar",
     u"Slovenska cesta 9; 1000 Ljubljana; kontaktna oseba: Matjaž Černe",
     u"Včeraj smo šli na izlet v hribe. Bilo je hladno, vendar je sonce sijalo ves dan. Jutri "
     u"gremo k babici na vas, kjer bomo pomagali na vrtu."},
    {"Turkish", kTurkish, u"Şükrü Gümüşçü",
     u"İstiklal Caddesi No: 45; 34433 Beyoğlu, İstanbul; ilgili kişi: Ayşe Öztürk",
     u"Dün akşam arkadaşlarımla birlikte sahilde yürüyüş yaptık. Hava biraz soğuktu ama deniz "
     u"çok güzeldi. Yarın sabah erkenden kalkıp köye gideceğiz."},
    {"Maltese",
     {"iso-8859-3", "utf8"},
     u"Ġużè Xuereb",
     u"Triq il-Kbira 15; Ħal Qormi QRM 1234; persuna ta' kuntatt: Ċensu Żammit",
     u"Il-bieraħ morna l-baħar u għamilna ħafna għawm. Filgħaxija kilna ħobż biż-żejt u tadam. "
     u"Għada se mmorru għand in-nanna."},
    {"Lithuanian", kBaltic, u"Šarūnas Žukauskas",
     u"Gedimino pr. 9; LT-01103 Vilnius; kontaktinis asmuo: Rūta Čepulienė",
     u"Vakar vakare ėjome pasivaikščioti prie upės. Buvo šalta, bet labai gražu, o danguje "
     u"švietė mėnulis. Rytoj važiuosime pas močiutę į kaimą."},
    {"Latvian", kBaltic, u"Jānis Bērziņš",
     u"Brīvības iela 32; LV-1011 Rīga; kontaktpersona: Līga Kalniņa",
     u"Vakar mēs gājām pastaigā gar jūru. Vējš bija stiprs, bet saule spīdēja visu dienu. Rīt "
     u"brauksim uz laukiem pie vecmāmiņas."},
    {"Estonian", kBaltic, u"Tõnu Põder", u"Pärnu mnt 22; 10141 Tallinn; kontaktisik: Külli Sööt",
     u"Eile käisime metsas seenel ja leidsime palju kukeseeni. Õhtul tegime sauna ja sõime "
     u"värsket leiba. Homme sõidame tagasi linna."},
    {"Russian", kCyrillic, u"Пётр Ильич Чайковский",
     u"ул. Тверская, д. 7, кв. 12; 125009 Москва; контактное лицо: Наталья Сергеевна",
     u"Вчера вечером мы гуляли по набережной. Было холодно, но очень красиво: над рекой светила "
     u"луна. Завтра утром поедем на дачу к бабушке."},
    {"Ukrainian", kCyrillic, u"Олександр Ґонта",
     u"вул. Хрещатик, 22; 01001 Київ; контактна особа: Ірина Євгенівна",
     u"Учора ввечері ми гуляли парком. Було прохолодно, але дуже гарно, і всюди співали птахи. "
     u"Завтра поїдемо до бабусі в село, щоб допомогти їй у саду."},
    {"Bulgarian", kCyrillic, u"Стефан Петров",
     u"бул. Витоша 15; 1000 София; лице за контакт: Мария Георгиева",
     u"Вчера ходихме на разходка в планината. Времето беше хубаво, но вечерта застудя. Утре ще "
     u"отидем при баба на село."},
    {"Serbian", kCyrillic, u"Ђорђе Јовановић",
     u"Кнеза Михаила 12; 11000 Београд; особа за контакт: Љубица Ђурић",
     u"Јуче смо ишли на излет до језера. Вода је била хладна, али су деца ипак пливала. Увече "
     u"смо јели рибу и причали о лету."},
    {"Belarusian", kCyrillic, u"Алесь Гайдукевіч",
     u"вул. Янкі Купалы, 17; 220030 Мінск; асоба для сувязі: Святлана Шушкевіч",
     u"Учора ўвечары мы гулялі па парку. Было халаднавата, але вельмі прыгожа, і ўсюды спявалі "
     u"птушкі. Заўтра паедзем да бабулі ў вёску."},
    {"Macedonian", kCyrillic, u"Ѓорѓи Трајковски",
     u"ул. Македонија 12; 1000 Скопје; лице за контакт: Љубица Јовановска",
     u"Вчера одевме на излет до езерото. Водата беше ладна, но децата сепак пливаа. Навечер "
     u"јадевме риба и зборувавме за летото."},
    {"Kazakh", kCyrillic, u"Әлия Нұрланқызы",
     u"Абай даңғылы 15; 050000 Алматы; байланыс: Ержан Сәрсенбаев",
     u"Кеше кешке біз саябақта серуендедік. Күн салқын болды, бірақ өте әдемі еді. Ертең "
     u"таңертең әжемнің ауылына барамыз."},
    {"Mongolian", kCyrillic, u"Батбаярын Өлзийсайхан",
     u"Энхтайваны өргөн чөлөө 15; Улаанбаатар 14200; холбоо барих: Сарнай",
     u"Өчигдөр орой бид цэцэрлэгт хүрээлэнгээр зугаалсан. Бага зэрэг хүйтэн байсан ч маш сайхан "
     u"байлаа. Маргааш өглөө эмээгийнхээ гэрт очно."},
    {"Greek", kGreek, u"Γιώργος Παπαδόπουλος",
     u"Οδός Ερμού 25; 105 63 Αθήνα; υπεύθυνος επικοινωνίας: Ελένη Νικολάου",
     u"Χθες το βράδυ περπατήσαμε στην παραλία. Έκανε λίγο κρύο, αλλά η θάλασσα ήταν πολύ "
     u"όμορφη. Αύριο το πρωί θα πάμε στο χωριό της γιαγιάς."},
    {"Hebrew", kHebrew, u"דוד כהן", u"רחוב הרצל 12; 6100000 תל אביב; איש קשר: שרה לוי",
     u"אתמול בערב טיילנו על שפת הים. היה קצת קר, אבל הנוף היה יפה מאוד. מחר בבוקר ניסע לסבתא "
     u"בכפר."},
    {"Arabic", kArabic, u"محمد عبد الله", u"شارع الملك فيصل 15؛ القاهرة؛ جهة الاتصال: فاطمة أحمد",
     u"ذهبنا أمس إلى البحر وسبحنا طويلا. كان الجو جميلا والماء دافئا. غدا سنزور جدتي في "
     u"القرية."},
    {"Japanese",
     {"x-mac-japanese", "euc-jp", "utf8"},
     u"山田太郎",
     u"東京都千代田区丸の内1-1-1; 担当: 佐藤花子",
     u"昨日の夜、私たちは海辺を散歩しました。少し寒かったですが、月がとてもきれいでした。"
     u"明日の朝は祖母の家に行く予定です。"},
    {"Chinese, simplified",
     {"gb2312", "x-mac-chinesesimp", "utf8"},
     u"王小明",
     u"北京市朝阳区建国路88号; 联系人: 李华",
     u"昨天晚上我们在海边散步。天气有点冷，但是月亮非常美丽。明天早上我们要去奶奶家。"},
    {"Chinese, traditional",
     {"big5", "x-mac-chinesetrad", "utf8"},
     u"陳大文",
     u"臺北市中正區重慶南路一段122號; 聯絡人: 林美華",
     u"昨天晚上我們在海邊散步。天氣有點冷，但是月亮非常美麗。明天早上我們要去奶奶家。"},
    {"Korean",
     {"euc-kr", "x-mac-korean", "johab", "utf8"},
     u"김민준",
     u"서울특별시 종로구 세종대로 175; 담당자: 이서연",
     u"어제 저녁에 우리는 바닷가를 산책했습니다. 조금 추웠지만 달이 정말 아름다웠습니다. "
     u"내일 아침에는 할머니 댁에 갈 예정입니다."},
    {"Vietnamese",
     {"utf8"},
     u"Nguyễn Văn Đức",
     u"Số 12 Phố Tràng Tiền; Quận Hoàn Kiếm, Hà Nội; người liên hệ: Trần Thị Hương",
     u"Tối qua chúng tôi đi dạo dọc bờ biển. Trời hơi lạnh nhưng mặt trăng rất đẹp. Sáng mai "
     u"chúng tôi sẽ về quê thăm bà."},
    {"Thai",
     {"utf8"},
     u"สมชาย ใจดี",
     u"ถนนสุขุมวิท 21; กรุงเทพมหานคร 10110; ผู้ติดต่อ: สมหญิง",
     u"เมื่อวานตอนเย็นเราไปเดินเล่นที่ชายหาด อากาศเย็นเล็กน้อยแต่พระจันทร์สวยมาก "
     u"พรุ่งนี้เช้าเราจะไปบ้านคุณยาย"},
    {"Hindi",
     {"utf8"},
     u"राजेश कुमार",
     u"महात्मा गांधी मार्ग 12; नई दिल्ली 110001; संपर्क: सुनीता शर्मा",
     u"कल शाम हम समुद्र के किनारे टहलने गए। थोड़ी ठंड थी, लेकिन चाँद बहुत सुंदर था। कल सुबह हम "
     u"दादी के घर जाएँगे।"},
};

// One text of a language written by the host in one of its encodings.
struct Written {
    std::string what; // "French field in windows-1252"
    std::u16string text;
    std::u16string hex;
};

// Every text of every language in each of its encodings that writes it exactly, those of
// `encodings` only when it is not empty.
std::vector<Written> WrittenTexts(const std::vector<std::string>& encodings) {
    std::vector<Written> written;
    for (const Language& language : kLanguages) {
        for (const char* encoding : language.encodings) {
            if (!encodings.empty() &&
                std::find(encodings.begin(), encodings.end(), encoding) == encodings.end()) {
                continue;
            }
            const struct {
                const char* kind;
                const std::u16string& text;
            } texts[] = {{"field", language.field},
                         {"line", language.line},
                         {"paragraph", language.paragraph}};
            for (const auto& each : texts) {
                const std::string bytes =
                    tglot_test::HostBytes(each.text, EncodingNumber(encoding));
                if (tglot_test::HostText(bytes, EncodingNumber(encoding)) != each.text) {
                    continue; // the encoding cannot write it
                }
                written.push_back({std::string(language.name) + " " + each.kind + " in " + encoding,
                                   each.text, Pairs(bytes)});
            }
        }
    }
    return written;
}

// What TGlot_Detect makes of a written text: the answer, and the text that the answer reads.
struct Detection {
    Outcome name;
    Outcome read;

    bool decodesRight(const Written& row) const {
        return name.code == 0 && read.code == 0 && read.value == Text(row.text);
    }
    std::string said() const {
        return "detected as " + std::string(name.value.text.begin(), name.value.text.end()) +
               ", read as \"" + tglot_test::HostBytes(read.value.text, kUtf8) + "\"";
    }
};

// The name is the first line of "ranked": the name's scoring gives up on readers that cannot come
// first, and must still find the one that does.
Detection Detected(const Written& row) {
    Detection detection{Detect({Text(row.hex)}), {}};
    detection.read = FromBytes(row.hex, detection.name.value.text);
    const Outcome ranked = Detect({Text(row.hex), Text(u""), Text(u"ranked")});
    EXPECT_EQ(ranked.value.text.substr(0, ranked.value.text.find(u'\r')), detection.name.value.text)
        << row.what;
    return detection;
}

// UTF-8 is detected in every language: a text's UTF-8 bytes read in no other encoding as text as
// plausible.
TEST(TGlotDetect, DetectsTheUtf8TextsOfEveryLanguage) {
    const std::vector<Written> written = WrittenTexts({"utf8"});
    EXPECT_EQ(written.size(), 3 * kLanguages.size());
    for (const Written& row : written) {
        const Detection detection = Detected(row);
        EXPECT_TRUE(detection.decodesRight(row)) << row.what << ": " << detection.said();
    }
}

// Why the model cannot yet tell a text from what another candidate reads its bytes as.
constexpr char kSignForLetter[] =
    "a letter read as a sign or a Kana glued to the word (≈sa ÷berg, ×tefan, Matja¾, I–aki, No︺, "
    "Siハ): the model costs such a character inside a word as a break between two words, less than "
    "the rare letter it stands for";
constexpr char kLetterForLetter[] =
    "a letter read as another letter of the same script (Iņaki, Tınu, Siën, Niccolē, Nærrebrogade) "
    "that the model finds as plausible in a name or word";
constexpr char kSignAsLetter[] =
    "the ordinal sign of 3.º, which no word list holds, read as the letter ş of iso-8859-3";
constexpr char kNotModelled[] =
    "Maltese is no language of the model: ħ ġ ċ ż are letters that no word list holds";
constexpr char kHanByLevel[] =
    "four Han of JIS X 0208's first level read as four Han of GB 2312's: the model costs every "
    "Han of a first level alike, and GB 2312's narrower lead bytes are the stronger evidence";

// The rows that are not detected yet, each with its reason. Each still reads validly in its
// encoding, which "ranked" holds.
struct KnownLimit {
    const char* row;
    const char* reason;
};

const KnownLimit kKnownLimits[] = {
    {"Spanish line in windows-1252", kSignAsLetter},
    {"Spanish line in iso-8859-1", kSignAsLetter},
    {"Spanish line in iso-8859-15", kSignAsLetter},
    {"Italian field in dos", kLetterForLetter},
    {"Swedish field in windows-1252", kSignForLetter},
    {"Swedish field in iso-8859-1", kSignForLetter},
    {"Swedish field in iso-8859-15", kSignForLetter},
    {"Swedish field in x-mac-roman", kSignForLetter},
    {"Swedish field in dos", kSignForLetter},
    {"Basque field in windows-1252", kLetterForLetter},
    {"Basque field in iso-8859-1", kLetterForLetter},
    {"Basque field in iso-8859-15", kLetterForLetter},
    {"Basque field in x-mac-roman", kSignForLetter},
    {"Basque line in x-mac-roman", kSignForLetter},
    {"Danish line in x-mac-roman", kLetterForLetter},
    {"Dutch field in windows-1252", kSignForLetter},
    {"Dutch field in iso-8859-1", kSignForLetter},
    {"Dutch field in iso-8859-15", kSignForLetter},
    {"Irish field in windows-1252", kSignForLetter},
    {"Irish field in iso-8859-1", kSignForLetter},
    {"Irish field in iso-8859-15", kSignForLetter},
    {"Welsh field in x-mac-roman", kLetterForLetter},
    {"Welsh field in dos", kSignForLetter},
    {"Romanian field in windows-1250", kSignForLetter},
    {"Romanian field in iso-8859-2", kSignForLetter},
    {"Slovenian line in iso-8859-2", kSignForLetter},
    {"Maltese field in iso-8859-3", kNotModelled},
    {"Maltese line in iso-8859-3", kNotModelled},
    {"Maltese paragraph in iso-8859-3", kNotModelled},
    {"Estonian field in windows-1257", kLetterForLetter},
    {"Estonian field in iso-8859-4", kLetterForLetter},
    {"Japanese field in euc-jp", kHanByLevel},
};

const KnownLimit* KnownLimitOf(const Written& row) {
    const auto* const found =
        std::find_if(std::begin(kKnownLimits), std::end(kKnownLimits),
                     [&row](const KnownLimit& limit) { return row.what == limit.row; });
    return found != std::end(kKnownLimits) ? found : nullptr;
}

// The property that the model of real text makes hold: every text of every language, in each of
// its encodings, is detected so that TGlot_FromBytes reads it back. Where candidates read the
// bytes alike (iso-8859-1, windows-1252 and iso-8859-15 without their differences) any of them
// decodes right. The known limits are held to what they are: still not detected (a row that now
// is leaves the list), and read validly by their encoding.
TEST(TGlotDetect, DetectsEveryLanguageInEachOfItsEncodings) {
    const std::vector<Written> written = WrittenTexts({});
    std::set<std::string> limitsMet;
    for (const Written& row : written) {
        const Detection detection = Detected(row);
        const KnownLimit* const limit = KnownLimitOf(row);
        if (limit == nullptr) {
            EXPECT_TRUE(detection.decodesRight(row)) << row.what << ": " << detection.said();
            continue;
        }
        limitsMet.insert(limit->row);
        EXPECT_FALSE(detection.decodesRight(row))
            << row.what << " is detected now: it is no longer a known limit (" << limit->reason
            << ")";
        const std::string encoding = row.what.substr(row.what.rfind(" in ") + 4);
        const std::vector<std::string> ranked = Ranked(row.hex, NamesWhere(IsSingleByteOrChecked));
        EXPECT_EQ(std::count(ranked.begin(), ranked.end(), encoding), 1) << row.what;
    }
    for (const KnownLimit& limit : kKnownLimits) {
        EXPECT_EQ(limitsMet.count(limit.row), 1u) << limit.row << " is no row of the texts";
    }
}

// The host's own encodings that the fault sweeps run under.
struct HostEncoding {
    const char* name;
    int encoding;
};

std::ostream& operator<<(std::ostream& out, const HostEncoding& host) {
    return out << host.name;
}

const HostEncoding kHostEncodings[] = {{"windows-1252", 3}, {"x-mac-roman", 4}, {"utf8", kUtf8}};

class TGlotDetectUnderHostEncoding : public ::testing::TestWithParam<HostEncoding> {};

INSTANTIATE_TEST_SUITE_P(Hosts, TGlotDetectUnderHostEncoding, ::testing::ValuesIn(kHostEncodings),
                         [](const ::testing::TestParamInfo<HostEncoding>& row) {
                             std::string name = row.param.name;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

// A failure of each host call, and of every call from each one on: the failed calculation or the
// answer, and nothing left alive, whichever encoding is the host's own.
TEST_P(TGlotDetectUnderHostEncoding, SurvivesTheFailureOfEachHostCall) {
    const int host = GetParam().encoding;
    const std::u16string cafe = Pairs("caf\xC3\xA9");
    const std::u16string japanese = Pairs(tglot_test::HostBytes(u"日本", 7));
    const std::u16string chinese = Pairs(tglot_test::HostBytes(u"王小明", 14));
    const struct {
        std::vector<Value> parameters;
        Value expected;
    } rows[] = {
        {{Text(cafe)}, Text(u"utf8")},
        {{Text(u"41 42"), Text(u"default\rwindows-1252\rutf8"), Text(u"ranked")},
         Text(u"utf8\rdefault\rwindows-1252")},
        {{Text(japanese), Text(u"utf8\reuc-jp")}, Text(u"euc-jp")},
        {{Text(chinese), Text(u"x-mac-chinesesimp\rgb2312"), Text(u"ranked")},
         Text(u"x-mac-chinesesimp\rgb2312")},
        {{Text(u"E9"), Text(u"utf8\reuc-kr")}, Text(u"")},
        {{Text(u"")}, Text(u"")},
        {{Text(u"4"), Text(u"utf8")}, Number("-50")},
        {{Text(cafe), Text(u"utf8\rnope")}, Number("-32764")},
        {{Text(cafe), Text(u""), Text(u"Ranked")}, Number("-50")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.parameters.front()));
        for (const tglot_test::SweepRow& sweep : tglot_test::SweepRows(
                 {tglot_test::FaultMode::EachCall, tglot_test::FaultMode::FromEachCall})) {
            SCOPED_TRACE(::testing::PrintToString(sweep));
            Outcome outcome;
            const uint64_t failing = tglot_test::SweepHostFaults(
                sweep.mode, sweep.code, [host] { hostsim::setDefaultEncoding(host); },
                [&] { outcome = Detect(row.parameters); },
                [&](bool failed) {
                    if (!failed) {
                        EXPECT_EQ(outcome.code, 0) << outcome.message;
                    }
                    if (!failed || outcome.code == 0) {
                        EXPECT_EQ(outcome.value, row.expected) << ::testing::PrintToString(outcome);
                    }
                });
            EXPECT_GT(failing, 0u) << "the call made no host call to fail";
        }
    }
}

#if !defined(_WIN32) && !defined(TGLOT_LINUX_SERVER_PLUGIN)
// The decoder step that cannot get memory has not judged the bytes: no memory, not invalid bytes.
// Only the Mac OS X build has a decoder step.
TEST(TGlotDetect, AnswersNoMemoryWhenTheDecoderStepRunsOutOfIt) {
    tglot_test::ExpectNoMemoryFromTheDecoderStep(u"TGlot_Detect", {Text(u"C3A9"), Text(u"utf8")});
}
#endif

} // namespace
