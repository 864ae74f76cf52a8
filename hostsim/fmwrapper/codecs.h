// Conversions between host text (UTF-16) and the bytes of the host's 37 numbered encodings, each
// in the character set its name denotes. Number 0 stands for the host's default encoding, a
// setting. Reading: each ill-formed byte sequence becomes one U+FFFD. Writing: a character that
// the encoding cannot represent becomes "?", and only whole characters are written. The strict
// reader gives nothing when any sequence is ill-formed or unmapped; the Core Foundation stand-in
// decodes through it.
//
// Where each character set comes from (Linux build, codecs_icu.cpp):
//   ICU converters, by ICU's canonical name:
//     1 utf8 UTF-8                       19 windows-1250 ibm-5346_P100-1998
//     3 windows-1252 ibm-5348_P100-1997  20 iso-8859-2 ibm-912_P100-1995
//     4 x-mac-roman macos-0_2-10.2       21 x-mac-turkish macos-35-10.2
//     5 iso-8859-1 ISO-8859-1            22 windows-1254 ibm-5350_P100-1998
//     7 euc-jp euc-jp-2007               23 iso-8859-3 ibm-913_P100-2000
//     9 euc-kr ibm-970_P110_P110-2006_U2 24 iso-8859-9 ibm-920_P100-1995
//    12 big5 windows-950-2000            25 windows-1257 ibm-9449_P100-2002
//    14 gb2312 ibm-1383_P110-1999        26 iso-8859-4 ibm-914_P100-1995
//    15 x-mac-cyrillic macos-7_3-10.2    28 windows-1256 ibm-9448_X100-2005
//    16 windows-1251 ibm-5347_P100-1998  29 iso-8859-6 ibm-1089_P100-1995
//    17 iso-8859-5 ibm-915_P100-1995     30 x-mac-greek macos-6_2-10.4
//    18 x-mac-centraleurroman            31 windows-1253 ibm-5349_P100-1998
//       macos-29-10.2                    32 iso-8859-7 ibm-9005_X110-2007
//                                        34 windows-1255 ibm-9447_P100-2002
//                                        35 iso-8859-8 ibm-5012_P100-1999
//                                        36 iso-8859-15 ibm-923_P100-1998
//   Compiled-in tables generated once from Perl's Encode module and committed
//   (scripts/generate/gen-encoding-tables.pl, codec_table.h):
//     2 dos (Encode's cp437: ICU's only code page 437, ibm-437, is IBM's variant, which reads
//       0x1A, 0x1C and 0x7F as U+001C, U+007F and U+001A and 0xE6 as U+03BC),
//     6 x-mac-japanese (MacJapanese), 8 x-mac-korean (MacKorean), 10 johab (johab),
//     11 x-mac-chinesetrad (MacChineseTrad), 13 x-mac-chinesesimp (MacChineseSimp),
//     27 x-mac-arabic (MacArabic), 33 x-mac-hebrew (MacHebrew).
//     Bytes 0x00-0x7F that Encode leaves unmapped in these sets read as ASCII. Where several
//     byte sequences read the same, the one Encode writes is written: x-mac-arabic and
//     x-mac-hebrew write the blank, some punctuation and (x-mac-hebrew) the digits as their
//     right-to-left copies at 0xA0-0xFF, as Encode does; but "?" is written as 0x3F in every
//     set, as every character a set cannot write is, so that writing is stable after one round
//     trip.
//   gb2312 is EUC-CN and euc-kr is EUC-KR in every build: only bytes below 0x80 and pairs of
//   0xA1-0xFE are their sequences; euc-jp is EUC-JP, which adds 0x8E and 0x8F only as the first
//   bytes of its SS2 and SS3 sequences. ICU's tables also read 0x80-0x9F as the C1 controls, and
//   write them so; the host reads those bytes as U+FFFD and writes the C1 controls as "?". (The
//   Windows builds lay the same rules over the code pages that carry the sets: GBK's 936 and
//   Unified Hangul Code's 949, where Windows lacks 20936 and 51949, and 20932.) gb2312 also
//   holds to GB 2312's own characters in every build (codecs.cpp): it reads and writes no
//   private-use character and nothing in the rows 0xAA-0xAF and 0xF8-0xFE that GB 2312 leaves
//   empty, where ICU's table and code page 936 have some.
//
// Encoding numbers outside 0 to 36 are no encoding: isValidEncoding is false for them, and the
// host refuses them before converting. Given one anyway, encodingName gives "", decode and encode
// give an empty result, and decodeStrict gives nothing.
//
// Threads: the host is single-threaded. Converters are opened on first use and reused by every
// later call, and the default encoding is one process-wide setting; neither is guarded, so all
// calls must come from one thread at a time.
//
// Reading bytes that are all below 0x80 in an encoding that reads each of them as the same code
// unit widens them without asking the character set's converter; a text's ASCII beginning is
// read the same way, the rest by the converter. Short input (platform::kShortReadBytes) is read
// into units on the stack in one conversion and copied into its text once. Long input is
// converted in chunks (setConversionChunk), so a text's length is bounded only by memory and by
// the host's 32-bit sizes, not by what ICU or a Windows call converts at once.
//
// Failures: the only exception is std::bad_alloc, when memory runs out. An ICU installation
// that lacks one of the converters above is a broken build: the first use of that encoding
// stops the process with a message naming the converter.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_CODECS_H
#define TGLOT_HOSTSIM_FMWRAPPER_CODECS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hostsim::codecs {

constexpr int kEncodingCount = 37;
constexpr int kDefaultEncoding = 0;
constexpr int kWindows1252 = 3;

// The table name of an encoding number ("default", "utf8", ..., "iso-8859-15"); "" for a number
// outside 0 to 36.
const char* encodingName(int encoding);
bool isValidEncoding(int encoding);

// The encoding, 1 to 36, that number 0 stands for; windows-1252 unless set otherwise. Setting
// anything outside 1 to 36 is refused (false) and leaves the setting as it was.
bool setDefaultEncoding(int encoding);
int defaultEncoding();

// The encoding, 1 to 36, that a number converts in: itself, or the default for 0; -1 for a
// number that is no encoding.
int effectiveEncoding(int encoding);

// Reads bytes as text in an encoding.
std::u16string decode(int encoding, std::string_view bytes);

// Makes text the bytes read in an encoding, as decode reads them, reusing the text's room where
// it can; on failure the text is as it was.
void decodeInto(int encoding, std::string_view bytes, std::u16string& text);

// Writes text as bytes in an encoding: whole characters only, at most maxBytes bytes.
std::string encode(int encoding, std::u16string_view text, std::size_t maxBytes);

// Writes text as bytes in an encoding into out: whole characters only, at most `room` bytes;
// gives the number written. Nothing beyond them is touched.
std::size_t encodeInto(int encoding, std::u16string_view text, char* out, std::size_t room);

// Reads bytes as text, or gives nothing when any sequence is not valid in the encoding.
std::optional<std::u16string> decodeStrict(int encoding, std::string_view bytes);

// Test control: the most units or bytes converted in one ICU or system call (at least 4; the
// default keeps every call well within ICU's and Windows' limits). Gives the previous value.
// Lowering it lets a test cross chunk boundaries with short texts; results never depend on it.
std::size_t setConversionChunk(std::size_t units);

// Test control: whether ASCII bytes are widened without the converter (on by default), so that
// a test can hold the shortcut to the converter's own reading. Gives the previous setting.
bool setAsciiShortcut(bool on);

} // namespace hostsim::codecs

#endif // TGLOT_HOSTSIM_FMWRAPPER_CODECS_H
