// TGlot_Repair, external function 9: undoes the layers of UTF-8 that were read in a wrong
// single-byte encoding, without being told which.
#ifndef TGLOT_FUNCTIONS_REPAIR_H
#define TGLOT_FUNCTIONS_REPAIR_H

#include "../shell/host/fmx.h"

// TGlot_Repair( text { ; encodings } ): the handler that the host calls. Answers 0 with the
// repaired text or an error result stored; 1 or 2 when the host layer failed.
fmx::errcode TGlot_Repair(fmx::int16 functionId, const fmx::ExprEnv& env,
                          const fmx::DataVect& parameters, fmx::Data& result);

#endif // TGLOT_FUNCTIONS_REPAIR_H
