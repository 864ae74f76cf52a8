// Loading plug-ins and speaking the entry-point protocol to them, as the host does: a plug-in
// file or bundle is mapped, its entry point found by name, and each message is sent in a host
// call block that the loader owns and keeps readable until the next message. A plug-in folder
// is loaded as a set, each plug-in asked for its options and name, initialised, and shut down
// and unloaded again when the set goes.
#ifndef TGLOT_HOSTSIM_LOADER_LOADER_H
#define TGLOT_HOSTSIM_LOADER_LOADER_H

#include "../../shell/host/fmx_host.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace hostsim {

// A load that failed; the message names the path and what was wrong with it.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One loaded plug-in: a `.fmplugin` bundle on Linux (its module reference is a bundle reference
// made for the bundle's folder), a `.fmx` / `.fmx64` DLL on Windows (the module handle).
class Plugin {
public:
    static std::unique_ptr<Plugin> load(const std::filesystem::path& path);
    ~Plugin(); // unloads; sends nothing
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    const std::filesystem::path& path() const;
    void* moduleRef() const;
    FMX_ExternCallProc entry() const;

    // A call block for this plug-in: zeroed, with the module reference, the host version of
    // the host's settings and the message code filled in.
    FMX_ExternCallStruct makeBlock(uint8_t messageCode) const;
    // Sends a block that the caller owns (tests build their own).
    void send(FMX_ExternCallStruct& block);

    // The protocol messages, each in the loader's own block.
    int32_t initialise(int16_t hostVersion);
    void shutdown();
    void preferences();
    std::u16string getString(uint8_t kind, uint32_t capacity = 1024);

private:
    struct Impl;
    explicit Plugin(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// What the host knows of one plug-in after loading it.
struct PluginInfo {
    std::filesystem::path path;
    std::u16string name;
    std::u16string description;
    std::u16string options;
    int32_t initResult = 0;
};

// The plug-ins of a folder, loaded and initialised in name order and shut down in reverse order
// when the set is destroyed. A file that is not a plug-in, or a plug-in that refuses to
// initialise, is skipped and reported in problems().
class PluginSet {
public:
    static std::unique_ptr<PluginSet> loadFolder(const std::filesystem::path& folder);
    ~PluginSet();
    PluginSet(const PluginSet&) = delete;
    PluginSet& operator=(const PluginSet&) = delete;

    const std::vector<PluginInfo>& plugins() const;
    const std::vector<std::string>& problems() const;

private:
    PluginSet() = default;
    std::vector<std::unique_ptr<Plugin>> loaded_;
    std::vector<PluginInfo> info_;
    std::vector<std::string> problems_;
};

// The build's plug-in folder, where fmxhost looks by default.
std::filesystem::path defaultPluginFolder();

} // namespace hostsim

#endif // TGLOT_HOSTSIM_LOADER_LOADER_H
