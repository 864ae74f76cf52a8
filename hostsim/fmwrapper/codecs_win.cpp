// The Windows builds' conversions: most encodings go through the system's code pages
// (MultiByteToWideChar, WideCharToMultiByte) with the host's rules laid over what Windows does by
// itself; the sets that the compiled-in tables serve in every build (codecs.cpp) never come
// here. Reading: one U+FFFD for each ill-formed or unmapped sequence (Windows gives a default
// character, or a private-use one, instead), where a first byte followed by an ASCII byte is
// ill-formed by itself and the ASCII byte is read anew. Writing: "?" for each code point the
// code page cannot write, without "best fit" look-alikes, and whole characters only.
// Single-byte code pages are read and written through tables built once from the system's own
// mapping; the others go through the system calls in bulk, and only input with an error is
// looked at sequence by sequence. The system calls take int counts: input longer than
// conversionChunk() goes to them in chunks that end at a sequence's end, so a text's length is
// bounded only by the host's texts. EUC-JP is carried over code page 20932, which holds JIS X 0212
// as a first byte with a second byte below 0x80: those pairs are turned into the standard
// three-byte form (0x8F and two bytes of 0xA1 to 0xFE) on the way in and out, and the C1
// controls that 20932 reads the bytes 0x80 to 0x9F as are ill-formed bytes, as EUC-JP has no such
// single bytes. gb2312 and euc-kr are read and written as EUC-CN and EUC-KR (bytes below 0x80,
// pairs of 0xA1 to 0xFE) over whichever code page carries them: 20936 or GBK's 936, 51949 or
// Unified Hangul Code's 949, each of which reads more.
#include "codecs.h"
#include "codecs_platform.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace hostsim::codecs {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kQuestionUnit = u'?';
constexpr char kQuestionByte = '?';
constexpr const char* kDefaultChar = "?";
constexpr unsigned char kEucSingleShift3 = 0x8F; // before a JIS X 0212 pair in EUC-JP
constexpr unsigned char kEucHighFirst = 0xA1;    // range of both bytes of an EUC pair
constexpr unsigned char kEucHighLast = 0xFE;
constexpr unsigned char kEucHighBit = 0x80;
constexpr unsigned char kInvalidIn20932 = 0xFF;  // a byte code page 20932 never reads
constexpr unsigned char kEucNoTrailFirst = 0xA0; // bytes that no EUC sequence holds, nor begins
constexpr unsigned char kEucNoTrailLast = 0xFF;  // with: they go with a first byte before them
constexpr unsigned char kAsciiLimit = 0x80;

// The system code page of each encoding that the platform serves (none for number 0, resolved to
// the setting first, and for the sets that the compiled-in tables serve). Where the system may
// lack a code page, fallback names its nearest superset.
struct Source {
    UINT codePage;
    UINT fallback;
};

constexpr Source system(UINT codePage, UINT fallback = 0) {
    return {codePage, fallback};
}

constexpr Source kFromTable = {0, 0};

const std::array<Source, kEncodingCount> kSources = {
    Source{0, 0},       // 0 default: resolved to the setting first
    system(CP_UTF8),    // 1 utf8
    kFromTable,         // 2 dos
    system(1252),       // 3 windows-1252
    system(10000),      // 4 x-mac-roman
    system(28591),      // 5 iso-8859-1
    kFromTable,         // 6 x-mac-japanese
    system(20932),      // 7 euc-jp
    kFromTable,         // 8 x-mac-korean
    system(51949, 949), // 9 euc-kr, else Unified Hangul Code
    kFromTable,         // 10 johab
    kFromTable,         // 11 x-mac-chinesetrad
    system(950),        // 12 big5
    kFromTable,         // 13 x-mac-chinesesimp
    system(20936, 936), // 14 gb2312, else GBK
    system(10007),      // 15 x-mac-cyrillic
    system(1251),       // 16 windows-1251
    system(28595),      // 17 iso-8859-5
    system(10029),      // 18 x-mac-centraleurroman
    system(1250),       // 19 windows-1250
    system(28592),      // 20 iso-8859-2
    system(10081),      // 21 x-mac-turkish
    system(1254),       // 22 windows-1254
    system(28593),      // 23 iso-8859-3
    system(28599),      // 24 iso-8859-9
    system(1257),       // 25 windows-1257
    system(28594),      // 26 iso-8859-4
    kFromTable,         // 27 x-mac-arabic
    system(1256),       // 28 windows-1256
    system(28596),      // 29 iso-8859-6
    system(10006),      // 30 x-mac-greek
    system(1253),       // 31 windows-1253
    system(28597),      // 32 iso-8859-7
    kFromTable,         // 33 x-mac-hebrew
    system(1255),       // 34 windows-1255
    system(28598),      // 35 iso-8859-8
    system(28605),      // 36 iso-8859-15
};

