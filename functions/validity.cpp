// The byte-sequence validity test. Contract for odd input: an empty sequence is valid in every
// encoding; the bytes of an untested encoding are valid whatever they are, and cost no host
// object; in a tested encoding a sequence is valid only when the platform's decoder step reads
// it and it comes back byte for byte from a round trip through a host text (read in the
// encoding, written back in it). Truncated and ill-formed sequences fail the round trip, since
// the host reads them as replacement characters. The bytes are never changed; exactly count of
// them are read.
#include "validity.h"

#include "../shell/host/fmx.h"

#include <cstring>
#include <memory>

// utf8 and numbers 6 ("x-mac-japanese") to 14 ("gb2312").
bool SBIsTestedEncoding(int encoding) {
    return encoding == 1 || (encoding >= 6 && encoding <= 14);
}

int are_data_valid(const char* bytes, int count, int encoding) {
    if (!SBIsTestedEncoding(encoding)) {
        return 1;
    }
    if (are_data_decodable(bytes, count, encoding) == 0) {
        return 0;
    }
    const auto size = static_cast<fmx::uint32>(count) + 1;
    fmx::TextAutoPtr text;
    text->AssignWithLength(bytes, static_cast<fmx::uint32>(count), encoding);
    std::unique_ptr<char[]> written(new char[size]());
    text->GetBytes(written.get(), size, 0, text->GetSize(), encoding);
    return std::memcmp(written.get(), bytes, static_cast<std::size_t>(count)) == 0 ? 1 : 0;
}
