// External function 1, TGlot_Version: the plug-in's version, its name with the version, or
// the platform's name.
#ifndef TGLOT_FUNCTIONS_VERSION_H
#define TGLOT_FUNCTIONS_VERSION_H

#include "../shell/host/fmx.h"

fmx::errcode TGlot_Version(fmx::int16 functionId, const fmx::ExprEnv& environment,
                           const fmx::DataVect& parameters, fmx::Data& result);

#endif // TGLOT_FUNCTIONS_VERSION_H
