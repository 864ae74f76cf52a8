// The plug-in's entry point and its lifecycle: the state that lives from one entry call to the
// next, and the handlers of the initialise, shutdown and preferences messages.
#ifndef TGLOT_SHELL_ENTRY_H
#define TGLOT_SHELL_ENTRY_H

#include "host/fmx.h"

// The host call block of the most recent entry call. The host keeps it readable between calls;
// the string loaders find the plug-in's module through it, also while a registered function
// runs. Set on every entry call, never cleared.
extern FMX_ExternCallStruct* gFMX_ExternCallPtr;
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
