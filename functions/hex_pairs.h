// The reading of bytes written as hexadecimal pairs, the form in which TGlot_Bytes gives a text's
// bytes and TGlot_FromBytes and TGlot_Detect take them, one rule for all.
#ifndef TGLOT_FUNCTIONS_HEX_PAIRS_H
#define TGLOT_FUNCTIONS_HEX_PAIRS_H

#include "../shell/host/fmx.h"

// The most bytes that a hexadecimal text of `units` code units can spell: one for each two units.
fmx::uint32 SBMostHexPairBytes(fmx::uint32 units);

// Reads the bytes that the `size` units of the hexadecimal text spell into bytes, which holds
// SBMostHexPairBytes(size) of them, and sets `length` to their count. Digits may be in either
// case; blanks, tabs, carriage returns and line feeds may stand between pairs, before the first
// and after the last. False at a character that is none of these, at one of these between the
// two digits of a pair, at an odd number of digits, and at the pair 00 (a zero byte ends a text's
// bytes everywhere in this plug-in); `length` then counts the bytes read before.
bool SBReadHexPairs(const fmx::Text& hex, fmx::uint32 size, char* bytes, fmx::uint32& length);

#endif // TGLOT_FUNCTIONS_HEX_PAIRS_H
