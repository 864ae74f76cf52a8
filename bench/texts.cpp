// The benchmark texts: each sample repeated to the length asked for, or the Latin one with no
// stretch that holds a letter beyond ASCII repeated. The mis-read Latin text is made by ICU from
// the sample's UTF-8 bytes, cut at a character boundary and filled up with blanks, so that its
// bytes in the single-byte encoding are valid UTF-8.
#include "texts.h"

#include "direct_icu.h"

#include "functions/text_model.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tglot_bench {
namespace {

// No accented capital whose second UTF-8 byte windows-1252 leaves unassigned (0x81, 0x8D, 0x8F,
// 0x90, 0x9D).
constexpr char kLatinUtf8[] =
    u8"Le c\u0153ur d\u00E9\u00E7u mais l'\u00E2me plut\u00F4t na\u00EFve, Lou\u00FFs r\u00EAva "
    u8"de crapa\u00FCter en cano\u00EB au del\u00E0 des \u00EEles, pr\u00E8s du m\u00E4lstr"
    u8"\u00F6m o\u00F9 br\u00FBlent les nov\u00E6. Zw\u00F6lf Boxk\u00E4mpfer jagen Viktor "
    u8"quer \u00FCber den gro\u00DFen Sylter Deich. \u00C7a, \u00C9mile, c'est l'\u00E9t\u00E9. ";

constexpr char16_t kChinese[] =
    u"\u5B78\u800C\u6642\u7FD2\u4E4B\uFF0C\u4E0D\u4EA6\u8AAA\u4E4E\uFF1F\u6709\u670B\u81EA"
    u"\u9060\u65B9\u4F86\uFF0C\u4E0D\u4EA6\u6A02\u4E4E\uFF1F\u4EBA\u4E0D\u77E5\u800C\u4E0D"
    u"\u614D\uFF0C\u4E0D\u4EA6\u541B\u5B50\u4E4E\uFF1F\u7DE8\u78BC\u8F49\u63DB\u6E2C\u8A66"
    u"\u3002";

constexpr char16_t kJapanese[] =
    u"\u3044\u308D\u306F\u306B\u307B\u3078\u3068\u3000\u3061\u308A\u306C\u308B\u3092\u3000"
    u"\u308F\u304B\u3088\u305F\u308C\u305D\u3000\u3064\u306D\u306A\u3089\u3080\u3002\u65E5"
    u"\u672C\u8A9E\u306E\u6587\u7AE0\u3092\u5909\u63DB\u3057\u307E\u3059\u3002\u6F22\u5B57"
    u"\u3068\u30AB\u30BF\u30AB\u30CA\u3082\u3002";

constexpr char16_t kPlain[] = u"the quick brown fox jumps over the lazy dog ";
constexpr char16_t kQuotesAndBackslashes[] = u"\"\\";

std::u16string repeated(std::u16string_view sample, std::size_t units) {
    std::u16string text;
    text.reserve(units);
    while (text.size() < units) {
        text.append(sample.substr(0, units - text.size()));
    }
    return text;
}

bool isUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::size_t utf8Length(unsigned char first) {
    return first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
}

// The last character, when the length cut it, becomes blanks.
void blankOutCutCharacter(std::string& bytes) {
    std::size_t start = bytes.size();
    while (start > 0 && isUtf8Continuation(bytes[start - 1])) {
        --start;
    }
    if (start == 0) {
        return;
    }
    --start; // the character's first byte
    if (start + utf8Length(static_cast<unsigned char>(bytes[start])) > bytes.size()) {
        bytes.replace(start, bytes.size() - start, bytes.size() - start, ' ');
    }
}

} // namespace

std::u16string MisreadLatin(std::size_t units, const char* icuName) {
    std::string bytes;
    bytes.reserve(units);
    const std::string_view sample(kLatinUtf8);
    while (bytes.size() < units) {
        bytes.append(sample.substr(0, units - bytes.size()));
    }
    blankOutCutCharacter(bytes);
    std::u16string text(units, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(icuName, &status);
    const int32_t read = ucnv_toUChars(converter, text.data(), static_cast<int32_t>(text.size()),
                                       bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    ucnv_close(converter);
    if (status != U_STRING_NOT_TERMINATED_WARNING && U_FAILURE(status)) {
        std::fprintf(stderr, "texts: reading in %s: %s\n", icuName, u_errorName(status));
        std::exit(2);
    }
    text.resize(static_cast<std::size_t>(read));
    return text;
}

std::u16string Latin(std::size_t units) {
    constexpr const char* kWindows1252 = "ibm-5348_P100-1997";
    const std::u16string misread = MisreadLatin(2 * units, kWindows1252);
    DirectConverter from(kWindows1252);
    DirectConverter to("UTF-8");
    std::string bytes(misread.size() + 1, '\0');
    const std::size_t count =
        from.write(misread.data(), misread.size(), bytes.data(), bytes.size());
    std::u16string text(count + 1, u'\0');
    text.resize(to.read(bytes.data(), count, text.data(), text.size()));
    text.resize(units);
    return text;
}

namespace {

// The syllables that spell a number, one for each of its digits in base 16.
std::u16string Syllables(std::size_t number) {
    static const char16_t* const kSyllables[] = {u"ba", u"be", u"bi", u"bo", u"da", u"de",
                                                 u"di", u"do", u"ka", u"ke", u"ki", u"ko",
                                                 u"la", u"le", u"li", u"lo"};
    std::u16string spelt;
    do {
        spelt += kSyllables[number % 16];
        number /= 16;
    } while (number > 0);
    return spelt;
}

} // namespace

std::u16string LatinUnrepeated(std::size_t units) {
    // The sample once: one unit for each of its UTF-8 bytes that begins a character.
    const std::string_view utf8(kLatinUtf8);
    const auto sampleUnits = static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char byte) { return !isUtf8Continuation(byte); }));
    const std::u16string sample = Latin(sampleUnits);
    std::u16string text;
    text.reserve(units + 32);
    std::size_t occurrence = 0;
    while (text.size() < units) {
        for (std::size_t at = 0; at < sample.size() && text.size() < units;) {
            std::size_t end = at;
            bool beyondAscii = false;
            while (end < sample.size() && !SBEndsStretch(sample[end])) {
                beyondAscii = beyondAscii || sample[end] >= 0x80;
                ++end;
            }
            text.append(sample, at, std::max<std::size_t>(end - at, 1));
            if (beyondAscii) {
                text += Syllables(occurrence++);
            }
            at = std::max(end, at + 1);
        }
    }
    text.resize(units);
    return text;
}

std::u16string HexPairsIn(const std::u16string& text, const char* icuName) {
    static const char kDigits[] = "0123456789ABCDEF";
    DirectConverter converter(icuName);
    std::string bytes(4 * text.size() + 1, '\0');
    const std::size_t count = converter.write(text.data(), text.size(), bytes.data(), bytes.size());
    std::u16string hex;
    hex.reserve(2 * count);
    for (std::size_t at = 0; at < count; ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        hex +=
            {static_cast<char16_t>(kDigits[byte >> 4]), static_cast<char16_t>(kDigits[byte & 15])};
    }
    return hex;
}

std::u16string Chinese(std::size_t units) {
    return repeated(kChinese, units);
}

std::u16string Japanese(std::size_t units) {
    return repeated(kJapanese, units);
}

std::u16string Plain(std::size_t units) {
    return repeated(kPlain, units);
}

std::u16string QuotesAndBackslashes(std::size_t units) {
    return repeated(kQuotesAndBackslashes, units);
}

} // namespace tglot_bench
