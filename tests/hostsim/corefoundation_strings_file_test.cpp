// Tests of the strings-file reader: each form of text, entry, comment and escape that it reads,
// and the faults for which it refuses the whole file.
#include "strings_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using hostsim::cf::parseStringsFile;
using Entries = std::map<std::u16string, std::u16string>;

std::string utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

Entries sorted(const hostsim::cf::StringsTable& table) {
    return Entries(table.begin(), table.end());
}

struct ReadCase {
    const char* name;
    std::string bytes;
    Entries expected;
};

std::ostream& operator<<(std::ostream& out, const ReadCase& row) {
    return out << row.name;
}

const std::u16string kTwoEntries = u"/* texts */\n\"String1\" = \"Korvane \u00e9\u4e00\";\n"
                                   u"\"String101\" = \"TGlot_Version( { versionFormat } )\";\n";
const Entries kTwoEntriesRead = {{u"String1", u"Korvane \u00e9\u4e00"},
                                 {u"String101", u"TGlot_Version( { versionFormat } )"}};

const std::vector<ReadCase> kReadCases = {
    {"Utf16LittleEndianWithMark", utf16Bytes(kTwoEntries, false), kTwoEntriesRead},
    {"Utf16BigEndianWithMark", utf16Bytes(kTwoEntries, true), kTwoEntriesRead},
    {"Utf8WithoutMark",
     "\"String1\" = \"Korvane \xC3\xA9\xE4\xB8\x80\";\n"
     "\"String101\" = \"TGlot_Version( { versionFormat } )\";",
     kTwoEntriesRead},
    {"Utf8WithMark", "\xEF\xBB\xBF\"k\" = \"v\";", {{u"k", u"v"}}},
    {"SupplementaryCharacterInUtf8", "\"k\" = \"\xF0\x9F\x98\x80\";", {{u"k", u"\U0001F600"}}},
    {"EmptyFile", "", {}},
    {"OnlyCommentsAndBlanks", "  /* a */ // b\n\t\r\n/**/", {}},
    {"CommentsBetweenEveryToken", "/*1*/\"k\"/*2*/=// 3\n\"v\"/*4*/;// end", {{u"k", u"v"}}},
    {"CommentMarkersInsideQuotesAreText", "\"a//b\" = \"/* x */\";", {{u"a//b", u"/* x */"}}},
    {"NoBlanksAtAll", "\"a\"=\"1\";\"b\"=\"2\";", {{u"a", u"1"}, {u"b", u"2"}}},
    {"UnquotedKeyAndValue",
     "String1 = \"v\";\nkey_2.x-y$:z = value1;",
     {{u"String1", u"v"}, {u"key_2.x-y$:z", u"value1"}}},
    {"KeyAloneIsItsOwnValue", "\"same\";", {{u"same", u"same"}}},
    {"SingleQuotes", "'k' = 'say \"hi\"';", {{u"k", u"say \"hi\""}}},
    {"ValueAcrossLines", "\"k\" = \"one\ntwo\";", {{u"k", u"one\ntwo"}}},
    {"LaterEntryReplacesEarlier", "\"k\" = \"old\"; \"k\" = \"new\";", {{u"k", u"new"}}},
    {"EmptyKeyAndValue", "\"\" = \"\";", {{u"", u""}}},
    {"SimpleEscapes",
     R"("k" = "q\" b\\ n\n t\t r\r a\a b\b f\f v\v s\' x\x";)",
     {{u"k", u"q\" b\\ n\n t\t r\r a\a b\b f\f v\v s' xx"}}},
    {"UnicodeEscapes",
     R"("k" = "\U00e9\u20AC\u41\UD83D\uDE00";)",
     {{u"k", u"\u00e9\u20acA\U0001F600"}}},
    {"HexEscapeTakesAtMostFourDigits", R"("k" = "\u00411";)", {{u"k", u"A1"}}},
    {"OctalEscapes",
     R"("k" = "\101\351\0z\1018";)",
     {{u"k", std::u16string(u"A\u00e9") + u'\0' + u"zA8"}}},
    {"EscapedKey", R"("a\"b" = "c";)", {{u"a\"b", u"c"}}},
};

class StringsFileReads : public testing::TestWithParam<ReadCase> {};

TEST_P(StringsFileReads, GivesEveryEntry) {
    const auto file = parseStringsFile(GetParam().bytes);
    EXPECT_TRUE(file.ok()) << file.error;
    EXPECT_EQ(sorted(file.entries), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(CFStringsFile, StringsFileReads, testing::ValuesIn(kReadCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct FaultCase {
    const char* name;
    std::string bytes;
    const char* error; // the reason the reader gives, in part
};

std::ostream& operator<<(std::ostream& out, const FaultCase& row) {
    return out << row.name;
}

const std::vector<FaultCase> kFaultCases = {
    {"MissingSemicolon", "\"k\" = \"v\"", "line 1: expected ';'"},
    {"MissingSemicolonBeforeNextEntry", "\"a\" = \"1\"\n\"b\" = \"2\";", "line 2: expected ';'"},
    {"QuoteNotClosed", "\"a\" = \"1\";\n\n\"k\" = \"v;",
     "line 3: a quoted string that is not closed"},
    {"CommentNotClosed", "\"k\" = \"v\"; /* forever", "a comment that is not closed"},
    {"NoValueAfterEquals", "\"k\" = ;", "expected a value"},
    {"EqualsWithoutKey", "= \"v\";", "expected a key"},
    {"StrayCharacter", "\"k\" = \"v\"; ?", "expected a key"},
    {"SecondEqualsSign", "\"k\" = \"v\" = \"w\";", "expected ';'"},
    {"BackslashAtEnd", "\"k\" = \"v\\", "a backslash at the end of the file"},
    {"HexEscapeWithoutDigits", R"("k" = "\uXYZ";)", "without hex digits"},
    {"IllFormedUtf8", "\"k\" = \"\xC3(\";", "not valid UTF-8"},
    {"TruncatedUtf8", "\"k\" = \"\xE4\xB8", "not valid UTF-8"},
    {"OverlongUtf8", "\"k\" = \"\xC0\xAF\";", "not valid UTF-8"},
    {"Utf16WithOddByteCount", utf16Bytes(u"\"k\";", false) + "x", "odd number of bytes"},
    {"Utf16WithLoneSurrogate", utf16Bytes(u"\"k\" = \"\xD800\";", true), "lone surrogate"},
    {"Utf16WithoutMarkIsNotUtf8", std::string("\"\0k\0\"\0;\0", 8), "expected"},
};

class StringsFileRefuses : public testing::TestWithParam<FaultCase> {};

TEST_P(StringsFileRefuses, TheWholeFileAndSaysWhy) {
    const auto file = parseStringsFile(GetParam().bytes);
    EXPECT_FALSE(file.ok());
    EXPECT_NE(file.error.find(GetParam().error), std::string::npos) << file.error;
    EXPECT_TRUE(file.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(CFStringsFile, StringsFileRefuses, testing::ValuesIn(kFaultCases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
