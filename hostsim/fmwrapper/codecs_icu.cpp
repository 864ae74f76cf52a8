// The Linux conversions of the codecs: the ICU converter of each encoding that no compiled-in
// table serves, and the conversions through ICU. Each ICU converter is opened on first use and
// kept for every later call (the host is single-threaded); a conversion is one bulk ICU call
// for each chunk of the input (conversionChunk(), far below ICU's limits of 2^30 units and 2^31
// bytes a call, so that a text's length is bounded only by the host's texts), with callbacks
// that write U+FFFD for an ill-formed or unmapped byte sequence and "?" for a character the set
// cannot write. ICU's tables of gb2312 (EUC-CN), euc-kr and euc-jp also read and write single
// bytes that those sets do not have; the host's rule is laid over them (below).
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

// ICU takes at most this many bytes of room in one call.
constexpr std::size_t kIcuTargetLimit = 0x7FFFFFFF;
// Reading goes through a buffer of this many units, which stays in the caches, and is
// appended from there to the text: the text grows without being filled first.
constexpr std::size_t kScratchUnits = 16384;
// Where the room left may be too small for what follows, the text is written in pieces of at
// most this many units, with ICU's offsets, so that the piece that does not fit can be cut at
// its last whole character.
constexpr std::size_t kPieceUnits = 1024;
// Writing straight into the room stops giving ICU the room in rounds once less than this many
// bytes are sure to be filled; the units left go through the codec's own buffer.
constexpr std::size_t kLeastRoundBytes = 64;
// A text of at most platform::kShortWriteUnits units (a name, a field of a few words) is written
// in one conversion into a buffer on the stack that holds its worst case, and copied from there:
// fewer ICU calls than the rounds and no working buffer to size. The buffer holds the worst case
// of a converter whose characters are at most this many bytes (ICU's own limit; the converters
// here have at most 3).
constexpr std::size_t kShortCharBytes = 8;
constexpr std::size_t kShortBytes =
    UCNV_GET_MAX_BYTES_FOR_STRING(platform::kShortWriteUnits, kShortCharBytes);
// What UCNV_GET_MAX_BYTES_FOR_STRING adds to a text's units for a converter's pending state.
constexpr std::size_t kWorstCaseExtraUnits = 10;
static_assert(UCNV_GET_MAX_BYTES_FOR_STRING(0, 1) == kWorstCaseExtraUnits, "ICU's worst case");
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

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether a piece that ends at `end` would part the two halves of a surrogate pair.
bool splitsPair(std::u16string_view text, std::size_t end) {
    return end > 0 && end < text.size() && isHighSurrogate(text[end - 1]) &&
           isLowSurrogate(text[end]);
}

// The end of the longest piece from `begin` of at most `limit` units that parts no surrogate
// pair; `begin` itself when there is none.
std::size_t pieceWithin(std::u16string_view text, std::size_t begin, std::size_t limit) {
    std::size_t end = begin + std::min(text.size() - begin, limit);
    if (splitsPair(text, end)) {
        --end;
    }
    return end;
}

// The end of a piece from `begin` of about `limit` units, never empty: a surrogate pair that
// the limit would part is taken whole.
std::size_t pieceFrom(std::u16string_view text, std::size_t begin, std::size_t limit) {
    const std::size_t end = pieceWithin(text, begin, limit);
    return end > begin ? end : begin + std::min<std::size_t>(2, text.size() - begin);
}

// The first byte of a character: ICU gives each byte the index of the text unit it came from,
// so a character begins where that index changes (-1 marks bytes of no character).
bool startsCharacter(const int32_t* offsets, std::size_t k) {
    return k == 0 || (offsets[k] >= 0 && offsets[k] != offsets[k - 1]);
}

// gb2312 (EUC-CN), euc-kr (EUC-KR) and euc-jp (EUC-JP) have no single bytes 0x80 to 0x9F: their
// sequences are the bytes below 0x80 and pairs of 0xA1-0xFE, and in EUC-JP also 0x8E and 0x8F,
// which only begin its SS2 and SS3 sequences (a second byte, or two, of 0xA1-0xFE). ICU's tables
// for them (ibm-1383, ibm-970, euc-jp-2007) also map the single bytes 0x80 to 0x9F but for 0x8E
// and 0x8F to the C1 controls U+0080 to U+009F, both ways, and nothing else to those controls
// (none of the three writes U+008E or U+008F, nor reads a lone 0x8E or 0x8F as anything). The
// host reads each such byte as one ill-formed sequence and cannot write those characters: one
// unit for one byte either way, so the host's rule is laid over ICU's result in place, and a cut
// at whole characters stays where ICU made it.
constexpr int kEucJp = 7;
constexpr int kEucKr = 9;
constexpr int kGb2312 = 14;
constexpr char16_t kFirstC1 = 0x80;
constexpr char16_t kLastC1 = 0x9F;
constexpr unsigned char kSingleShift2 = 0x8E;
constexpr unsigned char kSingleShift3 = 0x8F;

