// Declaring the plug-in's external functions to the host's calculation engine and withdrawing
// them, from one table of functions.
#ifndef TGLOT_SHELL_REGISTRATION_H
#define TGLOT_SHELL_REGISTRATION_H

#include "host/fmx.h"

// The type flags with which every function is declared, passed to the host as they are.
constexpr fmx::uint32 kFunctionTypeFlags = 0xFF01;
// A greatest parameter count that sets no maximum.
constexpr fmx::int16 kNoGreatestCount = -1;

// The plug-in ID under which the functions are registered, owned by the shell: made before the
// first registration, kept from a successful one until shutdown releases it; null while none is
// kept (before the first initialise, after a failed one, after shutdown).
extern fmx::QuadChar* gPlugInID;

// Registers the table's functions in order, under the kept ID or a new one that it keeps on
// success. Returns true when all are registered; false when no ID could be made, the host refused
// one or the host layer failed part-way, after unregistering, newest first, what this attempt had
// registered (each withdrawal that fails is asked for once more). Never throws.
bool RegisterExternalFunctions();
// Unregisters the table's functions, newest first, whether or not they are registered, under the
// kept ID (a new one when none is kept), then releases the ID. A withdrawal that the host
// refuses or fails is asked for once more; the answers are not reported. Never throws.
void UnRegisterExternalFunctions();

// Registers one function under the plug-in ID, with its name and prototype from string
// functionId + 100. Returns the host's code, 0 when it accepted the function.
fmx::errcode RegisterExternalFunction(const fmx::QuadChar& pluginId, fmx::int16 functionId,
                                      fmx::int16 minArgs, fmx::int16 maxArgs, fmx::uint32 typeFlags,
                                      fmx::ExtPluginType handler);
fmx::errcode UnRegisterExternalFunction(const fmx::QuadChar& pluginId, fmx::int16 functionId);

#endif // TGLOT_SHELL_REGISTRATION_H
