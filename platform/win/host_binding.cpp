// The Windows builds import the host's FM_ functions from FMWrapper.dll by name: the system's
// loader binds them, or refuses the DLL, before the entry point is first called, so there is
// nothing left to find when the host initialises the plug-in.
#include "../../shell/platform.h"

bool BindHostFunctions() {
    return true;
}