bool isC1(char16_t unit) {
    return unit >= kFirstC1 && unit <= kLastC1;
}

// A byte that ICU writes only for a C1 control: in EUC-JP, 0x8E and 0x8F begin sequences.
bool isC1Byte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return isC1(value) && value != kSingleShift2 && value != kSingleShift3;
}

bool readsNoC1Bytes(int encoding) {
    return encoding == kGb2312 || encoding == kEucKr || encoding == kEucJp;
}

// Whether any of the units is a C1 control, or any of the bytes a C1 control's: every one is
// tested with no branch on what it is (masks of the ranges: 0x80-0x9F is 0x80 under 0xFFE0 or
// 0xE0, and 0x8E and 0x8F are 0x8E under 0xFE), so that the look costs little beside the
// conversion; the rare text that holds one is gone over again.
constexpr unsigned kC1Mask = 0xFFE0;
constexpr unsigned kC1ByteMask = 0xE0;
constexpr unsigned kSingleShiftMask = 0xFE;

bool holdsC1(const UChar* units, std::size_t count) {
    unsigned found = 0;
    for (std::size_t i = 0; i < count; ++i) {
        found |= static_cast<unsigned>((units[i] & kC1Mask) == kFirstC1);
    }
    return found != 0;
}

bool holdsC1Byte(const char* bytes, std::size_t count) {
    unsigned found = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned byte = static_cast<unsigned char>(bytes[i]);
        found |= static_cast<unsigned>((byte & kC1ByteMask) == kFirstC1) &
                 static_cast<unsigned>((byte & kSingleShiftMask) != kSingleShift2);
    }
    return found != 0;
}

// Units just read, in a set without C1 bytes: lenient, each C1 control becomes U+FFFD; strict,
// false when there is one.
bool layC1RuleOverRead(UChar* units, std::size_t count, bool strict) {
    if (!holdsC1(units, count)) {
        return true;
    }
    if (strict) {
        return false;
    }
    std::replace_if(units, units + count, isC1, kReplacement);
    return true;
}

// Bytes just written, in a set without C1 bytes: each C1 control's byte becomes "?".
void layC1RuleOverWritten(char* bytes, std::size_t count) {
    if (holdsC1Byte(bytes, count)) {
        std::replace_if(bytes, bytes + count, isC1Byte, kQuestionMark);
    }
}

