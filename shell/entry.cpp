// The entry point that the host calls by name, the dispatch of its messages, and the shell's
// process-wide state. No exception leaves FMExternCallProc: whatever the host layer raises is
// caught here, after the owning holders have released their objects. A call without a block
// changes nothing.
#include "entry.h"

#include "errors.h"
#include "platform.h"
#include "registration.h"
#include "strings.h"

FMX_ExternCallStruct* gFMX_ExternCallPtr = nullptr;
void* gModuleRef = nullptr;
bool gPlugInInitialized = false;
bool gPrefsOpen = false;

namespace {

bool HostVersionAccepted(fmx::int16 hostVersion) {
    return hostVersion >= kHostVersionLeast && hostVersion <= kHostVersionGreatest;
}

// The initialise result fills the whole field, sign-extended where the field is pointer-wide.
void WriteInitResult(FMX_ExternCallStruct* pb, fmx::int32 result) {
    pb->resultOrBuffer = static_cast<intptr_t>(result);
}

void Dispatch(FMX_ExternCallStruct* pb) {
    switch (pb->messageCode) {
    case FMX_MessageInit:
        WriteInitResult(pb, Do_PluginInit(pb->hostVersion));
        break;
    case FMX_MessageShutdown:
        Do_PluginShutdown();
        break;
    case FMX_MessagePreferences:
        Do_PluginPrefs();
        break;
    case FMX_MessageGetString:
        Do_PluginGetString();
        break;
    default:
        break;
    }
}

// The plug-in has no settings of its own, so there is nothing to show.
void RunPreferences() {}

} // namespace

extern "C" FMX_PLUGIN_EXPORT void FMExternCallProc(FMX_ExternCallStruct* pb) {
    if (pb == nullptr) {
        return; // no block: nothing to read and nowhere to answer
    }
    gFMX_ExternCallPtr = pb;
    gModuleRef = pb->moduleRef;
    try {
        Dispatch(pb);
    } catch (...) {
        // The last guard: registration already undoes its own failures, but an initialise that
        // did not finish still owes the host its answer. Other messages write nothing.
        if (pb->messageCode == FMX_MessageInit) {
            WriteInitResult(pb, kInitRegistrationFailed);
        }
    }
}

fmx::int32 Do_PluginInit(fmx::int16 hostVersion) {
    if (!HostVersionAccepted(hostVersion)) {
        return kInitBadHostVersion;
    }
    if (!BindHostFunctions()) {
        return kInitHostFunctionsMissing;
    }
    if (!RegisterExternalFunctions()) {
        return kInitRegistrationFailed;
    }
    gPlugInInitialized = true;
    return kInitDone;
}

void Do_PluginShutdown() {
    gPlugInInitialized = false;
    UnRegisterExternalFunctions();
}

void Do_PluginPrefs() {
    if (gPrefsOpen) {
        return;
    }
    gPrefsOpen = true;
    RunPreferences();
    gPrefsOpen = false;
}
