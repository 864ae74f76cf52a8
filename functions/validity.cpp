// The byte-sequence validity test. Contract for odd input: an empty sequence is valid in every
// encoding; the bytes of an untested encoding are valid whatever they are, and cost no host
// object; in a tested encoding a sequence is valid only when the platform's decoder step reads
// it and it comes back byte for byte from a round trip through a host text (read in the
// encoding, written back in it). Truncated and ill-formed sequences fail the round trip, since
// the host reads them as replacement characters. The bytes are never changed; exactly count of
// them are read. The round trip's text is what reading the bytes in the encoding makes, so
// SBAssignValidBytes leaves it to its caller as the bytes read. Memory that the decoder step
// cannot get is no answer on the bytes: SBAssignValidBytes says so apart, and are_data_valid
// raises the out-of-memory exception for it, as for a comparison buffer it cannot get.
#include "validity.h"

#include "errors.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

// utf8 and numbers 6 ("x-mac-japanese") to 14 ("gb2312").
bool SBIsTestedEncoding(int encoding) {
    return encoding == 1 || (encoding >= 6 && encoding <= 14);
}

namespace {

// Comparison buffers up to this size (a field's bytes, say) lie on the stack.
constexpr fmx::uint32 kShortBuffer = 256;

// The host's bytes are compared with the given ones in blocks of this many, each searched for
// the host's zero and compared while it is in the cache, so that the bytes are gone over once.
constexpr fmx::uint32 kCompareBlock = 4096;

enum class WrittenBytes { Same, Different, ZeroInside };

// How the bytes that the host wrote (up to its zero, at most count of them and a zero) compare
// with the count given ones. Only what the host wrote is read: the buffer is not zero-filled.
// ZeroInside: the host's bytes stop at a zero of the given bytes, and what lies beyond it in the
// buffer decides nothing.
WrittenBytes CompareWritten(const char* written, const char* bytes, fmx::uint32 count) {
    for (fmx::uint32 at = 0; at < count; at += kCompareBlock) {
        const fmx::uint32 block = std::min(kCompareBlock, count - at);
        const auto zero = static_cast<const char*>(std::memchr(written + at, '\0', block));
        if (zero != nullptr) {
            const auto through = static_cast<std::size_t>(zero - (written + at)) + 1;
            return std::memcmp(written + at, bytes + at, through) == 0 ? WrittenBytes::ZeroInside
                                                                       : WrittenBytes::Different;
        }
        if (std::memcmp(written + at, bytes + at, block) != 0) {
            return WrittenBytes::Different;
        }
    }
    // No zero among count bytes: the host wrote all count, its most, and its zero after them.
    return WrittenBytes::Same;
}

// Whether the host writes the text back in the encoding as exactly the count bytes, into a
// buffer of count + 1; when the given bytes hold a zero of their own where the host's stop
// (which TGlot_Transcode's never do), the comparison is made again over a zero-filled buffer.
// The buffer's first byte is made zero before the host writes: a call that the host fails with
// a code the host layer lets pass writes nothing, and the buffer then reads as the empty text,
// not written back, instead of as whatever the memory held.
bool WritesBack(const fmx::Text& text, const char* bytes, fmx::uint32 count, int encoding) {
    const fmx::uint32 size = count + 1;
    char shortBuffer[kShortBuffer];
    std::unique_ptr<char[]> longBuffer(size > kShortBuffer ? new char[size] : nullptr);
    char* const written = longBuffer ? longBuffer.get() : shortBuffer;
    written[0] = '\0';
    text.GetBytes(written, size, 0, text.GetSize(), encoding);
    const WrittenBytes comparison = CompareWritten(written, bytes, count);
    if (comparison != WrittenBytes::ZeroInside) {
        return comparison == WrittenBytes::Same;
    }
    std::unique_ptr<char[]> zeroed(new char[size]());
    text.GetBytes(zeroed.get(), size, 0, text.GetSize(), encoding);
    return std::memcmp(zeroed.get(), bytes, count) == 0;
}

} // namespace

int are_data_valid(const char* bytes, int count, int encoding) {
    if (!SBIsTestedEncoding(encoding)) {
        return 1;
    }
    fmx::TextAutoPtr text;
    const int validity = SBAssignValidBytes(*text, bytes, count, encoding);
    if (validity == kSBValidityNoMemory) {
        throw std::bad_alloc();
    }
    return validity;
}

int SBAssignValidBytes(fmx::Text& text, const char* bytes, int count, int encoding) {
    const auto length = static_cast<fmx::uint32>(count);
    if (!SBIsTestedEncoding(encoding)) {
        text.AssignWithLength(bytes, length, encoding);
        return 1;
    }
    const int decodable = are_data_decodable(bytes, count, encoding);
    if (decodable != kSBBytesValid) {
        return decodable;
    }
    return SBAssignBytesThatComeBack(text, bytes, count, encoding);
}

int SBAssignBytesThatComeBack(fmx::Text& text, const char* bytes, int count, int encoding) {
    const auto length = static_cast<fmx::uint32>(count);
    text.AssignWithLength(bytes, length, encoding);
    return WritesBack(text, bytes, length, encoding) ? kSBBytesValid : kSBBytesNotValid;
}

fmx::int16 SBInvalidBytesError(int validity) {
    return validity == kSBValidityNoMemory ? kSBErrNoBuffer : kSBErrParameter;
}
