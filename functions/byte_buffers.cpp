// The byte buffers. Contract for odd input: a text of no units has a buffer of one byte, holding
// the zero; a size that cannot be represented gives no buffer rather than a short one; a text
// holding U+0000 has its bytes cut before it.
#include "byte_buffers.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

bool SBByteBufferSize(fmx::uint32 units, fmx::uint32& size) {
    // The largest size whose byte count (size - 1) still fits the validity test's int; it is
    // also below the host's 32-bit capacity and below SIZE_MAX on 32-bit builds.
    constexpr fmx::uint32 kLargest = static_cast<fmx::uint32>(INT_MAX);
    static_assert(kLargest <= std::numeric_limits<std::size_t>::max(), "size_t holds the size");
    if (units > (kLargest - 1) / 4) {
        return false;
    }
    size = 4 * units + 1;
    return true;
}

std::unique_ptr<char[]> SBNewByteBuffer(fmx::uint32 units, fmx::uint32& size) {
    if (!SBByteBufferSize(units, size)) {
        return nullptr;
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    if (buffer) {
        buffer[0] = '\0';
        buffer[size - 1] = '\0';
    }
    return buffer;
}

bool SBBytes::Reserve(fmx::uint32 size) {
    Release();
    if (size > kSBInlineBytes) {
        heap_.reset(new (std::nothrow) char[size]);
        if (!heap_) {
            return false;
        }
        data_ = heap_.get();
    }
    size_ = size;
    return true;
}

bool SBBytes::ReserveForText(fmx::uint32 units) {
    fmx::uint32 size = 0;
    if (!SBByteBufferSize(units, size) || !Reserve(size)) {
        return false;
    }
    data_[0] = '\0';
    data_[size - 1] = '\0';
    return true;
}

void SBBytes::Release() {
    heap_.reset();
    data_ = inline_;
    size_ = 0;
}

fmx::uint32 SBByteCount(const char* buffer, fmx::uint32 size) {
    const void* zero = std::memchr(buffer, '\0', size);
    return zero == nullptr ? size
                           : static_cast<fmx::uint32>(static_cast<const char*>(zero) - buffer);
}

std::unique_ptr<char[]> SBNewTextBytes(const fmx::Text& text, fmx::int16 encoding,
                                       fmx::uint32& length) {
    const fmx::uint32 units = text.GetSize();
    fmx::uint32 size = 0;
    std::unique_ptr<char[]> bytes = SBNewByteBuffer(units, size);
    if (bytes) {
        text.GetBytes(bytes.get(), size, 0, units, encoding);
        length = SBByteCount(bytes.get(), size);
    }
    return bytes;
}
