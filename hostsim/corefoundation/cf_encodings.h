// The strict decoder behind CFStringCreateWithBytes: which Core Foundation encodings it reads and
// which of the host's codecs reads each.
#ifndef TGLOT_HOSTSIM_COREFOUNDATION_CF_ENCODINGS_H
#define TGLOT_HOSTSIM_COREFOUNDATION_CF_ENCODINGS_H

#include <CoreFoundation/CoreFoundation.h>

#include <optional>
#include <string>
#include <string_view>

namespace hostsim::cf {

// The host's encoding number that reads a Core Foundation encoding, or nothing when there is
// none (ASCII is read here, not by the host).
std::optional<int> hostEncodingFor(CFStringEncoding encoding);

// The bytes read as text in the encoding, or nothing when any sequence is not valid in it or the
// encoding is unknown. With external true, a UTF-8 byte-order mark at the start is dropped.
std::optional<std::u16string> decodeStrict(CFStringEncoding encoding, std::string_view bytes,
                                           bool external);

} // namespace hostsim::cf

#endif // TGLOT_HOSTSIM_COREFOUNDATION_CF_ENCODINGS_H
