// Loading the plug-in folder for the plug-in targets, and the host's live state; see
// plugin_host.h.
#include "plugin_host.h"

#include "fuzz_check.h"

#include "hostsim/fmwrapper/hostsim.h"
#include "hostsim/loader/loader.h"

#ifndef _WIN32
#include "cf_controls.h"
#endif

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tglot_fuzz {
namespace {

// Transglot and the probe.
constexpr std::size_t kPluginsInFolder = 2;

std::filesystem::path PluginFolder() {
    const char* folder = std::getenv("TGLOT_PLUGIN_DIR");
    return folder != nullptr && *folder != '\0' ? std::filesystem::path(folder)
                                                : hostsim::defaultPluginFolder();
}

std::string Problems(const hostsim::PluginSet& set) {
    std::string problems;
    for (const hostsim::PluginProblem& problem : set.problems()) {
        problems += problem.path.u8string() + ": " + problem.problem + "; ";
    }
    return problems;
}

} // namespace

void LoadPluginFolder() {
    // Loaded for every input of the process; shut down and unloaded when the process ends.
    static const std::unique_ptr<hostsim::PluginSet> set = [] {
        std::unique_ptr<hostsim::PluginSet> loaded = hostsim::PluginSet::loadFolder(PluginFolder());
        TGLOT_FUZZ_REQUIRE(loaded->problems().empty(), Problems(*loaded));
        TGLOT_FUZZ_REQUIRE(loaded->plugins().size() == kPluginsInFolder,
                           "plug-ins loaded from " + PluginFolder().u8string() + ": " +
                               std::to_string(loaded->plugins().size()));
        return loaded;
    }();
}

bool LiveState::operator==(const LiveState& other) const {
    return hostObjects == other.hostObjects &&
           coreFoundationStrings == other.coreFoundationStrings &&
           escapedExceptions == other.escapedExceptions;
}

std::string LiveState::show() const {
    return std::to_string(hostObjects) + " host objects, " + std::to_string(coreFoundationStrings) +
           " Core Foundation strings, " + std::to_string(escapedExceptions) + " escaped exceptions";
}

LiveState CurrentLiveState() {
    LiveState state;
    state.hostObjects = hostsim::liveObjects().total();
#ifndef _WIN32
    state.coreFoundationStrings = hostsim::cf::liveCounts().strings;
#endif
    state.escapedExceptions = hostsim::escapedExceptions();
    return state;
}

} // namespace tglot_fuzz
