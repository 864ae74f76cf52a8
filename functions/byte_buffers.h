// The byte buffers of four bytes per code unit that carry a text's bytes between two host
// conversions: their size, their allocation (on the heap, or within the caller's frame for a
// field's bytes), their byte count, and a text's bytes in one.
#ifndef TGLOT_FUNCTIONS_BYTE_BUFFERS_H
#define TGLOT_FUNCTIONS_BYTE_BUFFERS_H

#include "../shell/host/fmx.h"

#include <memory>

// The size of the byte buffer for a text of `units` code units: four bytes for each unit and one
// for the terminating zero byte. False when the size cannot be represented in every count the
// buffer's bytes are passed on in: a size_t, the host's 32-bit capacity and the validity test's
// int byte count.
bool SBByteBufferSize(fmx::uint32 units, fmx::uint32& size);

// A byte buffer for a text of `units` code units, of SBByteBufferSize bytes, with its first and
// last bytes zero; null when the size cannot be represented or the memory cannot be had.
std::unique_ptr<char[]> SBNewByteBuffer(fmx::uint32 units, fmx::uint32& size);

// Bytes of a buffer that lie within it, on the caller's stack, rather than on the heap: enough
// for the bytes of a text of 64 units, as a field's text mostly is.
constexpr fmx::uint32 kSBInlineBytes = 4 * 64 + 1;

// A byte buffer that holds up to kSBInlineBytes within itself and takes a larger one from the
// heap, so that a call on a field's text makes no allocation for its bytes. What it holds is
// never zero-filled.
class SBBytes {
public:
    SBBytes() = default;
    SBBytes(const SBBytes&) = delete;
    SBBytes& operator=(const SBBytes&) = delete;

    // Room for `size` bytes, in place of what it held; false when the memory cannot be had.
    bool Reserve(fmx::uint32 size);
    // Room for a text of `units` code units (SBByteBufferSize) with its first and last bytes
    // zero; false when the size cannot be represented or the memory cannot be had.
    bool ReserveForText(fmx::uint32 units);
    char* Data() { return data_; }
    fmx::uint32 Size() const { return size_; }
    // Gives a heap buffer back at once; the buffer then holds nothing.
    void Release();

private:
    char inline_[kSBInlineBytes];
    std::unique_ptr<char[]> heap_;
    char* data_ = inline_;
    fmx::uint32 size_ = 0;
};

// The number of bytes before the first zero byte among the first `size` bytes of buffer.
fmx::uint32 SBByteCount(const char* buffer, fmx::uint32 size);

// The bytes that the host writes for the whole text in the encoding, in a new byte buffer
// (SBNewByteBuffer), with `length` the count before the first zero byte: a text holding U+0000
// is cut there. Null when the buffer cannot be sized or had.
std::unique_ptr<char[]> SBNewTextBytes(const fmx::Text& text, fmx::int16 encoding,
                                       fmx::uint32& length);

#endif // TGLOT_FUNCTIONS_BYTE_BUFFERS_H
