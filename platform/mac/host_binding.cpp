// The Mac OS X build takes the host's FM_ functions from the host's own plug-in library (its
// FMWrapper framework, or by name from the process that loads the cross-built bundle), through
// the system's loader, so there is nothing left to find when the host initialises the plug-in.
#include "../../shell/platform.h"

bool BindHostFunctions() {
    return true;
}
