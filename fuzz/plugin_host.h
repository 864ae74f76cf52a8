// The host that the plug-in targets run in: the build's plug-in folder (Transglot and the
// probe) loaded once per process through the stand-in's loader, as a host loads it, and the
// host's live state that every call must leave as it found it.
#ifndef TGLOT_FUZZ_PLUGIN_HOST_H
#define TGLOT_FUZZ_PLUGIN_HOST_H

#include <string>

namespace tglot_fuzz {

// Loads the plug-in folder (TGLOT_PLUGIN_DIR, or the build's) the first time; aborts with the
// loader's report when it cannot, or when a plug-in is missing or refused to initialise. The
// plug-ins stay loaded until the process ends, and are shut down then.
void LoadPluginFolder();

// What a call must give back: the live host objects and Core Foundation strings (none in the
// Windows builds), and no exception escaped to the host.
struct LiveState {
    long hostObjects = 0;
    long coreFoundationStrings = 0;
    unsigned long long escapedExceptions = 0;
    bool operator==(const LiveState& other) const;
    std::string show() const;
};
LiveState CurrentLiveState();

} // namespace tglot_fuzz

#endif // TGLOT_FUZZ_PLUGIN_HOST_H
