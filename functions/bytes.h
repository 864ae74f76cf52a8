// TGlot_Bytes, external function 5: the bytes that the host writes for a text in an encoding,
// as hexadecimal pairs.
#ifndef TGLOT_FUNCTIONS_BYTES_H
#define TGLOT_FUNCTIONS_BYTES_H

#include "../shell/host/fmx.h"

// TGlot_Bytes( text ; encoding ): the handler that the host calls. Answers 0 with the pairs or an
// error result stored; 1 or 2 when the host layer failed.
fmx::errcode TGlot_Bytes(fmx::int16 functionId, const fmx::ExprEnv& env,
                         const fmx::DataVect& parameters, fmx::Data& result);

#endif // TGLOT_FUNCTIONS_BYTES_H
