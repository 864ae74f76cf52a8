// The platform-neutral part of the codecs: the host's table of encoding names and numbers, the
// default-encoding setting that number 0 stands for, and which source serves each encoding: the
// compiled-in tables (codec_table.h) for the sets that ICU lacks and for code page 437, in every
// build, so that those read and write alike everywhere; the platform file (codecs_icu.cpp on
// Linux, codecs_win.cpp on Windows) for all the others. Before either, the reading of ASCII
// bytes: where a set reads every byte below 0x80 as the same code unit, as most do, such bytes
// are widened here, and only from the first other byte on does the set's converter read. After
// either, gb2312's rule: GB 2312 has no private-use characters and leaves rows 10 to 15 and 88
// to 94 empty, which ICU's table and code page 936 fill (below).
#include "codecs.h"

#include "codec_table.h"
#include "codecs_platform.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Units or bytes of one conversion call; far below 2^30, ICU's limit for the units of a call.
constexpr std::size_t kDefaultChunk = std::size_t{1} << 28;
constexpr std::size_t kSmallestChunk = 4;
std::size_t gConversionChunk = kDefaultChunk;
bool gAsciiShortcut = true;

constexpr unsigned char kAsciiLimit = 0x80;

// gb2312 is GB 2312 (EUC-CN), which defines no private-use character and leaves the rows of
// the first bytes 0xAA-0xAF and 0xF8-0xFE empty (the user-defined rows of later standards). The
// tables that carry it fill them: ICU's (ibm-1383) maps the private-use characters U+E000 on to
// those rows and to the cells that GB 2312 leaves empty in 0xA2-0xA9 and 0xD7, and IBM's
// additions (U+2010, U+2170 to U+2179, U+30FC ...) to row 0xFE; code page 936, which carries it
// where Windows lacks 20936, maps the private-use characters to those rows. The host holds to
// GB 2312: it writes none of those characters but as "?", and reads each pair that gives one of
// them as one ill-formed sequence (U+FFFD). One unit for one pair either way, so the rule is laid
// over the converter's result where it reads, and over the text where it writes.
constexpr int kGb2312 = 14;
constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kQuestionMark = u'?';
constexpr char16_t kFirstPrivateUse = 0xE000;
constexpr char16_t kLastPrivateUse = 0xF8FF;
constexpr unsigned char kEucHighFirst = 0xA1; // both bytes of a GB 2312 pair
constexpr unsigned char kEucHighLast = 0xFE;

bool isEmptyGb2312Row(unsigned char first) {
    return (first >= 0xAA && first <= 0xAF) || (first >= 0xF8 && first <= kEucHighLast);
}

// One bit for each BMP unit: whether it is outside GB 2312 although the converter of gb2312
// reads or writes it.
class OutsideGb2312 {
public:
    OutsideGb2312() {
        for (char32_t unit = kFirstPrivateUse; unit <= kLastPrivateUse; ++unit) {
            mark(static_cast<char16_t>(unit));
        }
        markWrittenInEmptyRows();
        markReadFromEmptyRows();
    }

    bool holds(char16_t unit) const { return (bits_[unit >> 6] >> (unit & 63)) & 1; }

    // Whether any of the units is outside, tested with no branch on what each is.
    bool holdsAny(const char16_t* units, std::size_t count) const {
        std::uint64_t found = 0;
        for (std::size_t i = 0; i < count; ++i) {
            found |= bits_[units[i] >> 6] >> (units[i] & 63);
        }
        return (found & 1) != 0;
    }

private:
    void mark(char16_t unit) { bits_[unit >> 6] |= std::uint64_t{1} << (unit & 63); }

