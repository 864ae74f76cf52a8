// The baseline of the encoding functions: the conversions that they have the host make, made
// straight on ICU converters that are opened once, with buffers allocated per call as the
// plug-in allocates its own (four bytes for every code unit and one more, never zero-filled).
// No host, no host objects, no calculation: what the functions would cost if the conversions
// were all there were.
#ifndef TGLOT_BENCH_DIRECT_ICU_H
#define TGLOT_BENCH_DIRECT_ICU_H

#include <unicode/ucnv.h>

#include <cstddef>
#include <memory>
#include <string>

namespace tglot_bench {

// One ICU converter, opened once: U+FFFD for bytes it cannot read, "?" for characters it cannot
// write, as the host does. Stops the program when ICU lacks it.
class DirectConverter {
public:
    explicit DirectConverter(const char* icuName);

    // Text to bytes into a buffer of `capacity` (zero-terminated when there is room); the byte
    // count.
    std::size_t write(const char16_t* units, std::size_t count, char* out, std::size_t capacity);
    // Bytes to text into a buffer of `capacity` units; the unit count.
    std::size_t read(const char* bytes, std::size_t count, char16_t* out, std::size_t capacity);

private:
    struct Closer {
        void operator()(UConverter* converter) const { ucnv_close(converter); }
    };
    std::unique_ptr<UConverter, Closer> converter_;
};

// A buffer of a call's own, allocated without zero-filling, as the plug-in's are.
template <typename Unit>
std::unique_ptr<Unit[]> NewBuffer(std::size_t size) {
    return std::unique_ptr<Unit[]>(new Unit[size]);
}

// TGlot_Transcode's conversions: the text written in the intermediate encoding into a buffer of
// 4 n + 1 bytes; for a tested new encoding those bytes read, written back into a buffer of
// count + 1 bytes and compared; the bytes read in the new encoding. The length of the text
// read back, or -1 when the bytes are not valid.
long DirectTranscode(const std::u16string& text, DirectConverter& intermediate,
                     DirectConverter& target, bool tested);

// TGlot_External's conversions with an outcome equal to its parameter (an echo): the parameter
// written in the chosen encoding and read as x-mac-roman, then that text written back as
// x-mac-roman and read in the chosen encoding. The length of the outcome read back.
long DirectExternalEcho(const std::u16string& parameter, DirectConverter& chosen,
                        DirectConverter& macRoman);

// TGlot_Bytes' conversion and spelling: the text written in the encoding into a buffer of
// 4 n + 1 bytes, and those bytes spelt as upper-case hexadecimal pairs into a buffer of two code
// units a byte, the result's text. The number of units spelt.
long DirectBytes(const std::u16string& text, DirectConverter& encoding);

// TGlot_FromBytes' parsing and conversions: the pairs (upper-case digits, no separators) read
// into a buffer of n / 2 bytes; for a tested encoding those bytes read, written back and
// compared; the bytes read. The length of the text read, or -1 when the bytes are not valid.
long DirectFromBytes(const std::u16string& hex, DirectConverter& encoding, bool tested);

// TGlot_Check's conversions and comparison: the text written in the encoding into a buffer of
// 4 n + 1 bytes, read back, and compared with the text. 0 when it comes back, else the position
// of the first unit that does not, counted from 1.
long DirectCheck(const std::u16string& text, DirectConverter& encoding);

// TGlot_Repair's baseline, the direct minimal repair: one candidate (windows-1252) and up to
// `mostSteps` steps, with no judgement of plausibility. A step writes the text in windows-1252
// into a buffer of 4 n + 1 bytes, reads it back and compares; when it came back, its bytes hold
// one of 0x80 or above and are valid UTF-8 (a plain scan), the bytes read as UTF-8 are the next
// text; otherwise the steps end. The length of the result.
long DirectMinimalRepair(const std::u16string& text, DirectConverter& windows1252,
                         DirectConverter& utf8, int mostSteps = 1);

} // namespace tglot_bench

#endif // TGLOT_BENCH_DIRECT_ICU_H
