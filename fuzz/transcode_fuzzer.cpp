// Fuzz target of TGlot_Transcode, called through the host's registry as a calculation calls it:
// 0 to 6 parameters of any kind (texts of any code units or of bytes read in a chosen encoding,
// encoding names in any case with blanks or junk, numbers, each with a locale), under a chosen
// default encoding, now and then with one of the host's calls failing. Each answer must be the
// reference model's, or, when the injected failure took a call, the failed calculation; the
// host's live objects must be back where they were and no exception may reach the host.
//
// Input: the injected failure (injected_failure.h), the default encoding (mod 37; 0 keeps
// windows-1252), the parameter count (mod 7), then each parameter as host_values.h draws it.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "guarded_call.h"
#include "host_values.h"
#include "injected_failure.h"
#include "plugin_host.h"
#include "reference.h"
#include "show.h"

#include "hostsim/fmwrapper/hostsim.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tglot_fuzz::FuzzInput;

constexpr std::size_t kMostParameters = 6;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tglot_fuzz::LoadPluginFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    hostsim::resetControls();
    const tglot_fuzz::InjectedFailure failure = tglot_fuzz::DrawFailure(input);
    tglot_fuzz::DrawDefaultEncoding(input);
    std::vector<hostsim::Value> parameters(input.below(kMostParameters + 1));
    for (hostsim::Value& parameter : parameters) {
        parameter = tglot_fuzz::DrawValue(input);
    }
    const hostsim::Value expected = tglot_fuzz::ReferenceTranscode(parameters);

    const tglot_fuzz::GuardedCall run = tglot_fuzz::CallUnderFailure(
        failure, [&] { return hostsim::callFunction(u"TGlot_Transcode", parameters); });
    const hostsim::Outcome& outcome = run.outcome;
    const bool failed = run.failed;
    hostsim::resetControls();

    const auto seen = [&] {
        return tglot_fuzz::Show(parameters) + " gave " + tglot_fuzz::Show(outcome) + ", expected " +
               tglot_fuzz::Show(expected) + (failed ? " with " + failure.show() + " failing" : "");
    };
    TGLOT_FUZZ_TRACE(seen());
    TGLOT_FUZZ_REQUIRE(run.keptLiveState(), seen() + run.liveStateChange());
    if (failed) {
        TGLOT_FUZZ_REQUIRE(outcome.code == failure.code ||
                               (outcome.code == 0 && outcome.value == expected),
                           seen());
    } else {
        TGLOT_FUZZ_REQUIRE(outcome.code == 0 && outcome.value == expected, seen());
    }
    return 0;
}
