// The platform-neutral part of the codecs: the host's table of encoding names and numbers, and
// the default-encoding setting that number 0 stands for. The conversions themselves live in
// codecs_icu.cpp (Linux) or codecs_win.cpp (Windows).
#include "codecs.h"

#include <array>

namespace hostsim::codecs {
namespace {

constexpr std::array<const char*, kEncodingCount> kNames = {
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

// The host setting behind number 0.
int gDefaultEncoding = kWindows1252;

bool isConcreteEncoding(int encoding) {
    return encoding > kDefaultEncoding && encoding < kEncodingCount;
}

} // namespace

const char* encodingName(int encoding) {
    return isValidEncoding(encoding) ? kNames[static_cast<std::size_t>(encoding)] : "";
}

bool isValidEncoding(int encoding) {
    return encoding >= kDefaultEncoding && encoding < kEncodingCount;
}

bool setDefaultEncoding(int encoding) {
    if (!isConcreteEncoding(encoding)) {
        return false;
    }
    gDefaultEncoding = encoding;
    return true;
}

int defaultEncoding() {
    return gDefaultEncoding;
}

int effectiveEncoding(int encoding) {
    if (encoding == kDefaultEncoding) {
        return gDefaultEncoding;
    }
    return isConcreteEncoding(encoding) ? encoding : -1;
}

} // namespace hostsim::codecs
