// The name of the platform that the Mac OS X build reports for the version format "platform".
#include "../../shell/platform.h"

const char gPlatformName[] = "Mac OS X";
