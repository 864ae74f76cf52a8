// How a fuzz target reports a property that failed: it names the property, the place and what
// was seen on standard error, then aborts, so that libFuzzer keeps the input as a crash and a
// replay of the corpus fails on it.
#ifndef TGLOT_FUZZ_FUZZ_CHECK_H
#define TGLOT_FUZZ_FUZZ_CHECK_H

#include <string>

namespace tglot_fuzz {

[[noreturn]] void FailCheck(const char* property, const char* file, int line,
                            const std::string& seen);

// Whether each run is to be shown on standard error: the environment variable
// TGLOT_FUZZ_VERBOSE is set and not empty (for looking into what an input does).
bool Verbose();
void ShowRun(const std::string& seen);

} // namespace tglot_fuzz

// Checks a property of the run; `seen` (a std::string) is evaluated only when it fails.
#define TGLOT_FUZZ_REQUIRE(property, seen)                                                         \
    do {                                                                                           \
        if (!(property)) {                                                                         \
            ::tglot_fuzz::FailCheck(#property, __FILE__, __LINE__, (seen));                        \
        }                                                                                          \
    } while (false)

// Shows what the run saw when Verbose(); `seen` is evaluated only then.
#define TGLOT_FUZZ_TRACE(seen)                                                                     \
    do {                                                                                           \
        if (::tglot_fuzz::Verbose()) {                                                             \
            ::tglot_fuzz::ShowRun(seen);                                                           \
        }                                                                                          \
    } while (false)

#endif // TGLOT_FUZZ_FUZZ_CHECK_H