// Characters that a later edition of a standard added where the system's code page has none:
// ISO 8859-7:2003 gave 0xA4, 0xA5 and 0xAA the euro sign, the drachma sign and the ypogegrammeni,
// and code page 28597 still follows the 1987 edition.
struct Addition {
    UINT codePage;
    unsigned char byte;
    char16_t unit;
};

constexpr std::array<Addition, 3> kAdditions = {{
    {28597, 0xA4, 0x20AC},
    {28597, 0xA5, 0x20AF},
    {28597, 0xAA, 0x037A},
}};

constexpr UINT kEucJpCodePage = 20932;
constexpr int kEucKr = 9;
constexpr int kGb2312 = 14;
constexpr char16_t kFirstC1 = 0x80;
constexpr char16_t kLastC1 = 0x9F;
constexpr UINT kMacCodePagesFirst = 10000;
constexpr UINT kMacCodePagesLast = 10999;

// How a code page's bytes form sequences. EucPairs: gb2312 and euc-kr, whose sequences are bytes
// below 0x80 and pairs of 0xA1-0xFE, carried by a code page that may read more (GBK where
// Windows lacks 20936, Unified Hangul Code where it lacks 51949).
enum class Form { SingleByte, DoubleByte, EucJp, EucPairs, Utf8 };

// The system calls take int lengths; a longer text counts as memory running out.
int checkedLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) {
        throw std::bad_alloc();
    }
    return static_cast<int>(size);
}

// A code page that does not behave as this code relies on is a broken system: the process
// stops with the reason.
[[noreturn]] void fail(const char* what, UINT codePage) {
    std::fprintf(stderr, "hostsim codecs: %s code page %u failed (error %lu)\n", what, codePage,
                 GetLastError());
    std::abort();
}

const char* asBytes(std::string_view bytes) {
    return bytes.data();
}

LPWSTR asWide(char16_t* units) {
    return reinterpret_cast<LPWSTR>(units);
}

LPCWSTR asWide(const char16_t* units) {
    return reinterpret_cast<LPCWSTR>(units);
}

unsigned char byteAt(std::string_view bytes, std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// What code page 20932 reads the bytes 0x80 to 0x9F as, and nothing else.
bool isC1(char16_t unit) {
    return unit >= kFirstC1 && unit <= kLastC1;
}

// Reads bytes with MB_ERR_INVALID_CHARS, appending to out; false when the system refuses them
// or reads a byte other than zero as U+0000, which some of its tables do for unassigned bytes.
bool appendStrict(UINT codePage, std::string_view bytes, std::u16string& out) {
    if (bytes.empty()) {
        return true;
    }
    const int length = checkedLength(bytes.size());
    const std::size_t start = out.size();
    out.resize(start + bytes.size()); // never more units than bytes in these code pages
    const int written = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, asBytes(bytes), length,
                                            asWide(out.data() + start), length);
    if (written <= 0) {
        out.resize(start);
        return false;
    }
    out.resize(start + static_cast<std::size_t>(written));
    const auto zeroUnits =
        std::count(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), u'\0');
    if (zeroUnits != std::count(bytes.begin(), bytes.end(), '\0')) {
        out.resize(start);
        return false;
    }
    return true;
}

