// The table of encoding names and its lookup. Contract for odd input: an empty name, a name of
// blanks only and a one-character name all select encoding 0, "default"; a name that matches no
// entry whole once lowered and stripped of blanks (U+0020) at both ends yields the not-found
// code, never an encoding. Tabs, line ends and blanks inside a name are part of it. The table
// holds no aliases, and its order is the host's numbering.
#include "encodings.h"

#include "errors.h"
#include "helpers.h"

const char* const gEncTable[] = {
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

const fmx::int16 gEncTableSize = static_cast<fmx::int16>(sizeof(gEncTable) / sizeof(gEncTable[0]));

static_assert(sizeof(gEncTable) / sizeof(gEncTable[0]) == kSBEncodingCount,
              "the host numbers 37 encodings");

fmx::int16 SBFindEnc(const fmx::Text& name) {
    fmx::TextAutoPtr search;
    fmx::TextAutoPtr entry;
    search->AppendText(name, 0, fmx::Text::kSize_End);
    search->Lowercase();
    SBTrim(*search);
    if (search->GetSize() < 2) {
        return kSBEncodingDefault;
    }
    for (fmx::int16 number = 0; number < gEncTableSize; ++number) {
        entry->Assign(gEncTable[number], 0);
        if (*entry == *search) {
            return number;
        }
    }
    return kSBErrEncodingNotFound;
}
