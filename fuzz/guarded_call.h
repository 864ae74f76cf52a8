// One call into the loaded plug-ins as the plug-in targets make it: the drawn failure armed for
// the call alone, and the host's live state taken on either side, which the call must leave as
// it found it.
#ifndef TGLOT_FUZZ_GUARDED_CALL_H
#define TGLOT_FUZZ_GUARDED_CALL_H

#include "injected_failure.h"
#include "plugin_host.h"

#include "hostsim/fmwrapper/hostsim.h"

#include <functional>
#include <string>

namespace tglot_fuzz {

struct GuardedCall {
    hostsim::Outcome outcome;
    bool failed = false; // the injected failure took a call
    LiveState before;
    LiveState after;

    bool keptLiveState() const { return after == before; }
    // "; before …, after …", for the message of a target whose call changed the live state.
    std::string liveStateChange() const;
};

// Arms the failure (when it is armed), makes the call, disarms it.
GuardedCall CallUnderFailure(const InjectedFailure& failure,
                             const std::function<hostsim::Outcome()>& call);

} // namespace tglot_fuzz

#endif // TGLOT_FUZZ_GUARDED_CALL_H
