// Tests of the encoding name table and its lookup, linked into this program with the stand-in
// host: every name of the table found at its own number however it is spelt in case and
// blanks, the short names that mean "default", the names that are not there, and the name text
// left as it was; and the lookup held to the host's own comparison, a host text per entry, on
// odd names under every default encoding.
#include "functions/encodings.h"
#include "functions/errors.h"

#include "functions_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using tglot_test::Hex;
using tglot_test::SetUnits;
using tglot_test::Units;

fmx::int16 Find(const std::u16string& name) {
    fmx::TextAutoPtr text;
    SetUnits(*text, name);
    return SBFindEnc(*text);
}

std::u16string Widened(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// The lookup made wholly of host calls, the slow reference: the name lowered by the host,
// trimmed of blanks, and compared by the host's equality with a host text made of each entry in
// encoding 0.
fmx::int16 ReferenceFind(const std::u16string& name) {
    fmx::TextAutoPtr search;
    SetUnits(*search, name);
    search->Lowercase();
    std::u16string lowered = Units(*search);
    const std::size_t first = lowered.find_first_not_of(u' ');
    lowered = first == std::u16string::npos
                  ? std::u16string()
                  : lowered.substr(first, lowered.find_last_not_of(u' ') + 1 - first);
    if (lowered.size() < 2) {
        return 0;
    }
    SetUnits(*search, lowered);
    fmx::TextAutoPtr entry;
    for (fmx::int16 number = 0; number < gEncTableSize; ++number) {
        entry->Assign(gEncTable[number], 0);
        if (*entry == *search) {
            return number;
        }
    }
    return kSBErrEncodingNotFound;
}

// Sets the host's default encoding for the life of the object.
class DefaultEncoding {
public:
    explicit DefaultEncoding(int encoding) : previous_(hostsim::defaultEncoding()) {
        hostsim::setDefaultEncoding(encoding);
    }
    ~DefaultEncoding() { hostsim::setDefaultEncoding(previous_); }
    DefaultEncoding(const DefaultEncoding&) = delete;
    DefaultEncoding& operator=(const DefaultEncoding&) = delete;

private:
    int previous_;
};

constexpr int kFirstConcreteEncoding = 1;
constexpr int kEncodingCount = 37;

TEST(GEncTable, HoldsTheHostsThirtySevenNamesInItsOrder) {
    ASSERT_EQ(gEncTableSize, tglot_test::kEncodingNameCount);
    for (fmx::int16 number = 0; number < gEncTableSize; ++number) {
        EXPECT_STREQ(gEncTable[number], tglot_test::kEncodingNames[number]) << "number " << number;
    }
}

TEST(SBFindEnc, FindsEveryNameInAnyCaseAndWithBlanksAround) {
    for (fmx::int16 number = 0; number < tglot_test::kEncodingNameCount; ++number) {
        const std::string name = tglot_test::kEncodingNames[number];
        std::string upper = name;
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        for (const std::string& spelling : {name, upper, "  " + name + "  ", " " + upper}) {
            SCOPED_TRACE(spelling);
            EXPECT_EQ(Find(Widened(spelling)), number);
        }
    }
}

TEST(SBFindEnc, AnswersTheTableNumberOrTheNotFoundCode) {
    const struct {
        std::u16string name;
        fmx::int16 number;
    } rows[] = {
        {u"utf8", 1},
        {u"UTF8", 1},
        {u"Utf8", 1},
        {u"  utf8  ", 1},
        {u"utf8   ", 1},
        {u"utf-8", kSBErrEncodingNotFound},
        {u"utf 8", kSBErrEncodingNotFound},
        {u"utf8\t", kSBErrEncodingNotFound},
        {u"\tutf8", kSBErrEncodingNotFound},
        {u"utf8\r", kSBErrEncodingNotFound},
        {u"DEFAULT", 0},
        {u"", 0},
        {u"   ", 0},
        {u"x", 0},
        {u" \u00E9 ", 0},
        {u"iso-8859-1", 5},
        {u"iso-8859-15", 36},
        {u"iso-8859-1 5", kSBErrEncodingNotFound},
        {u"gb2312", 14},
        {u"x-mac-centraleurroman", 18},
        {u"dos", 2},
        {u"do", kSBErrEncodingNotFound},
        {u"\u00A0utf8", kSBErrEncodingNotFound},
        {u"latin1", kSBErrEncodingNotFound},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Hex(row.name));
        EXPECT_EQ(Find(row.name), row.number);
    }
}