    // Every BMP character but the surrogates, written in one call: each becomes one byte below
    // 0x80 ("?" among them) or one pair.
    void markWrittenInEmptyRows() {
        std::u16string every;
        for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
            if (unit < 0xD800 || unit > 0xDFFF) {
                every.push_back(static_cast<char16_t>(unit));
            }
        }
        std::string bytes(2 * every.size(), '\0');
        bytes.resize(platform::encodeInto(kGb2312, every, bytes.data(), bytes.size()));
        std::size_t at = 0;
        for (const char16_t unit : every) {
            const auto first = static_cast<unsigned char>(bytes[at]);
            if (first < 0x80) {
                ++at;
                continue;
            }
            if (isEmptyGb2312Row(first)) {
                mark(unit);
            }
            at += 2;
        }
        if (at != bytes.size()) {
            std::fprintf(stderr, "hostsim codecs: gb2312 wrote a character as neither a byte "
                                 "below 0x80 nor a pair\n");
            std::abort();
        }
    }

    // Every pair of the empty rows, read in one call.
    void markReadFromEmptyRows() {
        std::string pairs;
        for (unsigned first = kEucHighFirst; first <= kEucHighLast; ++first) {
            if (!isEmptyGb2312Row(static_cast<unsigned char>(first))) {
                continue;
            }
            for (unsigned second = kEucHighFirst; second <= kEucHighLast; ++second) {
                pairs += static_cast<char>(first);
                pairs += static_cast<char>(second);
            }
        }
        std::u16string read;
        platform::decodeAppend(kGb2312, pairs, read);
        for (const char16_t unit : read) {
            if (unit != kReplacement) {
                mark(unit);
            }
        }
    }

    std::array<std::uint64_t, 0x10000 / 64> bits_{};
};

const OutsideGb2312& outsideGb2312() {
    static const OutsideGb2312 outside;
    return outside;
}

// Units just read in gb2312: lenient, each outside GB 2312 becomes U+FFFD; strict, false when
// there is one.
bool layGb2312RuleOverRead(char16_t* units, std::size_t count, bool strict) {
    const OutsideGb2312& outside = outsideGb2312();
    if (!outside.holdsAny(units, count)) {
        return true;
    }
    if (strict) {
        return false;
    }
    std::replace_if(
        units, units + count, [&outside](char16_t unit) { return outside.holds(unit); },
        kReplacement);
    return true;
}

// The converter's own reading, with no ASCII shortcut.
bool readAppend(int concrete, std::string_view bytes, bool strict, std::u16string& out) {
    if (const tables::MappingTable* table = tableFor(concrete)) {
        return strict ? tables::decodeStrictAppend(*table, bytes, out)
                      : (tables::decodeAppend(*table, bytes, out), true);
    }
    const std::size_t start = out.size();
    if (strict) {
        if (!platform::decodeStrictAppend(concrete, bytes, out)) {
            return false;
        }
    } else {
        platform::decodeAppend(concrete, bytes, out);
    }
    return concrete != kGb2312 ||
           layGb2312RuleOverRead(out.data() + start, out.size() - start, strict);
}

// Writes text in gb2312, each character outside GB 2312 as "?".
std::size_t encodeGb2312Into(std::u16string_view text, char* out, std::size_t room) {
    const OutsideGb2312& outside = outsideGb2312();
    if (!outside.holdsAny(text.data(), text.size())) {
        return platform::encodeInto(kGb2312, text, out, room);
    }
    std::u16string within(text);
    std::replace_if(
        within.begin(), within.end(), [&outside](char16_t unit) { return outside.holds(unit); },
        kQuestionMark);
    return platform::encodeInto(kGb2312, within, out, room);
}

// Whether each set reads the bytes 0x00 to 0x7F, each and all in a row, as the same units
// (strictly: also as characters, none unmapped), leniently and strictly; asked of the converter
// once per encoding, on first use.
enum AsciiReading : signed char { kUnknown, kNo, kYes };
std::array<std::array<AsciiReading, kEncodingCount>, 2> gAsciiReading{};

[[gnu::noinline]] bool learnAsciiReading(int concrete, bool strict) {
    std::string bytes;
    std::u16string units;
    for (unsigned b = 0; b < kAsciiLimit; ++b) {
        bytes.push_back(static_cast<char>(b));
        units.push_back(static_cast<char16_t>(b));
    }
    std::u16string read;
    const bool itself = readAppend(concrete, bytes, strict, read) && read == units;
    gAsciiReading[strict ? 1 : 0][static_cast<std::size_t>(concrete)] = itself ? kYes : kNo;
    return itself;
}

