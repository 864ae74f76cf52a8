// TGlot_Transcode, external function 3: re-reads a text in another encoding.
#ifndef TGLOT_FUNCTIONS_TRANSCODE_H
#define TGLOT_FUNCTIONS_TRANSCODE_H

#include "../shell/host/fmx.h"

// TGlot_Transcode( text ; newEncoding { ; intermediateEncoding } ): the handler that the host
// calls. Answers 0 with a text or an error result stored; 1 or 2 when the host layer failed.
fmx::errcode TGlot_Transcode(fmx::int16 functionId, const fmx::ExprEnv& env,
                             const fmx::DataVect& parameters, fmx::Data& result);

#endif // TGLOT_FUNCTIONS_TRANSCODE_H
