// The Linux conversions of the codecs: which source serves each encoding number (an ICU
// converter or a compiled-in table), and the conversions through ICU. Each ICU converter is
// opened on first use and kept for every later call (the host is single-threaded); every
// conversion is one bulk ICU call over the whole input, with callbacks that write U+FFFD for an
// ill-formed or unmapped byte sequence and "?" for a character the set cannot write.
#include "codec_table.h"
#include "codecs.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace hostsim::codecs {
namespace {

// Where one encoding's conversions come from: exactly one of the two is set (neither for 0).
struct Source {
    const char* icuName;
    const tables::MappingTable* table;
};

constexpr Source icu(const char* name) {
    return {name, nullptr};
}
constexpr Source table(const tables::MappingTable& mapping) {
    return {nullptr, &mapping};
}

const std::array<Source, kEncodingCount> kSources = {
    Source{nullptr, nullptr},         //  0 default: resolved to the setting first
    icu("UTF-8"),                     //  1 utf8
    table(tables::cp437),             //  2 dos
    icu("ibm-5348_P100-1997"),        //  3 windows-1252
    icu("macos-0_2-10.2"),            //  4 x-mac-roman
    icu("ISO-8859-1"),                //  5 iso-8859-1
    table(tables::macJapanese),       //  6 x-mac-japanese
    icu("euc-jp-2007"),               //  7 euc-jp
    table(tables::macKorean),         //  8 x-mac-korean
    icu("ibm-970_P110_P110-2006_U2"), //  9 euc-kr
    table(tables::johab),             // 10 johab
    table(tables::macChineseTrad),    // 11 x-mac-chinesetrad
    icu("windows-950-2000"),          // 12 big5
    table(tables::macChineseSimp),    // 13 x-mac-chinesesimp
    icu("ibm-1383_P110-1999"),        // 14 gb2312
    icu("macos-7_3-10.2"),            // 15 x-mac-cyrillic
    icu("ibm-5347_P100-1998"),        // 16 windows-1251
    icu("ibm-915_P100-1995"),         // 17 iso-8859-5
    icu("macos-29-10.2"),             // 18 x-mac-centraleurroman
    icu("ibm-5346_P100-1998"),        // 19 windows-1250
    icu("ibm-912_P100-1995"),         // 20 iso-8859-2
    icu("macos-35-10.2"),             // 21 x-mac-turkish
    icu("ibm-5350_P100-1998"),        // 22 windows-1254
    icu("ibm-913_P100-2000"),         // 23 iso-8859-3
    icu("ibm-920_P100-1995"),         // 24 iso-8859-9
    icu("ibm-9449_P100-2002"),        // 25 windows-1257
    icu("ibm-914_P100-1995"),         // 26 iso-8859-4
    table(tables::macArabic),         // 27 x-mac-arabic
    icu("ibm-9448_X100-2005"),        // 28 windows-1256
    icu("ibm-1089_P100-1995"),        // 29 iso-8859-6
    icu("macos-6_2-10.4"),            // 30 x-mac-greek
    icu("ibm-5349_P100-1998"),        // 31 windows-1253
    icu("ibm-9005_X110-2007"),        // 32 iso-8859-7
    table(tables::macHebrew),         // 33 x-mac-hebrew
    icu("ibm-9447_P100-2002"),        // 34 windows-1255
    icu("ibm-5012_P100-1999"),        // 35 iso-8859-8
    icu("ibm-923_P100-1998"),         // 36 iso-8859-15
};

// ICU refuses to convert more than this many units or bytes in one call.
constexpr std::size_t kIcuLimit = 0x3FFFFFFF;
constexpr UChar kReplacement = 0xFFFD;
constexpr char kQuestionMark = '?';

// A failed ICU call: memory exhaustion is the caller's to handle; anything else means ICU does
// not behave as this code relies on, so the process stops with the reason.
[[noreturn]] void fail(const char* what, const char* converter, UErrorCode status) {
    if (status == U_MEMORY_ALLOCATION_ERROR) {
        throw std::bad_alloc();
    }
    std::fprintf(stderr, "hostsim codecs: %s %s failed: %s\n", what, converter,
                 u_errorName(status));
    std::abort();
}

void refuseBeyondIcuLimit(std::size_t length) {
    if (length > kIcuLimit) {
        throw std::bad_alloc();
    }
}

bool isConversionError(UConverterCallbackReason reason) {
    return reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR;
}

// What a strict read stops with at an ill-formed, truncated or unmapped sequence.
bool isIllFormedInput(UErrorCode status) {
    return status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND ||
           status == U_TRUNCATED_CHAR_FOUND;
}

// Reading: in lenient mode one U+FFFD for the sequence; in strict mode the error stands and
// the conversion stops. The context is the converter's strict flag.
void writeReplacement(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                      UConverterCallbackReason reason, UErrorCode* status) {
    if (!isConversionError(reason) || *static_cast<const bool*>(context)) {
        return;
    }
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, status);
}

