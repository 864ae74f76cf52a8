// TGlot_External, external function 4: calls another plug-in's function through the host's
// External function, carrying the parameter and a text result across as bytes of an encoding.
#ifndef TGLOT_FUNCTIONS_EXTERNAL_H
#define TGLOT_FUNCTIONS_EXTERNAL_H

#include "../shell/host/fmx.h"

// TGlot_External( functionName ; functionParameter ; theEncoding ): the handler that the host
// calls. Answers 0 with the outcome or an error result stored; 1 or 2 when the host layer failed.
fmx::errcode TGlot_External(fmx::int16 functionId, const fmx::ExprEnv& env,
                            const fmx::DataVect& parameters, fmx::Data& result);

#endif // TGLOT_FUNCTIONS_EXTERNAL_H
