// The host's 37 encoding names by number, written out once for the tests: the reference that the
// plug-in's own table (gEncTable, tests/encodings_test.cpp) and the stand-in host's table
// (hostsim::codecs::encodingName, tests/hostsim/codecs_test.cpp) are each held to, name for name,
// and the names with which the suites call the functions.
#ifndef TGLOT_TESTS_ENCODING_NAMES_H
#define TGLOT_TESTS_ENCODING_NAMES_H

namespace tglot_test {

inline constexpr int kEncodingNameCount = 37;

inline constexpr const char* kEncodingNames[kEncodingNameCount] = {
    "default",
    "utf8",
    "dos",
    "windows-1252",
    "x-mac-roman",
    "iso-8859-1",
    "x-mac-japanese",
    "euc-jp",
    "x-mac-korean",
    "euc-kr",
    "johab",
    "x-mac-chinesetrad",
    "big5",
    "x-mac-chinesesimp",
    "gb2312",
    "x-mac-cyrillic",
    "windows-1251",
    "iso-8859-5",
    "x-mac-centraleurroman",
    "windows-1250",
    "iso-8859-2",
    "x-mac-turkish",
    "windows-1254",
    "iso-8859-3",
    "iso-8859-9",
    "windows-1257",
    "iso-8859-4",
    "x-mac-arabic",
    "windows-1256",
    "iso-8859-6",
    "x-mac-greek",
    "windows-1253",
    "iso-8859-7",
    "x-mac-hebrew",
    "windows-1255",
    "iso-8859-8",
    "iso-8859-15",
};

} // namespace tglot_test

#endif // TGLOT_TESTS_ENCODING_NAMES_H
