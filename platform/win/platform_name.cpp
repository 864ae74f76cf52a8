// The name of the platform that the Windows builds report for the version format "platform".
#include "../../shell/platform.h"

const char gPlatformName[] = "Windows";