// Writing: "?" for the character (the whole code point, or the unpaired surrogate).
void writeQuestionMark(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                       UConverterCallbackReason reason, UErrorCode* status) {
    if (!isConversionError(reason)) {
        return;
    }
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, &kQuestionMark, 1, 0, status);
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// One open ICU converter with the host's callbacks. It stays where it was made: the to-Unicode
// callback holds the address of its strict flag.
class IcuCodec {
public:
    explicit IcuCodec(const char* name) : name_(name) {
        UErrorCode status = U_ZERO_ERROR;
        converter_.reset(ucnv_open(name, &status));
        if (U_FAILURE(status)) {
            fail("opening ICU converter", name, status);
        }
        ucnv_setToUCallBack(converter_.get(), writeReplacement, &strict_, nullptr, nullptr,
                            &status);
        ucnv_setFromUCallBack(converter_.get(), writeQuestionMark, nullptr, nullptr, nullptr,
                              &status);
        if (U_FAILURE(status)) {
            fail("setting the callbacks of", name, status);
        }
    }
    IcuCodec(const IcuCodec&) = delete;
    IcuCodec& operator=(const IcuCodec&) = delete;

    std::u16string decode(std::string_view bytes) {
        std::u16string text;
        toUnicode(bytes, false, text);
        return text;
    }

    std::optional<std::u16string> decodeStrict(std::string_view bytes) {
        std::u16string text;
        if (!toUnicode(bytes, true, text)) {
            return std::nullopt;
        }
        return text;
    }

    std::string encode(std::u16string_view text, std::size_t maxBytes);

private:
    std::string encodeWithin(std::u16string_view text, std::size_t maxBytes);
    bool toUnicode(std::string_view bytes, bool strict, std::u16string& text);
    std::size_t worstCaseBytes(std::size_t units) const;
    // Writes the text into bytes[0, capacity), and into offsets the index of the unit that each
    // byte comes from when offsets is given; false when it did not all fit.
    bool fromUnicode(std::u16string_view text, std::string& bytes, std::size_t capacity,
                     int32_t* offsets);

    const char* name_;
    std::unique_ptr<UConverter, ConverterCloser> converter_;
    bool strict_ = false;
    // Working buffers of encodeWithin, kept between calls (at most one piece's worth).
    std::string pieceBuffer_;
    std::vector<int32_t> offsetsBuffer_;
};

bool IcuCodec::toUnicode(std::string_view bytes, bool strict, std::u16string& text) {
    if (bytes.empty()) {
        return true;
    }
    refuseBeyondIcuLimit(bytes.size());
    strict_ = strict;
    ucnv_resetToUnicode(converter_.get());
    constexpr std::size_t kSlack = 16;
    text.resize(bytes.size() + kSlack); // one unit per byte at most, but for rare mappings
    const char* source = bytes.data();
    const char* const sourceLimit = bytes.data() + bytes.size();
    std::size_t written = 0;
    for (;;) {
        UChar* target = text.data() + written;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(converter_.get(), &target, text.data() + text.size(), &source, sourceLimit,
                       nullptr, true, &status);
        written = static_cast<std::size_t>(target - text.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            refuseBeyondIcuLimit(2 * text.size());
            text.resize(2 * text.size());
            continue;
        }
        if (strict && isIllFormedInput(status)) {
            return false;
        }
        if (U_FAILURE(status)) {
            fail("reading with", name_, status);
        }
        text.resize(written);
        return true;
    }
}

std::size_t IcuCodec::worstCaseBytes(std::size_t units) const {
    return UCNV_GET_MAX_BYTES_FOR_STRING(units, ucnv_getMaxCharSize(converter_.get()));
}

bool IcuCodec::fromUnicode(std::u16string_view text, std::string& bytes, std::size_t capacity,
                           int32_t* offsets) {
    ucnv_resetFromUnicode(converter_.get());
    bytes.resize(capacity);
    char* target = bytes.data();
    const UChar* source = text.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter_.get(), &target, bytes.data() + capacity, &source,
                     text.data() + text.size(), offsets, true, &status);
    bytes.resize(static_cast<std::size_t>(target - bytes.data()));
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        return false;
    }
    if (U_FAILURE(status)) {
        fail("writing with", name_, status);
    }
    return true;
}

