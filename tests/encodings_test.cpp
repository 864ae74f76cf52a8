// Tests of the encoding name table and its lookup, linked into this program with the stand-in
// host: every name of the table found at its own number however it is spelt in case and
// blanks, the short names that mean "default", the names that are not there, and the name text
// left as it was.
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

TEST(GEncTable, HoldsTheHostsThirtySevenNamesInItsOrder) {
    ASSERT_EQ(gEncTableSize, 37);
    EXPECT_STREQ(gEncTable[0], "default");
    EXPECT_STREQ(gEncTable[1], "utf8");
    EXPECT_STREQ(gEncTable[4], "x-mac-roman");
    EXPECT_STREQ(gEncTable[5], "iso-8859-1");
    EXPECT_STREQ(gEncTable[14], "gb2312");
    EXPECT_STREQ(gEncTable[18], "x-mac-centraleurroman");
    EXPECT_STREQ(gEncTable[36], "iso-8859-15");
    for (fmx::int16 number = 0; number < gEncTableSize; ++number) {
        for (const char* c = gEncTable[number]; *c != '\0'; ++c) {
            EXPECT_FALSE(std::isupper(static_cast<unsigned char>(*c))) << gEncTable[number];
        }
    }
}

TEST(SBFindEnc, FindsEveryNameInAnyCaseAndWithBlanksAround) {
    for (fmx::int16 number = 0; number < gEncTableSize; ++number) {
        const std::string name = gEncTable[number];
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
