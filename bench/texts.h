// The texts that the benchmarks convert, made to an exact length in UTF-16 code units from short
// samples repeated: Latin text as mis-read bytes (its UTF-8 bytes read in a single-byte
// encoding, the text that TGlot_Transcode repairs), Chinese and Japanese text, plain letters,
// and text made only of the two characters that a calculation literal escapes.
#ifndef TGLOT_BENCH_TEXTS_H
#define TGLOT_BENCH_TEXTS_H

#include <cstddef>
#include <string>

namespace tglot_bench {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The number of UTF-16 code units of a text of `bytes` bytes in UTF-16.
constexpr std::size_t UnitsIn(std::size_t bytes) {
    return bytes / 2;
}

// French and German text whose UTF-8 bytes, `units` of them, are read in the single-byte
// encoding that ICU knows as `icuName`: one unit per byte.
std::u16string MisreadLatin(std::size_t units, const char* icuName);
// French and German text of `units` units: MisreadLatin's sample read as what it is, each letter
// as itself.
std::u16string Latin(std::size_t units);
// The same text of `units` units with no stretch that holds a letter beyond ASCII twice: each
// such stretch of the sample (between ASCII blanks and signs) ends in syllables of its own.
std::u16string LatinUnrepeated(std::size_t units);
// The bytes that ICU writes for the text in the encoding it knows as `icuName`, as upper-case
// hexadecimal pairs without separators.
std::u16string HexPairsIn(const std::u16string& text, const char* icuName);
// Traditional Chinese, every character in Big5.
std::u16string Chinese(std::size_t units);
// Japanese, every character in EUC-JP.
std::u16string Japanese(std::size_t units);
// Letters and blanks.
std::u16string Plain(std::size_t units);
// Quotation marks and backslashes, alternately.
std::u16string QuotesAndBackslashes(std::size_t units);

} // namespace tglot_bench

#endif // TGLOT_BENCH_TEXTS_H