// Writes units with WC_NO_BEST_FIT_CHARS and "?" for what the code page lacks, appending to out.
// UTF-8 takes neither, and writes every code point it is given.
void appendWritten(UINT codePage, std::u16string_view units, std::string& out) {
    if (units.empty()) {
        return;
    }
    const int length = checkedLength(units.size());
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* defaultChar = utf8 ? nullptr : kDefaultChar;
    const int needed = WideCharToMultiByte(codePage, flags, asWide(units.data()), length, nullptr,
                                           0, defaultChar, nullptr);
    if (needed <= 0) {
        fail("writing with", codePage);
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(needed));
    WideCharToMultiByte(codePage, flags, asWide(units.data()), length, out.data() + start, needed,
                        defaultChar, nullptr);
}

// Writes units chunk by chunk, never parting a surrogate pair: the code pages keep no state
// between characters, so the chunks' bytes are the text's.
std::string writeSystem(UINT codePage, std::u16string_view units) {
    std::string out;
    const std::size_t chunk = platform::conversionChunk();
    for (std::size_t begin = 0; begin < units.size();) {
        std::size_t end = begin + std::min(chunk, units.size() - begin);
        if (end < units.size() && isHighSurrogate(units[end - 1]) && isLowSurrogate(units[end])) {
            --end; // chunks hold at least four units, so the piece stays non-empty
        }
        appendWritten(codePage, units.substr(begin, end - begin), out);
        begin = end;
    }
    return out;
}

// The text with every code point that no code page here can write as one "?": each surrogate
// pair and each unpaired surrogate. UTF-8 keeps the pairs.
std::u16string withSurrogatesReplaced(std::u16string_view text, bool keepPairs) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool pair =
            isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
        if (pair && keepPairs) {
            out += unit;
            out += text[++i];
        } else if (isSurrogate(unit)) {
            out += kQuestionUnit;
            i += pair ? 1 : 0;
        } else {
            out += unit;
        }
    }
    return out;
}

// The first units of a text that can give maxBytes bytes, without splitting a surrogate pair:
// every code point gives at least one byte.
std::u16string_view enoughUnits(std::u16string_view text, std::size_t maxBytes) {
    std::size_t count = std::min(text.size(), maxBytes);
    if (count > 0 && count < text.size() && isHighSurrogate(text[count - 1]) &&
        isLowSurrogate(text[count])) {
        ++count;
    }
    return text.substr(0, count);
}

// UTF-8: the length of the sequence at i when it is well formed, else the length of its
// maximal ill-formed part (at least 1), as the Unicode standard counts replacement characters.
struct Utf8Sequence {
    std::size_t length;
    bool valid;
};

Utf8Sequence utf8SequenceAt(std::string_view bytes, std::size_t i) {
    const unsigned char first = byteAt(bytes, i);
    if (first < 0x80) {
        return {1, true};
    }
    std::size_t length = 0;
    unsigned char low = 0x80; // range of the second byte
    unsigned char high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false};
    }
    std::size_t taken = 1;
    while (taken < length && i + taken < bytes.size()) {
        const unsigned char next = byteAt(bytes, i + taken);
        const bool inRange = taken == 1 ? (next >= low && next <= high) : (next & 0xC0) == 0x80;
        if (!inRange) {
            return {taken, false};
        }
        ++taken;
    }
    return {taken, taken == length};
}

bool isUtf8Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

std::size_t utf8LengthFromFirst(unsigned char first) {
    if (first >= 0xF0) {
        return 4;
    }
    if (first >= 0xE0) {
        return 3;
    }
    return first >= 0xC0 ? 2 : 1;
}

// Appends the code point of one well-formed UTF-8 sequence.
void appendUtf8(std::string_view sequence, std::u16string& out) {
    static constexpr unsigned char kFirstMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t point = byteAt(sequence, 0) & kFirstMask[sequence.size()];
    for (std::size_t k = 1; k < sequence.size(); ++k) {
        point = (point << 6) | (byteAt(sequence, k) & 0x3F);
    }
    if (point < 0x10000) {
        out += static_cast<char16_t>(point);
    } else {
        point -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (point >> 10));
        out += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    }
}