// One open ICU converter with the host's callbacks. It stays where it was made: the to-Unicode
// callback holds the address of its strict flag.
class IcuCodec {
public:
    IcuCodec(const char* name, bool noC1Bytes) : name_(name), noC1Bytes_(noC1Bytes) {
        UErrorCode status = U_ZERO_ERROR;
        converter_.reset(ucnv_open(name, &status));
        if (U_FAILURE(status)) {
            fail("opening ICU converter", name, status);
        }
        utf8_ = ucnv_getType(converter_.get()) == UCNV_UTF8;
        maxCharSize_ = static_cast<std::size_t>(ucnv_getMaxCharSize(converter_.get()));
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

    // Appends the bytes read to text; strict, false at the first sequence that is not valid.
    bool toUnicode(std::string_view bytes, bool strict, std::u16string& text);
    // Reads the bytes, within one chunk, into the room at out in one conversion.
    platform::RoomRead toUnicodeWithin(std::string_view bytes, bool strict, UChar* out,
                                       std::size_t room);
    std::size_t encodeInto(std::u16string_view text, char* out, std::size_t room);

private:
    std::size_t worstCaseBytes(std::size_t units) const;
    std::size_t unitsSurelyWithin(std::size_t bytes) const;
    std::size_t bytesSurelyFrom(std::size_t units) const;
    // Writes the whole text into out, whose `capacity` holds its worst case, and into offsets
    // the index of the unit that each byte comes from when offsets is given; the byte count.
    // Bytes of out beyond the count may have been used as ICU's scratch.
    std::size_t fromUnicode(std::u16string_view text, char* out, std::size_t capacity,
                            int32_t* offsets);
    // Writes the whole text into out, which holds its worst case, and touches nothing beyond the
    // bytes written; their count.
    std::size_t writeWithin(std::u16string_view text, char* out);
    // Writes the rest of a writing that writeWithin began, through pieceBuffer_, into out; the
    // byte count.
    std::size_t finishThroughBuffer(const UChar* source, const UChar* sourceLimit, char* out);
    // Writes the piece, or as many of its whole characters as fit in `room`, through a buffer of
    // its own (so that nothing beyond them is touched); the byte count, and whether the piece
    // was written whole.
    std::size_t writeCut(std::u16string_view piece, char* out, std::size_t room, bool& whole);
    // Writes a text of at most kShortWriteUnits units, or as many of its whole characters as fit
    // in `room`, through a buffer on the stack; the byte count.
    std::size_t writeShort(std::u16string_view text, char* out, std::size_t room);
    // Writes a longer text straight into the room and piece by piece where it may not fit; the
    // byte count.
    std::size_t writeLong(std::u16string_view text, char* out, std::size_t room);

    const char* name_;
    bool noC1Bytes_;    // the set has no single bytes 0x80-0x9F, which ICU's table reads as C1
    bool utf8_ = false; // UTF-8 writes at least one byte for each unit
    std::size_t maxCharSize_ = 0; // the most bytes of one character, ucnv_getMaxCharSize
    std::unique_ptr<UConverter, ConverterCloser> converter_;
    bool strict_ = false;
    // Whether the reading side is as reset: ICU resets it itself at the end of a call that read
    // all its input and was flushed, so a short read after a short read that succeeded needs no
    // reset of its own; any other reading may leave state behind.
    bool readingReset_ = true;
    // Working buffers, kept between calls: the units of a read, a piece's bytes and offsets.
    std::vector<UChar> scratch_;
    std::vector<char> pieceBuffer_;
    std::vector<int32_t> offsetsBuffer_;
};

// Reads in chunks of at most conversionChunk() bytes, flushing only at the end, so that ICU
// carries a sequence cut by a chunk's end over into the next.
bool IcuCodec::toUnicode(std::string_view bytes, bool strict, std::u16string& text) {
    if (bytes.empty()) {
        return true;
    }
    strict_ = strict;
    readingReset_ = false;
    ucnv_resetToUnicode(converter_.get());
    text.reserve(text.size() + bytes.size()); // one unit per byte at most, but for rare mappings
    scratch_.resize(kScratchUnits);
    UChar* const scratch = scratch_.data();
    const std::size_t chunk = platform::conversionChunk();
    for (std::size_t begin = 0; begin < bytes.size();) {
        const std::size_t end = begin + std::min(chunk, bytes.size() - begin);
        const bool last = end == bytes.size();
        const char* source = bytes.data() + begin;
        const char* const sourceLimit = bytes.data() + end;
        for (;;) {
            UChar* target = scratch;
            UErrorCode status = U_ZERO_ERROR;
            ucnv_toUnicode(converter_.get(), &target, scratch + kScratchUnits, &source, sourceLimit,
                           nullptr, last, &status);
            const auto count = static_cast<std::size_t>(target - scratch);
            if (noC1Bytes_ && !layC1RuleOverRead(scratch, count, strict)) {
                return false;
            }
            text.append(scratch, count);
            if (status == U_BUFFER_OVERFLOW_ERROR) {
                continue;
            }
            if (strict && isIllFormedInput(status)) {
                return false;
            }
            if (U_FAILURE(status)) {
                fail("reading with", name_, status);
            }
            break;
        }
        begin = end;
    }
    return true;
}

// The whole input in one call, flushed: what toUnicode does with a chunk that fits its scratch,
// but with the room as the scratch, no text to append to, and no reset where ICU's own stands.
platform::RoomRead IcuCodec::toUnicodeWithin(std::string_view bytes, bool strict, UChar* out,
                                             std::size_t room) {
    strict_ = strict;
    if (!readingReset_) {
        ucnv_resetToUnicode(converter_.get());
    }
    UChar* target = out;
    const char* source = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter_.get(), &target, out + room, &source, bytes.data() + bytes.size(),
                   nullptr, true, &status);
    readingReset_ = U_SUCCESS(status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        return {platform::RoomReading::kNoRoom, 0};
    }
    const auto count = static_cast<std::size_t>(target - out);
    if (noC1Bytes_ && !layC1RuleOverRead(out, count, strict)) {
        return {platform::RoomReading::kNotValid, 0};
    }
    if (strict && isIllFormedInput(status)) {
        return {platform::RoomReading::kNotValid, 0};
    }
    if (U_FAILURE(status)) {
        fail("reading with", name_, status);
    }
    return {platform::RoomReading::kRead, count};
}

