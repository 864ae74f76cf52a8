// The guarded call of the plug-in targets: live state, arming, the call, disarming, live state.
#include "guarded_call.h"

namespace tglot_fuzz {

std::string GuardedCall::liveStateChange() const {
    return "; before " + before.show() + ", after " + after.show();
}

GuardedCall CallUnderFailure(const InjectedFailure& failure,
                             const std::function<hostsim::Outcome()>& call) {
    GuardedCall run;
    run.before = CurrentLiveState();
    Arm(failure);
    run.outcome = call();
    run.failed = Disarm();
    run.after = CurrentLiveState();
    return run;
}

} // namespace tglot_fuzz