// A code page and what the conversions need to know about it.
class CodePage {
public:
    CodePage(UINT codePage, Form form) : codePage_(codePage), form_(form) {
        if (form_ == Form::DoubleByte || form_ == Form::EucJp || form_ == Form::EucPairs) {
            loadLeadBytes();
        } else if (form_ == Form::SingleByte) {
            buildTables();
        }
    }

    void decode(std::string_view bytes, std::u16string& out) const {
        switch (form_) {
        case Form::SingleByte:
            decodeSingle(bytes, out);
            return;
        case Form::Utf8:
            decodeUtf8(bytes, out);
            return;
        case Form::EucJp: {
            const std::size_t start = out.size();
            decodeDouble(toWindowsEucJp(bytes), out);
            std::replace_if(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), isC1,
                            kReplacement);
            return;
        }
        case Form::EucPairs:
            decodeEucPairs(bytes, out);
            return;
        case Form::DoubleByte:
            break;
        }
        decodeDouble(bytes, out);
    }

    bool decodeStrict(std::string_view bytes, std::u16string& out) const {
        if (form_ == Form::SingleByte) {
            const std::size_t start = out.size();
            decodeSingle(bytes, out);
            // the tables never read a byte as U+FFFD itself
            return out.find(kReplacement, start) == std::u16string::npos;
        }
        if (form_ == Form::EucPairs && !isWholeEucPairs(bytes)) {
            return false;
        }
        std::string_view source = bytes;
        std::string windowsForm;
        if (form_ == Form::EucJp) {
            windowsForm = toWindowsEucJp(bytes);
            source = windowsForm;
        }
        const std::size_t start = out.size();
        return appendValidChunks(source, out) == source.size() &&
               (form_ != Form::EucJp ||
                std::none_of(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), isC1));
    }

    std::string encode(std::u16string_view text, std::size_t maxBytes) const {
        if (form_ == Form::SingleByte) {
            return encodeSingle(text, maxBytes);
        }
        const std::u16string units = withSurrogatesReplaced(text, form_ == Form::Utf8);
        std::string bytes = writeSystem(codePage_, enoughUnits(units, maxBytes));
        if (form_ == Form::EucJp) {
            bytes = fromWindowsEucJp(bytes);
        } else if (form_ == Form::EucPairs) {
            bytes = withinEucPairs(bytes);
        }
        bytes.resize(wholeCharactersWithin(bytes, maxBytes));
        return bytes;
    }