// The first byte of a character: ICU gives each byte the index of the text unit it came from,
// so a character begins where that index changes (-1 marks bytes of no character).
bool startsCharacter(const std::vector<int32_t>& offsets, std::size_t k) {
    return k == 0 || (offsets[k] >= 0 && offsets[k] != offsets[k - 1]);
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Where a piece of text that begins at a position ends: after at most kPieceUnits units, and
// never between the two halves of a surrogate pair.
constexpr std::size_t kPieceUnits = 1024;
std::size_t pieceEnd(std::u16string_view text, std::size_t begin) {
    std::size_t end = std::min(text.size(), begin + kPieceUnits);
    if (end < text.size() && isHighSurrogate(text[end - 1]) && isLowSurrogate(text[end])) {
        --end;
    }
    return end;
}

std::string IcuCodec::encode(std::u16string_view text, std::size_t maxBytes) {
    std::string bytes;
    if (text.empty() || maxBytes == 0) {
        return bytes;
    }
    refuseBeyondIcuLimit(text.size());
    const std::size_t worst = worstCaseBytes(text.size());
    if (maxBytes >= worst) {
        if (!fromUnicode(text, bytes, worst, nullptr)) {
            fail("writing (more than the worst case) with", name_, U_BUFFER_OVERFLOW_ERROR);
        }
        return bytes;
    }
    return encodeWithin(text, maxBytes);
}

// The text may not fit: it is written piece by piece, and the piece that does not fit whole is
// cut at the last character that does, found through ICU's offsets.
std::string IcuCodec::encodeWithin(std::u16string_view text, std::size_t maxBytes) {
    std::string bytes;
    std::string& piece = pieceBuffer_;
    std::vector<int32_t>& offsets = offsetsBuffer_;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = pieceEnd(text, begin);
        const std::size_t capacity = worstCaseBytes(end - begin);
        offsets.resize(capacity);
        if (!fromUnicode(text.substr(begin, end - begin), piece, capacity, offsets.data())) {
            fail("writing (more than the worst case) with", name_, U_BUFFER_OVERFLOW_ERROR);
        }
        const std::size_t room = maxBytes - bytes.size();
        if (piece.size() > room) {
            std::size_t cut = room;
            while (!startsCharacter(offsets, cut)) {
                --cut;
            }
            bytes.append(piece, 0, cut);
            break;
        }
        bytes += piece;
        begin = end;
    }
    return bytes;
}

IcuCodec& icuCodec(int encoding) {
    static std::array<std::unique_ptr<IcuCodec>, kEncodingCount> codecs;
    std::unique_ptr<IcuCodec>& codec = codecs[static_cast<std::size_t>(encoding)];
    if (!codec) {
        codec = std::make_unique<IcuCodec>(kSources[static_cast<std::size_t>(encoding)].icuName);
    }
    return *codec;
}

// The source of the encoding that a number converts in, or nothing for a number that is no
// encoding; concrete receives that encoding.
const Source* sourceOf(int encoding, int& concrete) {
    concrete = effectiveEncoding(encoding);
    return concrete < 0 ? nullptr : &kSources[static_cast<std::size_t>(concrete)];
}

} // namespace

std::u16string decode(int encoding, std::string_view bytes) {
    int concrete = 0;
    const Source* source = sourceOf(encoding, concrete);
    if (source == nullptr) {
        return {};
    }
    if (source->table != nullptr) {
        return tables::decode(*source->table, bytes);
    }
    return icuCodec(concrete).decode(bytes);
}

std::string encode(int encoding, std::u16string_view text, std::size_t maxBytes) {
    int concrete = 0;
    const Source* source = sourceOf(encoding, concrete);
    if (source == nullptr) {
        return {};
    }
    if (source->table != nullptr) {
        return tables::encode(*source->table, text, maxBytes);
    }
    return icuCodec(concrete).encode(text, maxBytes);
}

std::optional<std::u16string> decodeStrict(int encoding, std::string_view bytes) {
    int concrete = 0;
    const Source* source = sourceOf(encoding, concrete);
    if (source == nullptr) {
        return std::nullopt;
    }
    if (source->table != nullptr) {
        return tables::decodeStrict(*source->table, bytes);
    }
    return icuCodec(concrete).decodeStrict(bytes);
}

} // namespace hostsim::codecs