std::size_t IcuCodec::worstCaseBytes(std::size_t units) const {
    return UCNV_GET_MAX_BYTES_FOR_STRING(units, maxCharSize_);
}

// The most units whose worst case fits in `bytes`: the inverse of worstCaseBytes.
std::size_t IcuCodec::unitsSurelyWithin(std::size_t bytes) const {
    const std::size_t units = bytes / maxCharSize_;
    return units > kWorstCaseExtraUnits ? units - kWorstCaseExtraUnits : 0;
}

// The fewest bytes that `units` units are written as: every code point gives at least one byte
// (none of these converters maps several code points to one sequence, and "?" stands for each
// that a set cannot write), so half the units do, and in UTF-8 every unit does.
std::size_t IcuCodec::bytesSurelyFrom(std::size_t units) const {
    return utf8_ ? units : units / 2;
}

std::size_t IcuCodec::fromUnicode(std::u16string_view text, char* out, std::size_t capacity,
                                  int32_t* offsets) {
    ucnv_resetFromUnicode(converter_.get());
    char* target = out;
    const UChar* source = text.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter_.get(), &target, out + capacity, &source, text.data() + text.size(),
                     offsets, true, &status);
    if (U_FAILURE(status)) {
        fail("writing (within the worst case) with", name_, status);
    }
    return static_cast<std::size_t>(target - out);
}

// ICU may use the room it is given beyond its output as scratch (its Latin-1 converter writes
// sixteen units' bytes before it tests them, and steps back), so it is never given room that its
// output might not fill: the text is written in rounds, each into as many bytes as what is left
// surely fills, which ICU fills to the end (a character that does not fit waits in the converter
// for the next round); the few units left at the end go through the codec's own buffer.
std::size_t IcuCodec::writeWithin(std::u16string_view text, char* out) {
    ucnv_resetFromUnicode(converter_.get());
    const UChar* source = text.data();
    const UChar* const sourceLimit = text.data() + text.size();
    char* target = out;
    for (;;) {
        const std::size_t sure = bytesSurelyFrom(static_cast<std::size_t>(sourceLimit - source));
        if (sure < kLeastRoundBytes) {
            break;
        }
        char* const roundEnd = target + sure;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(converter_.get(), &target, roundEnd, &source, sourceLimit, nullptr, true,
                         &status);
        if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
            fail("writing (a round) with", name_, status);
        }
        if (target != roundEnd) {
            std::fprintf(
                stderr, "hostsim codecs: %s wrote fewer bytes than its units surely give\n", name_);
            std::abort();
        }
        if (status != U_BUFFER_OVERFLOW_ERROR) {
            return static_cast<std::size_t>(target - out); // the text ended with the round
        }
    }
    const auto done = static_cast<std::size_t>(target - out);
    return done + finishThroughBuffer(source, sourceLimit, target);
}

std::size_t IcuCodec::finishThroughBuffer(const UChar* source, const UChar* sourceLimit,
                                          char* out) {
    pieceBuffer_.resize(worstCaseBytes(static_cast<std::size_t>(sourceLimit - source)));
    std::size_t count = 0;
    for (;;) {
        char* target = pieceBuffer_.data() + count;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(converter_.get(), &target, pieceBuffer_.data() + pieceBuffer_.size(),
                         &source, sourceLimit, nullptr, true, &status);
        count = static_cast<std::size_t>(target - pieceBuffer_.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            pieceBuffer_.resize(2 * pieceBuffer_.size()); // the bytes held over from a round
            continue;
        }
        if (U_FAILURE(status)) {
            fail("writing (the end) with", name_, status);
        }
        break;
    }
    std::copy(pieceBuffer_.data(), pieceBuffer_.data() + count, out);
    return count;
}

