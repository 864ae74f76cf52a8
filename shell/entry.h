// The plug-in's entry point and its lifecycle: the state that lives from one entry call to the
// next, and the handlers of the initialise, shutdown and preferences messages.
#ifndef TGLOT_SHELL_ENTRY_H
#define TGLOT_SHELL_ENTRY_H

#include "host/fmx.h"

// The host call block of the most recent entry call; the get-string message reads its request
// through it. Set on every entry call with a block, never cleared.
extern FMX_ExternCallStruct* gFMX_ExternCallPtr;
// The module reference of the most recent entry call with a block, copied from it: the string
// loaders find the plug-in's module through this copy, also while a registered function runs
// between entry calls, so that they never depend on the host keeping its last block readable.
// Null before the first entry call.
extern void* gModuleRef;
// Set when an initialise has registered every function, cleared when shutdown starts. Nothing
// tests it; it records where the lifecycle stands.
extern bool gPlugInInitialized;
// Set while a preferences message is being handled, so that a nested one returns at once.
extern bool gPrefsOpen;

extern "C" FMX_PLUGIN_EXPORT void FMExternCallProc(FMX_ExternCallStruct* pb);

fmx::int32 Do_PluginInit(fmx::int16 hostVersion);
void Do_PluginShutdown();
void Do_PluginPrefs();

#endif // TGLOT_SHELL_ENTRY_H
