// TGlot_Check, external function 7: whether an encoding can write a text, and where it cannot.
#ifndef TGLOT_FUNCTIONS_CHECK_H
#define TGLOT_FUNCTIONS_CHECK_H

#include "../shell/host/fmx.h"

// TGlot_Check( text ; encoding ): the handler that the host calls. Answers 0 with the position or
// an error result stored; 1 or 2 when the host layer failed.
fmx::errcode TGlot_Check(fmx::int16 functionId, const fmx::ExprEnv& env,
                         const fmx::DataVect& parameters, fmx::Data& result);

#endif // TGLOT_FUNCTIONS_CHECK_H