bool readsAsciiAsItself(int concrete, bool strict) {
    const AsciiReading known = gAsciiReading[strict ? 1 : 0][static_cast<std::size_t>(concrete)];
    return known == kUnknown ? learnAsciiReading(concrete, strict) : known == kYes;
}

// The number of bytes at the start that are below 0x80, tested eight at a time.
std::size_t asciiPrefix(std::string_view bytes) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::size_t count = 0;
    for (std::uint64_t word = 0; count + sizeof word <= bytes.size(); count += sizeof word) {
        std::memcpy(&word, bytes.data() + count, sizeof word);
        if ((word & kHighBits) != 0) {
            break;
        }
    }
    while (count < bytes.size() && static_cast<unsigned char>(bytes[count]) < kAsciiLimit) {
        ++count;
    }
    return count;
}

// Appends ASCII bytes as units through a buffer that stays in the caches, so the text grows
// without being filled first.
void appendWidened(std::string_view ascii, std::u16string& out) {
    constexpr std::size_t kBlock = 4096;
    char16_t block[kBlock];
    for (std::size_t begin = 0; begin < ascii.size(); begin += kBlock) {
        const std::size_t count = std::min(kBlock, ascii.size() - begin);
        std::copy(ascii.begin() + static_cast<std::ptrdiff_t>(begin),
                  ascii.begin() + static_cast<std::ptrdiff_t>(begin + count), block);
        out.append(block, count);
    }
}

// Makes text the ASCII bytes widened, never filling it first; a short text (a name, a literal)
// through units on the stack, a long one in the text's own room when it has enough (a text read
// into again and again), else in fresh room. The one step that may fail is the first, and then
// it changes nothing.
void assignWidened(std::string_view ascii, std::u16string& text) {
    constexpr std::size_t kShort = 64;
    if (ascii.size() <= kShort) {
        char16_t units[kShort];
        std::copy(ascii.begin(), ascii.end(), units);
        text.assign(units, ascii.size());
        return;
    }
    if (text.capacity() >= ascii.size()) {
        text.clear();
        appendWidened(ascii, text);
        return;
    }
    std::u16string fresh;
    fresh.reserve(ascii.size());
    appendWidened(ascii, fresh);
    text.swap(fresh);
}

// The length of the ASCII beginning that is widened without the converter: none where the set
// reads some ASCII byte as another unit.
std::size_t widenedBeginning(int concrete, std::string_view bytes, bool strict) {
    return gAsciiShortcut && readsAsciiAsItself(concrete, strict) ? asciiPrefix(bytes) : 0;
}

// Input of at most platform::kShortReadBytes bytes, in one chunk, in a set that the platform
// serves (a field's bytes, a name) is read into units on the stack and copied once into its text:
// the ASCII beginning widened, the rest by the converter straight after it. Its text is at most
// one unit for each byte (but for rare mappings, which take the long way), so twice that is room.
constexpr std::size_t kShortReadUnits = 2 * platform::kShortReadBytes;

bool isShortRead(int concrete, std::string_view bytes) {
    return bytes.size() <= platform::kShortReadBytes && bytes.size() <= gConversionChunk &&
           tableFor(concrete) == nullptr;
}

// Reads short bytes (isShortRead), whose first `ascii` are widened, into units; kNoRoom where the
// text would not fit them, and then it is read the long way.
platform::RoomRead readShort(int concrete, std::string_view bytes, std::size_t ascii, bool strict,
                             char16_t (&units)[kShortReadUnits]) {
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(ascii), units);
    if (ascii == bytes.size()) {
        return {platform::RoomReading::kRead, ascii};
    }
    char16_t* const rest = units + ascii;
    const platform::RoomRead platformRead = platform::decodeIntoRoom(
        concrete, bytes.substr(ascii), strict, rest, kShortReadUnits - ascii);
    if (platformRead.reading != platform::RoomReading::kRead) {
        return platformRead;
    }
    if (concrete == kGb2312 && !layGb2312RuleOverRead(rest, platformRead.count, strict)) {
        return {platform::RoomReading::kNotValid, 0};
    }
    return {platform::RoomReading::kRead, ascii + platformRead.count};
}

