// The error results of the encoding functions: the negative numbers that every function but
// TGlot_Version stores in its result value, through SBULong2Data, in place of its result. The
// function still answers 0 to the host, so the calculation goes on and sees the number. Codes
// that make the host fail the calculation instead are the shell's (shell/errors.h).
#ifndef TGLOT_FUNCTIONS_ERRORS_H
#define TGLOT_FUNCTIONS_ERRORS_H

#include "../shell/host/fmx.h"

enum SBErrorResult : fmx::int16 {
    // The call succeeded; nothing is stored in place of the text.
    kSBNoError = 0,
    // The call has the wrong number of parameters; or the bytes to be read are not valid in the
    // encoding (those of the text in the intermediate encoding, or those that hexadecimal pairs
    // spell); or a text is not what its parameter must be (hexadecimal pairs, a kind of list).
    kSBErrParameter = -50,
    // No byte buffer for a text could be had: the allocation failed, or the text is too long for
    // a buffer of four bytes per code unit to be sized at all.
    kSBErrNoBuffer = -108,
    // An encoding name is not in gEncTable; SBFindEnc's answer, stored unchanged.
    kSBErrEncodingNotFound = -32764
};

#endif // TGLOT_FUNCTIONS_ERRORS_H