private:
    void loadLeadBytes() {
        CPINFOEXW info{};
        if (!GetCPInfoExW(codePage_, 0, &info)) {
            fail("asking for the lead bytes of", codePage_);
        }
        for (int k = 0; k + 1 < MAX_LEADBYTES && info.LeadByte[k] != 0; k += 2) {
            for (unsigned b = info.LeadByte[k]; b <= info.LeadByte[k + 1]; ++b) {
                lead_[b] = true;
            }
        }
    }

    // A byte reads as a character when the system reads it strictly. In the Mac code pages
    // the system also keeps Apple's private-use characters (the Apple logo among them), which
    // its strict reading refuses: those count when they are written back as the same byte.
    void buildTables() {
        fromUnit_.assign(0x10000, 0);
        std::array<char, 256> all{};
        for (unsigned b = 0; b < 256; ++b) {
            all[b] = static_cast<char>(b);
        }
        std::array<char16_t, 256> loose{};
        if (MultiByteToWideChar(codePage_, 0, all.data(), 256, asWide(loose.data()), 256) != 256) {
            fail("reading every single byte with", codePage_);
        }
        const bool mac = codePage_ >= kMacCodePagesFirst && codePage_ <= kMacCodePagesLast;
        for (unsigned b = 0; b < 256; ++b) {
            std::u16string strict;
            const std::string_view one(&all[b], 1);
            const bool readable = appendStrict(codePage_, one, strict) ||
                                  (mac && loose[b] != 0 && writesBackAs(loose[b], all[b]));
            toUnit_[b] = readable ? loose[b] : kReplacement;
            if (readable && fromUnit_[loose[b]] == 0) {
                fromUnit_[loose[b]] = static_cast<unsigned char>(b);
            }
        }
        for (const Addition& addition : kAdditions) {
            if (addition.codePage == codePage_ && toUnit_[addition.byte] == kReplacement &&
                fromUnit_[addition.unit] == 0) {
                toUnit_[addition.byte] = addition.unit;
                fromUnit_[addition.unit] = addition.byte;
            }
        }
    }

    bool writesBackAs(char16_t unit, char byte) const {
        char written[2] = {};
        BOOL usedDefault = FALSE;
        const int count = WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS, asWide(&unit), 1,
                                              written, 2, kDefaultChar, &usedDefault);
        return count == 1 && written[0] == byte && !usedDefault;
    }

    void decodeSingle(std::string_view bytes, std::u16string& out) const {
        out.reserve(out.size() + bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            out.push_back(toUnit_[byteAt(bytes, i)]);
        }
    }

    // Where a chunk of at most `limit` bytes from `begin`, a sequence's start, ends: at the start
    // of a sequence, as the readers below walk the bytes. In UTF-8 before the last byte within
    // the limit that is no continuation byte; otherwise after the last whole first-and-second
    // byte pair or single byte within it.
    std::size_t chunkEnd(std::string_view bytes, std::size_t begin, std::size_t limit) const {
        if (bytes.size() - begin <= limit) {
            return bytes.size();
        }
        std::size_t end = begin + limit;
        if (form_ == Form::Utf8) {
            while (end > begin && isUtf8Continuation(byteAt(bytes, end))) {
                --end;
            }
            return end > begin ? end : begin + limit; // a run of stray continuation bytes
        }
        end = begin;
        for (;;) {
            const std::size_t next = end + sequenceLengthAt(bytes, end);
            if (next - begin > limit) {
                return end;
            }
            end = next;
        }
    }

    // Reads valid input in one system call per chunk, appending to out; gives bytes.size() when
    // it was all valid, else the start of the first chunk that is not (out then holds the text
    // of the chunks before it).
    std::size_t appendValidChunks(std::string_view bytes, std::u16string& out) const {
        const std::size_t chunk = platform::conversionChunk();
        std::size_t begin = 0;
        while (begin < bytes.size()) {
            const std::size_t end = chunkEnd(bytes, begin, chunk);
            if (!appendStrict(codePage_, bytes.substr(begin, end - begin), out)) {
                return begin;
            }
            begin = end;
        }
        return begin;
    }

    std::string encodeSingle(std::u16string_view text, std::size_t maxBytes) const {
        std::string out;
        out.reserve(std::min(text.size(), maxBytes));
        for (std::size_t i = 0; i < text.size() && out.size() < maxBytes; ++i) {
            const char16_t unit = text[i];
            if (isSurrogate(unit)) {
                out += kQuestionByte;
                i += isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
                continue;
            }
            const unsigned char byte = fromUnit_[unit];
            out += byte != 0 || unit == 0 ? static_cast<char>(byte) : kQuestionByte;
        }
        return out;
    }

    // Valid input is read in one system call per chunk. From the first chunk that is not
    // valid on, the input is read as runs of valid sequences, each found by galloping and
    // halving over sequence boundaries (within a chunk's length: a longer run goes on in the
    // next), and one U+FFFD for the ill-formed sequence after each run.
    void decodeDouble(std::string_view bytes, std::u16string& out) const {
        std::size_t position = appendValidChunks(bytes, out);
        const std::size_t chunk = platform::conversionChunk();
        while (position < bytes.size()) {
            const std::size_t limit = chunkEnd(bytes, position, chunk);
            const std::size_t runEnd = appendValidRun(bytes, position, limit, out);
            if (runEnd == bytes.size()) {
                break;
            }
            if (runEnd == limit) {
                position = runEnd; // the chunk's length ended the run, not a sequence
                continue;
            }
            out += kReplacement;
            position = runEnd + illFormedLength(bytes, runEnd);
        }
    }

    // A first byte and the byte after it, or one byte.
    std::size_t sequenceLengthAt(std::string_view bytes, std::size_t at) const {
        return lead_[byteAt(bytes, at)] && at + 1 < bytes.size() ? 2 : 1;
    }

    // Appends the longest run of valid sequences from a position, ending at `limit` at most (a
    // sequence's end), and gives the run's end.
    std::size_t appendValidRun(std::string_view bytes, std::size_t position, std::size_t limit,
                               std::u16string& out) const {
        std::vector<std::size_t> ends{position}; // ends[k]: the end of the first k sequences
        // Finds the ends of the first count sequences; false when the input has fewer.
        auto reach = [&](std::size_t count) {
            while (ends.size() <= count && ends.back() < limit) {
                ends.push_back(ends.back() + sequenceLengthAt(bytes, ends.back()));
            }
            return ends.size() > count;
        };
        auto validFor = [&](std::size_t count) {
            std::u16string ignored;
            return appendStrict(codePage_, bytes.substr(position, ends[count] - position), ignored);
        };
        std::size_t good = 0; // the first `good` sequences are known to be valid
        std::size_t bad = 1;  // the first `bad` are known not to be, or run past the end
        while (reach(bad) && validFor(bad)) {
            good = bad;
            bad *= 2;
        }
        bad = std::min(bad, ends.size());
        while (bad - good > 1) {
            const std::size_t middle = good + (bad - good) / 2;
            if (validFor(middle)) {
                good = middle;
            } else {
                bad = middle;
            }
        }
        appendStrict(codePage_, bytes.substr(position, ends[good] - position), out);
        return ends[good];
    }

    // How many bytes of an ill-formed sequence one U+FFFD stands for: a first byte followed
    // by an ASCII byte stands alone, and the ASCII byte is read anew. In the EUC-JP form every
    // pair with a low second byte is a JIS X 0212 pair and stands whole.
    std::size_t illFormedLength(std::string_view bytes, std::size_t at) const {
        const std::size_t length = sequenceLengthAt(bytes, at);
        if (length == 2 && form_ != Form::EucJp && byteAt(bytes, at + 1) < kAsciiLimit) {
            return 1;
        }
        return length;
    }

    // Valid input is read in one system call per chunk; from the first chunk that is not
    // valid on, sequence by sequence here.
    void decodeUtf8(std::string_view bytes, std::u16string& out) const {
        std::size_t i = appendValidChunks(bytes, out);
        while (i < bytes.size()) {
            const Utf8Sequence sequence = utf8SequenceAt(bytes, i);
            if (sequence.valid) {
                appendUtf8(bytes.substr(i, sequence.length), out);
            } else {
                out += kReplacement;
            }
            i += sequence.length;
        }
    }

    // The end of the last whole character within the first maxBytes bytes.
    std::size_t wholeCharactersWithin(std::string_view bytes, std::size_t maxBytes) const {
        if (bytes.size() <= maxBytes) {
            return bytes.size();
        }
        std::size_t end = 0;
        while (end < bytes.size()) {
            const std::size_t next = end + characterLength(byteAt(bytes, end));
            if (next > maxBytes) {
                break;
            }
            end = next;
        }
        return end;
    }

    std::size_t characterLength(unsigned char first) const {
        switch (form_) {
        case Form::Utf8:
            return utf8LengthFromFirst(first);
        case Form::EucJp:
            if (first == kEucSingleShift3) {
                return 3;
            }
            break;
        case Form::SingleByte:
            return 1;
        case Form::DoubleByte:
        case Form::EucPairs:
            break;
        }
        return lead_[first] ? 2 : 1;
    }

    // EUC-CN and EUC-KR: a byte below 0x80 is one sequence, and so is a pair of 0xA1-0xFE; the
    // length of the sequence at a position, or 0 when none starts there.
    static std::size_t eucPairSequenceAt(std::string_view bytes, std::size_t at) {
        const unsigned char first = byteAt(bytes, at);
        if (first < kAsciiLimit) {
            return 1;
        }
        const bool paired = at + 1 < bytes.size() && isEucHigh(byteAt(bytes, at + 1));
        return isEucHigh(first) && paired ? 2 : 0;
    }

    // How many bytes one U+FFFD stands for where no EUC pair starts: one, but for a first byte
    // followed by 0xA0 or 0xFF, which can follow nothing and go with it, as ICU reads them.
    static std::size_t eucPairIllFormedLength(std::string_view bytes, std::size_t at) {
        const bool takesNext = isEucHigh(byteAt(bytes, at)) && at + 1 < bytes.size() &&
                               followsNothing(byteAt(bytes, at + 1));
        return takesNext ? 2 : 1;
    }

    static bool isWholeEucPairs(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const std::size_t length = eucPairSequenceAt(bytes, i);
            if (length == 0) {
                return false;
            }
            i += length;
        }
        return true;
    }

    // Only EUC pairs and ASCII reach the code page, in runs, appended to out; every other byte is
    // one ill-formed sequence of the host's, never one of the wider set's characters (0x80 as
    // the euro sign, GBK's and Unified Hangul Code's pairs with a byte below 0xA1).
    void decodeEucPairs(std::string_view bytes, std::u16string& out) const {
        std::size_t runStart = 0;
        std::size_t i = 0;
        while (i < bytes.size()) {
            const std::size_t length = eucPairSequenceAt(bytes, i);
            if (length > 0) {
                i += length;
                continue;
            }
            decodeDouble(bytes.substr(runStart, i - runStart), out);
            out += kReplacement;
            i += eucPairIllFormedLength(bytes, i);
            runStart = i;
        }
        decodeDouble(bytes.substr(runStart), out);
    }

    // The code page's bytes with every character that is no EUC pair or ASCII (a single byte of
    // 0x80 or more, a pair outside 0xA1-0xFE) written as "?", as the host writes what the set
    // cannot write.
    std::string withinEucPairs(std::string_view bytes) const {
        std::string out;
        out.reserve(bytes.size());
        std::size_t i = 0;
        while (i < bytes.size()) {
            const std::size_t length = sequenceLengthAt(bytes, i);
            const bool kept = length == 1
                                  ? byteAt(bytes, i) < kAsciiLimit
                                  : isEucHigh(byteAt(bytes, i)) && isEucHigh(byteAt(bytes, i + 1));
            if (kept) {
                out += bytes.substr(i, length);
            } else {
                out += kQuestionByte;
            }
            i += length;
        }
        return out;
    }

    // EUC-JP bytes as code page 20932 reads them. A JIS X 0212 sequence (0x8F and two high
    // bytes) becomes the code page's pair with the second byte's high bit clear. A 0x8F without
    // such a pair, and a first byte followed by an ASCII byte or one of 0x80-0x9F (a byte that
    // EUC-JP reads anew: ill-formed by itself, or 0x8E or 0x8F beginning a sequence), become a
    // byte the code page never reads, so that each stays one ill-formed sequence and the byte
    // after it is read anew.
    std::string toWindowsEucJp(std::string_view bytes) const {
        std::string out;
        out.reserve(bytes.size());
        std::size_t i = 0;
        while (i < bytes.size()) {
            const unsigned char b = byteAt(bytes, i);
            if (b == kEucSingleShift3) {
                if (i + 2 < bytes.size() && isEucHigh(byteAt(bytes, i + 1)) &&
                    isEucHigh(byteAt(bytes, i + 2))) {
                    out += bytes[i + 1];
                    out += static_cast<char>(byteAt(bytes, i + 2) & ~kEucHighBit);
                    i += 3;
                } else {
                    out += static_cast<char>(kInvalidIn20932);
                    i += 1;
                }
            } else if (lead_[b] && i + 1 < bytes.size()) {
                if (byteAt(bytes, i + 1) < kEucNoTrailFirst) {
                    out += static_cast<char>(kInvalidIn20932);
                    i += 1;
                } else {
                    out += bytes.substr(i, 2);
                    i += 2;
                }
            } else {
                out += bytes[i];
                i += 1;
            }
        }
        return out;
    }

    // Code page 20932's output in the standard EUC-JP form.
    std::string fromWindowsEucJp(std::string_view bytes) const {
        std::string out;
        out.reserve(bytes.size() + bytes.size() / 2);
        std::size_t i = 0;
        while (i < bytes.size()) {
            const unsigned char b = byteAt(bytes, i);
            if (lead_[b] && i + 1 < bytes.size()) {
                const unsigned char second = byteAt(bytes, i + 1);
                if (second < kAsciiLimit) {
                    out += static_cast<char>(kEucSingleShift3);
                    out += bytes[i];
                    out += static_cast<char>(second | kEucHighBit);
                } else {
                    out += bytes.substr(i, 2);
                }
                i += 2;
            } else {
                out += bytes[i];
                i += 1;
            }
        }
        return out;
    }

    static bool isEucHigh(unsigned char b) { return b >= kEucHighFirst && b <= kEucHighLast; }
    static bool followsNothing(unsigned char b) {
        return b == kEucNoTrailFirst || b == kEucNoTrailLast;
    }

    UINT codePage_;
    Form form_;
    std::array<bool, 256> lead_{};
    std::array<char16_t, 256> toUnit_{};
    std::vector<unsigned char> fromUnit_; // 0 where the unit has no byte (but for U+0000)
};

