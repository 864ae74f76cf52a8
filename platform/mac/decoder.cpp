// The Mac OS X build's decoder step: Core Foundation's strict decoder reads the bytes in the
// Core Foundation encoding of the tested number, and a sequence it cannot decode is not valid.
// The decoded string is only a yes; it is released at once. Called for tested numbers only.
// Core Foundation gives no string both for bytes it cannot decode and for memory it cannot get.
// Bytes are decoded with the default allocator first; only when that gives no string are they
// decoded again, through an allocator of the step's own over the default one that notes an
// allocation that fails: then the answer is that memory ran out, not that the bytes are bad. A
// second try that decodes (memory came back) answers that the bytes are valid, as they are. Valid
// bytes, the common case, are thus decoded without an allocator of the step's own.
// Where the encoding lets the bytes be cut between two sequences without reading them from the
// start (utf8 before any byte that is not a continuation byte, euc-jp and euc-kr after an ASCII
// byte, which is never part of a longer sequence there), long input is decoded piece by piece,
// so that no string of the whole text is made beside the host's; a piece holds whole sequences
// only, so the bytes decode whole exactly when every piece does.
#include "decoder.h"

#include "../../functions/validity.h"

const CFStringEncoding FM_encodings[37] = {
    0,                     // 0 default: not tested
    kCFStringEncodingUTF8, // 1 utf8
    0,
    0,
    0,
    0,
    kCFStringEncodingMacJapanese,        // 6 x-mac-japanese
    kCFStringEncodingEUC_JP,             // 7 euc-jp
    kCFStringEncodingMacKorean,          // 8 x-mac-korean
    kCFStringEncodingEUC_KR,             // 9 euc-kr
    kCFStringEncodingWindowsKoreanJohab, // 10 johab (Windows code page 1361)
    kCFStringEncodingMacChineseTrad,     // 11 x-mac-chinesetrad
    kCFStringEncodingBig5,               // 12 big5
    kCFStringEncodingMacChineseSimp,     // 13 x-mac-chinesesimp
    kCFStringEncodingMacChineseSimp,     // 14 gb2312: the same decoder as 13
    // 15 to 36: not tested
};

namespace {

constexpr int kUtf8 = 1;
constexpr int kEucJp = 7;
constexpr int kEucKr = 9;
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;

// Whether a sequence of the encoding must begin at `at` (0 < at < count), whatever came before.
bool BeginsSequence(const unsigned char* bytes, int at, int encoding) {
    if (encoding == kUtf8) {
        return (bytes[at] & kContinuationMask) != kContinuation;
    }
    if (encoding == kEucJp || encoding == kEucKr) {
        return bytes[at - 1] < kFirstNonAscii;
    }
    return false;
}

// The end of the piece that begins at `start`: the last cut at or before start + pieceBytes at
// which a sequence begins, or the end of the bytes when the rest fits or no such cut is found.
int PieceEnd(const unsigned char* bytes, int start, int count, int encoding, int pieceBytes) {
    if (count - start <= pieceBytes) {
        return count;
    }
    for (int end = start + pieceBytes; end > start; --end) {
        if (BeginsSequence(bytes, end, encoding)) {
            return end;
        }
    }
    return count;
}

// What the step's allocator saw during one decode.
struct AllocationRecord {
    bool failed;
};

void NoteFailure(void* memory, CFIndex size, void* info) {
    if (memory == nullptr && size > 0) {
        static_cast<AllocationRecord*>(info)->failed = true;
    }
}

void* RecordedAllocate(CFIndex size, CFOptionFlags hint, void* info) {
    void* memory = CFAllocatorAllocate(kCFAllocatorDefault, size, hint);
    NoteFailure(memory, size, info);
    return memory;
}

void* RecordedReallocate(void* ptr, CFIndex newsize, CFOptionFlags hint, void* info) {
    void* memory = CFAllocatorReallocate(kCFAllocatorDefault, ptr, newsize, hint);
    NoteFailure(memory, newsize, info);
    return memory;
}

void RecordedDeallocate(void* ptr, void* /*info*/) {
    CFAllocatorDeallocate(kCFAllocatorDefault, ptr);
}

// Whether Core Foundation decodes the bytes through the allocator: no external representation,
// so no byte-order mark is sought.
bool DecodesWith(CFAllocatorRef allocator, const unsigned char* bytes, int count,
                 CFStringEncoding encoding) {
    CFStringRef decoded =
        CFStringCreateWithBytes(allocator, bytes, static_cast<CFIndex>(count), encoding, false);
    if (decoded == nullptr) {
        return false;
    }
    CFRelease(decoded);
    return true;
}

// Why Core Foundation gave no string for the bytes: they are decoded again through the
// recording allocator, and memory it could not get is its own answer.
int ReasonForNoString(const unsigned char* bytes, int count, CFStringEncoding encoding) {
    AllocationRecord record = {false};
    CFAllocatorContext context = {0,
                                  &record,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  RecordedAllocate,
                                  RecordedReallocate,
                                  RecordedDeallocate,
                                  nullptr};
    CFAllocatorRef allocator = CFAllocatorCreate(kCFAllocatorDefault, &context);
    if (allocator == nullptr) {
        return kSBValidityNoMemory;
    }
    // The string, while it lives, keeps its own reference to the allocator.
    const bool decodes = DecodesWith(allocator, bytes, count, encoding);
    CFRelease(allocator);
    if (decodes) {
        return kSBBytesValid;
    }
    return record.failed ? kSBValidityNoMemory : kSBBytesNotValid;
}

// The answer for the bytes: the default allocator's try, and the reason when it gave no string.
int Decodes(const unsigned char* bytes, int count, CFStringEncoding encoding) {
    return DecodesWith(kCFAllocatorDefault, bytes, count, encoding)
               ? kSBBytesValid
               : ReasonForNoString(bytes, count, encoding);
}

} // namespace

int are_data_decodable_in_pieces(const char* bytes, int count, int encoding, int pieceBytes) {
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes);
    int answer = kSBBytesValid;
    int start = 0;
    do {
        const int end = PieceEnd(data, start, count, encoding, pieceBytes);
        answer = Decodes(data + start, end - start, FM_encodings[encoding]);
        start = end;
    } while (answer == kSBBytesValid && start < count);
    return answer;
}

int are_data_decodable(const char* bytes, int count, int encoding) {
    return are_data_decodable_in_pieces(bytes, count, encoding, kDecoderPieceBytes);
}
