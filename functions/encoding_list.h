// TGlot_Encodings, external function 8: the list of the encoding names that the functions accept.
#ifndef TGLOT_FUNCTIONS_ENCODING_LIST_H
#define TGLOT_FUNCTIONS_ENCODING_LIST_H

#include "../shell/host/fmx.h"

// TGlot_Encodings( { kind } ): the handler that the host calls. Answers 0 with the list or an
// error result stored; 1 or 2 when the host layer failed.
fmx::errcode TGlot_Encodings(fmx::int16 functionId, const fmx::ExprEnv& env,
                             const fmx::DataVect& parameters, fmx::Data& result);

#endif // TGLOT_FUNCTIONS_ENCODING_LIST_H