// Makes text the units: in its own room where that holds them, else in fresh room that takes its
// place (built whole, with no growing of the text's room), so that a failure changes nothing.
void assignUnits(const char16_t* units, std::size_t count, std::u16string& text) {
    if (count <= text.capacity()) {
        text.assign(units, count);
        return;
    }
    text = std::u16string(units, count);
}

// Makes out (empty) the bytes read as text: a short input through the stack, a longer one (or one
// that does not fit there) with the ASCII beginning widened and the rest by the converter.
bool read(int concrete, std::string_view bytes, bool strict, std::u16string& out) {
    const std::size_t ascii = widenedBeginning(concrete, bytes, strict);
    if (isShortRead(concrete, bytes)) {
        char16_t units[kShortReadUnits];
        const platform::RoomRead shortRead = readShort(concrete, bytes, ascii, strict, units);
        if (shortRead.reading == platform::RoomReading::kRead) {
            assignUnits(units, shortRead.count, out);
            return true;
        }
        if (shortRead.reading == platform::RoomReading::kNotValid) {
            return false;
        }
    }
    out.reserve(bytes.size());
    appendWidened(bytes.substr(0, ascii), out);
    return ascii == bytes.size() || readAppend(concrete, bytes.substr(ascii), strict, out);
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
    std::u16string text;
    if (concrete >= 0) {
        read(concrete, bytes, false, text);
    }
    return text;
}

// ASCII alone is widened into the text's own room, and a short input read into units on the
// stack is copied into it; both reuse the room, and neither changes the text before its one step
// that may fail. Other input is read into a text of its own that takes the text's place.
void decodeInto(int encoding, std::string_view bytes, std::u16string& text) {
    const int concrete = effectiveEncoding(encoding);
    if (concrete < 0) {
        text.clear();
        return;
    }
    const std::size_t ascii = widenedBeginning(concrete, bytes, false);
    if (ascii == bytes.size()) {
        assignWidened(bytes, text);
        return;
    }
    if (isShortRead(concrete, bytes)) {
        char16_t units[kShortReadUnits];
        const platform::RoomRead shortRead = readShort(concrete, bytes, ascii, false, units);
        if (shortRead.reading == platform::RoomReading::kRead) {
            assignUnits(units, shortRead.count, text);
            return;
        }
    }
    text = decode(encoding, bytes);
}

std::string encode(int encoding, std::u16string_view text, std::size_t maxBytes) {
    constexpr std::size_t kMostBytesPerUnit = 4; // UTF-8 writes three at most, the others two
    std::string bytes(std::min(maxBytes, kMostBytesPerUnit * text.size()), '\0');
    bytes.resize(encodeInto(encoding, text, bytes.data(), bytes.size()));
    return bytes;
}

std::size_t encodeInto(int encoding, std::u16string_view text, char* out, std::size_t room) {
    const int concrete = effectiveEncoding(encoding);
    if (concrete < 0 || text.empty() || room == 0) {
        return 0;
    }
    if (const tables::MappingTable* table = tableFor(concrete)) {
        return tables::encodeInto(*table, text, out, room);
    }
    if (concrete == kGb2312) {
        return encodeGb2312Into(text, out, room);
    }
    return platform::encodeInto(concrete, text, out, room);
}

std::optional<std::u16string> decodeStrict(int encoding, std::string_view bytes) {
    const int concrete = effectiveEncoding(encoding);
    std::u16string text;
    if (concrete < 0 || !read(concrete, bytes, true, text)) {
        return std::nullopt;
    }
    return text;
}

std::size_t setConversionChunk(std::size_t units) {
    const std::size_t previous = gConversionChunk;
    gConversionChunk = std::max(units, kSmallestChunk);
    return previous;
}

bool setAsciiShortcut(bool on) {
    const bool previous = gAsciiShortcut;
    gAsciiShortcut = on;
    return previous;
}

namespace platform {

std::size_t conversionChunk() {
    return gConversionChunk;
}

} // namespace platform

} // namespace hostsim::codecs
