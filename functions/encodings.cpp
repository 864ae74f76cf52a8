// The table of encoding names and its lookup. Contract for odd input: an empty name, a name of
// blanks only and a one-character name all select encoding 0, "default"; a name that matches no
// entry whole once lowered and stripped of blanks (U+0020) at both ends yields the not-found
// code, never an encoding. Tabs, line ends and blanks inside a name are part of it. The table
// holds no aliases, and its order is the host's numbering.
#include "encodings.h"

#include "errors.h"
#include "text_editing.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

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

namespace {

constexpr fmx::unichar16 kFirstNonAscii = 0x0080;
constexpr fmx::unichar16 kAsciiCaseOffset = 'a' - 'A';

// Names up to this many units are read onto the stack; longer ones (blanks around a name, say)
// have a buffer of their own.
constexpr fmx::uint32 kShortName = 64;

// The length of each entry, so that a name is compared only with the entries of its length.
const fmx::uint32* EntryLengths() {
    static const auto lengths = [] {
        std::array<fmx::uint32, kSBEncodingCount> of{};
        for (std::size_t number = 0; number < of.size(); ++number) {
            of[number] = static_cast<fmx::uint32>(std::strlen(gEncTable[number]));
        }
        return of;
    }();
    return lengths.data();
}

// Whether the entry's ASCII characters are exactly the `size` units; compared from the end,
// where names of one length differ (windows-1250 to windows-1257, iso-8859-1 to iso-8859-9).
bool SameCharacters(const char* entry, const fmx::unichar16* units, fmx::uint32 size) {
    for (fmx::uint32 at = size; at-- > 0;) {
        if (units[at] != static_cast<fmx::unichar16>(static_cast<unsigned char>(entry[at]))) {
            return false;
        }
    }
    return true;
}

// The entry whose ASCII characters are exactly these units, in table order; 0 for fewer than
// two units, the not-found code when no entry matches. The entries are compared as plain ASCII,
// which is what the host reads them as in encoding 0 under every default setting.
fmx::int16 MatchEntry(const fmx::unichar16* units, fmx::uint32 size) {
    if (size < 2) {
        return kSBEncodingDefault;
    }
    const fmx::uint32* lengths = EntryLengths();
    for (fmx::int16 number = 0; number < gEncTableSize; ++number) {
        if (lengths[number] == size && SameCharacters(gEncTable[number], units, size)) {
            return number;
        }
    }
    return kSBErrEncodingNotFound;
}

// MatchEntry of the units between the blanks at both ends.
fmx::int16 MatchTrimmed(const fmx::unichar16* units, fmx::uint32 size) {
    fmx::uint32 first = 0;
    fmx::uint32 end = 0;
    SBTrimmedRange(units, size, first, end);
    return MatchEntry(units + first, end - first);
}

// Lowers the units in place when all of them are ASCII, as the host's lower case maps them;
// false, with some units lowered, at the first that is not.
bool LowerAscii(fmx::unichar16* units, fmx::uint32 size) {
    for (fmx::uint32 at = 0; at < size; ++at) {
        const fmx::unichar16 unit = units[at];
        if (unit >= kFirstNonAscii) {
            return false;
        }
        if (unit >= 'A' && unit <= 'Z') {
            units[at] = static_cast<fmx::unichar16>(unit + kAsciiCaseOffset);
        }
    }
    return true;
}

// MatchTrimmed of a text lowered by the host. Without a buffer for a long text it is compared
// untrimmed, and being longer than every name, matches none.
fmx::int16 MatchLowered(const fmx::Text& lowered) {
    const fmx::uint32 size = lowered.GetSize();
    fmx::unichar16 shortUnits[kShortName];
    std::unique_ptr<fmx::unichar16[]> longUnits;
    fmx::unichar16* units = shortUnits;
    if (size > kShortName) {
        longUnits.reset(new (std::nothrow) fmx::unichar16[size]);
        if (!longUnits) {
            return kSBErrEncodingNotFound;
        }
        units = longUnits.get();
    }
    if (size > 0) {
        lowered.GetUnicode(units, 0, size);
    }
    return MatchTrimmed(units, size);
}

} // namespace

// A short ASCII name, as nearly every name is, is lowered and matched on the stack; any other
// has the host lower a copy of it, since the host's lower case maps some characters beyond
// ASCII to ASCII letters.
fmx::int16 SBFindEnc(const fmx::Text& name) {
    const fmx::uint32 size = name.GetSize();
    if (size <= kShortName) {
        fmx::unichar16 units[kShortName];
        if (size > 0) {
            name.GetUnicode(units, 0, size);
        }
        if (LowerAscii(units, size)) {
            return MatchTrimmed(units, size);
        }
    }
    fmx::TextAutoPtr search;
    search->AppendText(name, 0, fmx::Text::kSize_End);
    search->Lowercase();
    return MatchLowered(*search);
}