std::size_t IcuCodec::writeCut(std::u16string_view piece, char* out, std::size_t room,
                               bool& whole) {
    const std::size_t capacity = worstCaseBytes(piece.size());
    pieceBuffer_.resize(capacity);
    std::size_t count = fromUnicode(piece, pieceBuffer_.data(), capacity, nullptr);
    whole = count <= room;
    if (!whole) {
        // Written again with the offsets that tell where its characters begin.
        offsetsBuffer_.resize(capacity);
        count = fromUnicode(piece, pieceBuffer_.data(), capacity, offsetsBuffer_.data());
    }
    std::size_t cut = std::min(count, room);
    while (!whole && !startsCharacter(offsetsBuffer_.data(), cut)) {
        --cut;
    }
    std::copy(pieceBuffer_.data(), pieceBuffer_.data() + cut, out);
    return cut;
}

// Written whole first, as a text that fits almost always is; only a text that does not fit is
// written again with the offsets that tell where its characters begin, and cut at the last
// character that fits.
std::size_t IcuCodec::writeShort(std::u16string_view text, char* out, std::size_t room) {
    char bytes[kShortBytes];
    const std::size_t capacity = worstCaseBytes(text.size());
    std::size_t count = fromUnicode(text, bytes, capacity, nullptr);
    if (count > room) {
        int32_t offsets[kShortBytes];
        count = fromUnicode(text, bytes, capacity, offsets);
        count = room;
        while (!startsCharacter(offsets, count)) {
            --count;
        }
    }
    std::copy(bytes, bytes + count, out);
    return count;
}

// A short text, within one chunk, is written whole through the stack (writeShort); a longer one
// straight into the caller's room (writeLong).
std::size_t IcuCodec::encodeInto(std::u16string_view text, char* out, std::size_t room) {
    const std::size_t chunk = platform::conversionChunk();
    const bool isShort = text.size() <= platform::kShortWriteUnits && text.size() <= chunk &&
                         maxCharSize_ <= kShortCharBytes;
    const std::size_t written = isShort ? writeShort(text, out, room) : writeLong(text, out, room);
    if (noC1Bytes_) {
        layC1RuleOverWritten(out, written);
    }
    return written;
}

// While the room left holds the worst case of what is still to write, in one pass (per chunk of
// at most conversionChunk() units) that touches nothing beyond its bytes; only where it may not,
// piece by piece through ICU's offsets, cutting the piece that does not fit.
std::size_t IcuCodec::writeLong(std::u16string_view text, char* out, std::size_t room) {
    const std::size_t chunk = platform::conversionChunk();
    std::size_t written = 0;
    for (std::size_t begin = 0; begin < text.size() && written < room;) {
        const std::size_t roomLeft = std::min(room - written, kIcuTargetLimit);
        const std::size_t sure = std::min(chunk, unitsSurelyWithin(roomLeft));
        const std::size_t end = sure > 0 ? pieceWithin(text, begin, sure) : begin;
        if (end > begin) {
            written += writeWithin(text.substr(begin, end - begin), out + written);
            begin = end;
            continue;
        }
        const std::size_t pieceEnd = pieceFrom(text, begin, std::min(chunk, kPieceUnits));
        bool whole = false;
        written += writeCut(text.substr(begin, pieceEnd - begin), out + written, roomLeft, whole);
        if (!whole) {
            break;
        }
        begin = pieceEnd;
    }
    return written;
}

IcuCodec& icuCodec(int encoding) {
    static std::array<std::unique_ptr<IcuCodec>, kEncodingCount> codecs;
    std::unique_ptr<IcuCodec>& codec = codecs[static_cast<std::size_t>(encoding)];
    if (!codec) {
        codec = std::make_unique<IcuCodec>(kIcuNames[static_cast<std::size_t>(encoding)],
                                           readsNoC1Bytes(encoding));
    }
    return *codec;
}

} // namespace

namespace platform {

void decodeAppend(int encoding, std::string_view bytes, std::u16string& out) {
    icuCodec(encoding).toUnicode(bytes, false, out);
}

bool decodeStrictAppend(int encoding, std::string_view bytes, std::u16string& out) {
    return icuCodec(encoding).toUnicode(bytes, true, out);
}

RoomRead decodeIntoRoom(int encoding, std::string_view bytes, bool strict, char16_t* out,
                        std::size_t room) {
    return icuCodec(encoding).toUnicodeWithin(bytes, strict, out, room);
}

std::size_t encodeInto(int encoding, std::u16string_view text, char* out, std::size_t room) {
    return icuCodec(encoding).encodeInto(text, out, room);
}

} // namespace platform

} // namespace hostsim::codecs