// The code page that carries an encoding on this system: its own, or the nearest superset.
UINT chooseCodePage(const Source& source) {
    if (source.fallback == 0 || IsValidCodePage(source.codePage)) {
        return source.codePage;
    }
    return source.fallback;
}

Form formOf(int encoding, UINT codePage) {
    if (encoding == kGb2312 || encoding == kEucKr) {
        return Form::EucPairs;
    }
    if (codePage == CP_UTF8) {
        return Form::Utf8;
    }
    if (codePage == kEucJpCodePage) {
        return Form::EucJp;
    }
    CPINFO info{};
    if (!GetCPInfo(codePage, &info)) {
        fail("opening", codePage);
    }
    return info.MaxCharSize == 1 ? Form::SingleByte : Form::DoubleByte;
}

// Each code page is set up on its first use and kept for the life of the library.
const CodePage& codePageFor(int encoding) {
    static std::array<std::once_flag, kEncodingCount> once;
    static std::array<std::unique_ptr<CodePage>, kEncodingCount> pages;
    const auto index = static_cast<std::size_t>(encoding);
    std::call_once(once[index], [&] {
        const UINT codePage = chooseCodePage(kSources[index]);
        pages[index] = std::make_unique<CodePage>(codePage, formOf(encoding, codePage));
    });
    return *pages[index];
}

} // namespace

namespace platform {

void decodeAppend(int encoding, std::string_view bytes, std::u16string& out) {
    codePageFor(encoding).decode(bytes, out);
}

bool decodeStrictAppend(int encoding, std::string_view bytes, std::u16string& out) {
    return codePageFor(encoding).decodeStrict(bytes, out);
}

// The system calls append to a text of their own, copied into the room.
RoomRead decodeIntoRoom(int encoding, std::string_view bytes, bool strict, char16_t* out,
                        std::size_t room) {
    std::u16string text;
    if (strict) {
        if (!codePageFor(encoding).decodeStrict(bytes, text)) {
            return {RoomReading::kNotValid, 0};
        }
    } else {
        codePageFor(encoding).decode(bytes, text);
    }
    if (text.size() > room) {
        return {RoomReading::kNoRoom, 0};
    }
    std::copy(text.begin(), text.end(), out);
    return {RoomReading::kRead, text.size()};
}

std::size_t encodeInto(int encoding, std::u16string_view text, char* out, std::size_t room) {
    const std::string bytes = codePageFor(encoding).encode(text, room);
    std::copy(bytes.begin(), bytes.end(), out);
    return bytes.size();
}

} // namespace platform

} // namespace hostsim::codecs
