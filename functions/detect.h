// TGlot_Detect, external function 10: the encoding in which bytes, given as hexadecimal pairs,
// read as the most plausible text.
#ifndef TGLOT_FUNCTIONS_DETECT_H
#define TGLOT_FUNCTIONS_DETECT_H

#include "../shell/host/fmx.h"

// TGlot_Detect( hex { ; encodings { ; form } } ): the handler that the host calls. Answers 0 with
// the name, the ranked names or an error result stored; 1 or 2 when the host layer failed.
fmx::errcode TGlot_Detect(fmx::int16 functionId, const fmx::ExprEnv& env,
                          const fmx::DataVect& parameters, fmx::Data& result);

#endif // TGLOT_FUNCTIONS_DETECT_H
