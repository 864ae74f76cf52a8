// The five C1 controls U+0081, U+008D, U+008F, U+0090 and U+009D: what a program that reads
// windows-1252 makes of the bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which that set leaves
// undefined, and how such a control is given back its own byte where the host writes it as "?".
#ifndef TGLOT_FUNCTIONS_UNDEFINED_CONTROLS_H
#define TGLOT_FUNCTIONS_UNDEFINED_CONTROLS_H

#include "../shell/host/fmx.h"

// Whether unit is one of U+0081, U+008D, U+008F, U+0090 and U+009D; the byte of each is its own
// value.
bool SBIsUndefinedControl(fmx::unichar16 unit);

// The host wrote the `length` bytes for the text in windows-1252 and read them back as `back`.
// Where the text holds one of the five controls and both the read-back and the byte are "?", the
// byte becomes the control's own. True when every other unit came back exactly; false at the
// first that did not, with the bytes before it already changed, and false when the text, the
// read-back and the bytes are not of one length, as every character that windows-1252 writes is
// one unit and one byte. A "?" of the text itself stays "?".
bool SBRestoreUndefinedControls(const fmx::Text& text, const fmx::Text& back, char* bytes,
                                fmx::uint32 length);

#endif // TGLOT_FUNCTIONS_UNDEFINED_CONTROLS_H
