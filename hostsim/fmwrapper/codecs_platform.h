// What each build's platform file (codecs_icu.cpp on Linux, codecs_win.cpp on Windows) provides
// to the shared codecs: the conversions of the encodings that no compiled-in table serves. The
// encoding is always a concrete number, 1 to 36, already resolved from the default setting.
// Reading appends to a text, or fills the caller's room with a short one; writing fills the
// caller's room, whole characters only.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_CODECS_PLATFORM_H
#define TGLOT_HOSTSIM_FMWRAPPER_CODECS_PLATFORM_H

#include <cstddef>
#include <string>
#include <string_view>

namespace hostsim::codecs::platform {

void decodeAppend(int encoding, std::string_view bytes, std::u16string& out);
// False, with out holding some of the text, at the first sequence that is not valid.
bool decodeStrictAppend(int encoding, std::string_view bytes, std::u16string& out);

// What reading into the caller's room came to: the text read (`count` units), a sequence that is
// not valid (strict only), or a text longer than the room, which is then read the appending way.
enum class RoomReading { kRead, kNotValid, kNoRoom };
struct RoomRead {
    RoomReading reading;
    std::size_t count;
};

// Reads the bytes, within one chunk, as decodeAppend or (strict) decodeStrictAppend would, into
// the `room` units at out. The shared codecs read input of at most kShortReadBytes bytes so, on
// the stack: a field's bytes are read in one conversion, with no working buffer to size and none
// of the text's own room to grow. Results never depend on it; the tests hold inputs on both sides
// of the limit to each other.
RoomRead decodeIntoRoom(int encoding, std::string_view bytes, bool strict, char16_t* out,
                        std::size_t room);
constexpr std::size_t kShortReadBytes = 64;
std::size_t encodeInto(int encoding, std::u16string_view text, char* out, std::size_t room);

// The Linux build writes a text of at most this many units in one conversion through a buffer
// of its own on the stack; a longer one in rounds straight into the room. Results never depend
// on it; the tests hold texts on both sides of it to each other.
constexpr std::size_t kShortWriteUnits = 64;

// The most units or bytes that one system or ICU call converts (setConversionChunk in
// codecs.h); longer input is converted chunk by chunk.
std::size_t conversionChunk();

} // namespace hostsim::codecs::platform

#endif // TGLOT_HOSTSIM_FMWRAPPER_CODECS_PLATFORM_H
