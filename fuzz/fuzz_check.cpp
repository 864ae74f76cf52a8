// Reporting a failed property of a fuzz run, and showing runs on request.
#include "fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace tglot_fuzz {

void FailCheck(const char* property, const char* file, int line, const std::string& seen) {
    std::fprintf(stderr, "%s:%d: fuzz property failed: %s\n  %s\n", file, line, property,
                 seen.c_str());
    std::fflush(stderr);
    std::abort();
}

bool Verbose() {
    static const bool verbose = [] {
        const char* setting = std::getenv("TGLOT_FUZZ_VERBOSE");
        return setting != nullptr && *setting != '\0';
    }();
    return verbose;
}

void ShowRun(const std::string& seen) {
    std::fprintf(stderr, "run: %s\n", seen.c_str());
}

} // namespace tglot_fuzz
