// TGlot_FromBytes, external function 6: the text that the host reads from bytes, given as
// hexadecimal pairs, in an encoding.
#ifndef TGLOT_FUNCTIONS_FROM_BYTES_H
#define TGLOT_FUNCTIONS_FROM_BYTES_H

#include "../shell/host/fmx.h"

// TGlot_FromBytes( hex ; encoding ): the handler that the host calls. Answers 0 with the text or
// an error result stored; 1 or 2 when the host layer failed.
fmx::errcode TGlot_FromBytes(fmx::int16 functionId, const fmx::ExprEnv& env,
                             const fmx::DataVect& parameters, fmx::Data& result);

#endif // TGLOT_FUNCTIONS_FROM_BYTES_H
