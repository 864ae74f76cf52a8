// The Linux conversions of the codecs: the ICU converter of each encoding that no compiled-in
// table serves, and the conversions through ICU. Each ICU converter is
// opened on first use and kept for every later call (the host is single-threaded); every
// conversion is one bulk ICU call over the whole input, with callbacks that write U+FFFD for an
// ill-formed or unmapped byte sequence and "?" for a character the set cannot write.
#include "codecs.h"
#include "codecs_platform.h"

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

// The ICU converter of each encoding that the platform serves; nullptr for number 0 (resolved to
// the setting first) and for the sets that the compiled-in tables serve.
constexpr const char* kFromTable = nullptr;

const std::array<const char*, kEncodingCount> kIcuNames = {
    nullptr,                     //  0 default: resolved to the setting first
    "UTF-8",                     //  1 utf8
    kFromTable,                  //  2 dos
    "ibm-5348_P100-1997",        //  3 windows-1252
    "macos-0_2-10.2",            //  4 x-mac-roman
    "ISO-8859-1",                //  5 iso-8859-1
    kFromTable,                  //  6 x-mac-japanese
    "euc-jp-2007",               //  7 euc-jp
    kFromTable,                  //  8 x-mac-korean
    "ibm-970_P110_P110-2006_U2", //  9 euc-kr
    kFromTable,                  // 10 johab
    kFromTable,                  // 11 x-mac-chinesetrad
    "windows-950-2000",          // 12 big5
    kFromTable,                  // 13 x-mac-chinesesimp
    "ibm-1383_P110-1999",        // 14 gb2312
    "macos-7_3-10.2",            // 15 x-mac-cyrillic
    "ibm-5347_P100-1998",        // 16 windows-1251
    "ibm-915_P100-1995",         // 17 iso-8859-5
    "macos-29-10.2",             // 18 x-mac-centraleurroman
    "ibm-5346_P100-1998",        // 19 windows-1250
    "ibm-912_P100-1995",         // 20 iso-8859-2
    "macos-35-10.2",             // 21 x-mac-turkish
    "ibm-5350_P100-1998",        // 22 windows-1254
    "ibm-913_P100-2000",         // 23 iso-8859-3
    "ibm-920_P100-1995",         // 24 iso-8859-9
    "ibm-9449_P100-2002",        // 25 windows-1257
    "ibm-914_P100-1995",         // 26 iso-8859-4
    kFromTable,                  // 27 x-mac-arabic
    "ibm-9448_X100-2005",        // 28 windows-1256
    "ibm-1089_P100-1995",        // 29 iso-8859-6
    "macos-6_2-10.4",            // 30 x-mac-greek
    "ibm-5349_P100-1998",        // 31 windows-1253
    "ibm-9005_X110-2007",        // 32 iso-8859-7
    kFromTable,                  // 33 x-mac-hebrew
    "ibm-9447_P100-2002",        // 34 windows-1255
    "ibm-5012_P100-1999",        // 35 iso-8859-8
    "ibm-923_P100-1998",         // 36 iso-8859-15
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

// gb2312 is EUC-CN, whose sequences are the bytes below 0x80 and pairs of 0xA1-0xFE; ICU's
// table for it (ibm-1383) also maps the bytes 0x80 to 0x9F to the C1 controls U+0080 to U+009F,
// both ways, and nothing else to them. The host reads each such byte as one ill-formed sequence
// and cannot write those characters: one unit for one byte either way, so the host's rule is
// laid over ICU's result in place, and a cut at whole characters stays where ICU made it.
constexpr int kGb2312 = 14;
constexpr char16_t kFirstC1 = 0x80;
constexpr char16_t kLastC1 = 0x9F;

bool isC1(char16_t unit) {
    return unit >= kFirstC1 && unit <= kLastC1;
}

bool isC1Byte(char byte) {
    return isC1(static_cast<unsigned char>(byte));
}

void readC1AsIllFormed(int encoding, std::u16string& text) {
    if (encoding == kGb2312) {
        std::replace_if(text.begin(), text.end(), isC1, kReplacement);
    }
}

bool readsC1(int encoding, const std::u16string& text) {
    return encoding == kGb2312 && std::any_of(text.begin(), text.end(), isC1);
}

void writeC1AsQuestionMarks(int encoding, std::string& bytes) {
    if (encoding == kGb2312) {
        std::replace_if(bytes.begin(), bytes.end(), isC1Byte, kQuestionMark);
    }
}

IcuCodec& icuCodec(int encoding) {
    static std::array<std::unique_ptr<IcuCodec>, kEncodingCount> codecs;
    std::unique_ptr<IcuCodec>& codec = codecs[static_cast<std::size_t>(encoding)];
    if (!codec) {
        codec = std::make_unique<IcuCodec>(kIcuNames[static_cast<std::size_t>(encoding)]);
    }
    return *codec;
}

} // namespace

namespace platform {

std::u16string decode(int encoding, std::string_view bytes) {
    std::u16string text = icuCodec(encoding).decode(bytes);
    readC1AsIllFormed(encoding, text);
    return text;
}

std::string encode(int encoding, std::u16string_view text, std::size_t maxBytes) {
    std::string bytes = icuCodec(encoding).encode(text, maxBytes);
    writeC1AsQuestionMarks(encoding, bytes);
    return bytes;
}

std::optional<std::u16string> decodeStrict(int encoding, std::string_view bytes) {
    std::optional<std::u16string> text = icuCodec(encoding).decodeStrict(bytes);
    if (text && readsC1(encoding, *text)) {
        return std::nullopt;
    }
    return text;
}

} // namespace platform

} // namespace hostsim::codecs