// The lookup compares names with the table as plain ASCII; that holds only while the host reads
// every entry, in encoding 0, as exactly its ASCII characters, whatever encoding 0 stands for.
TEST(GEncTable, ReadsAsPlainAsciiUnderEveryDefaultEncoding) {
    for (int setting = kFirstConcreteEncoding; setting < kEncodingCount; ++setting) {
        const DefaultEncoding scoped(setting);
        for (fmx::int16 number = 0; number < gEncTableSize; ++number) {
            SCOPED_TRACE(std::to_string(setting) + " " + gEncTable[number]);
            fmx::TextAutoPtr entry;
            entry->Assign(gEncTable[number], 0);
            EXPECT_EQ(Units(*entry), Widened(gEncTable[number]));
        }
    }
}

TEST(SBFindEnc, AnswersAsTheHostsOwnComparisonUnderEveryDefaultEncoding) {
    const std::u16string kLongBlanks(100, u' ');
    const std::u16string names[] = {
        u"utf8",
        u"UTF8",
        u"  Big5 ",
        u"",
        u" ",
        u"q",
        u"  q  ",
        u"\u00E9",
        u"ab",
        u"default",
        u"x-mac-\u212Aorean", // KELVIN SIGN: the host lowers it to k
        u"\u212A",            // one unit that lowers to ASCII
        u"\u0130so-8859-1",   // capital I with dot: lowered to i and a combining dot
        u"ISO-8859-1\u00A0",
        std::u16string(u"utf8\0", 5),
        std::u16string(u"\0utf8", 5),
        u"utf\xD83D\xDE00",
        u"\xD83D",
        u"gb2312\t",
        kLongBlanks + u"EUC-JP" + kLongBlanks,
        kLongBlanks + u"\u00C9" + kLongBlanks,
        kLongBlanks + u"x-mac-\u212Aorean",
        std::u16string(64, u'a'),
        std::u16string(65, u'a'),
        std::u16string(29, u' ') + u"iso-8859-15" + std::u16string(24, u' '),
        std::u16string(29, u' ') + u"iso-8859-15" + std::u16string(25, u' '),
        u"x-mac-centraleurroman",
        u"x-mac-centraleurroma",
        u"x-mac-centraleurromann",
        u"X-MAC-CENTRALEURROMAN\u0301",
    };
    for (int setting = kFirstConcreteEncoding; setting < kEncodingCount; ++setting) {
        const DefaultEncoding scoped(setting);
        for (const std::u16string& name : names) {
            SCOPED_TRACE(std::to_string(setting) + " " + Hex(name));
            EXPECT_EQ(Find(name), ReferenceFind(name));
        }
    }
}

// Which other characters the host lowers to ASCII differs between its builds (capital I with dot
// is i and a combining dot in one, i alone in another); the comparison with the host's own
// lookup above holds for them all.
TEST(SBFindEnc, LowersAsTheHostDoesBeyondAscii) {
    EXPECT_EQ(Find(u"x-mac-\u212Aorean"), 8);
    EXPECT_EQ(Find(std::u16string(100, u' ') + u"x-mac-\u212Aorean"), 8);
}

TEST(SBFindEnc, LeavesTheNameUnchanged) {
    for (const std::u16string name : {u"  UTF8  ", u"  X ", u"No-Such-Name"}) {
        SCOPED_TRACE(Hex(name));
        fmx::TextAutoPtr text;
        SetUnits(*text, name);
        SBFindEnc(*text);
        EXPECT_EQ(Units(*text), name);
    }
}

} // namespace
