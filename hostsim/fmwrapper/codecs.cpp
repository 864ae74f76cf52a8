// The platform-neutral part of the codecs: the host's table of encoding names and numbers, the
// default-encoding setting that number 0 stands for, and which source serves each encoding: the
// compiled-in tables (codec_table.h) for the sets that ICU lacks and for code page 437, in every
// build, so that those read and write alike everywhere; the platform file (codecs_icu.cpp on
// Linux, codecs_win.cpp on Windows) for all the others.
#include "codecs.h"

#include "codec_table.h"
#include "codecs_platform.h"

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

// The encodings served by a compiled-in table; every other concrete one goes to the platform.
const tables::MappingTable* tableFor(int concrete) {
    switch (concrete) {
    case 2: // dos
        return &tables::cp437;
    case 6: // x-mac-japanese
        return &tables::macJapanese;
    case 8: // x-mac-korean
        return &tables::macKorean;
    case 10: // johab
        return &tables::johab;
    case 11: // x-mac-chinesetrad
        return &tables::macChineseTrad;
    case 13: // x-mac-chinesesimp
        return &tables::macChineseSimp;
    case 27: // x-mac-arabic
        return &tables::macArabic;
    case 33: // x-mac-hebrew
        return &tables::macHebrew;
    default:
        return nullptr;
    }
}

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

std::u16string decode(int encoding, std::string_view bytes) {
    const int concrete = effectiveEncoding(encoding);
    if (concrete < 0) {
        return {};
    }
    if (const tables::MappingTable* table = tableFor(concrete)) {
        return tables::decode(*table, bytes);
    }
    return platform::decode(concrete, bytes);
}

std::string encode(int encoding, std::u16string_view text, std::size_t maxBytes) {
    const int concrete = effectiveEncoding(encoding);
    if (concrete < 0) {
        return {};
    }
    if (const tables::MappingTable* table = tableFor(concrete)) {
        return tables::encode(*table, text, maxBytes);
    }
    return platform::encode(concrete, text, maxBytes);
}

std::optional<std::u16string> decodeStrict(int encoding, std::string_view bytes) {
    const int concrete = effectiveEncoding(encoding);
    if (concrete < 0) {
        return std::nullopt;
    }
    if (const tables::MappingTable* table = tableFor(concrete)) {
        return tables::decodeStrict(*table, bytes);
    }
    return platform::decodeStrict(concrete, bytes);
}

} // namespace hostsim::codecs
