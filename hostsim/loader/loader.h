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
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace hostsim {

// A load that failed; the message names the path and what was wrong with it.
class LoadError : public std::runtime_error {
public:
    LoadError(const std::filesystem::path& path, const std::string& problem)
        : std::runtime_error(path.u8string() + ": " + problem), path_(path), problem_(problem) {}
    const std::filesystem::path& path() const noexcept { return path_; }
    const std::string& problem() const noexcept { return problem_; }

private:
    std::filesystem::path path_;
    std::string problem_;
};

// The unit that a string buffer holds before a plug-in writes into it, so that tests can see
// exactly which units the plug-in wrote.
constexpr char16_t kUnwrittenUnit = u'\uFFFF';

// Units behind the stated capacity of a string buffer, also pre-filled. A plug-in may write only
// within the capacity it was given; one that writes past it lands here, spoils nothing of the
// host's, and is caught: getString gives it no string.
constexpr std::size_t kStringBufferGuardUnits = 64;

// One loaded plug-in: on Linux a `.fmplugin` bundle (its module reference is a bundle reference
// made for the bundle's folder) or a `.fmx` server plug-in (the handle that dlopen gave), a
// `.fmx` / `.fmx64` DLL on Windows (the module handle).
//
// Every message goes through send(), which keeps a C++ exception that escapes the entry point
// on the host's side: it is counted with noteEscapedException() and the message has failed.
class Plugin {
public:
    // Throws LoadError naming the path when it is missing, not a plug-in, not a loadable module,
    // or has no entry point.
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
    // Sends a block that the caller owns (tests build their own). False when an exception
    // escaped the entry point.
    bool send(FMX_ExternCallStruct& block);

    // The protocol messages, each in the loader's own block, which stays readable until the
    // next message. initialise gives the result as the whole field reads, signed, or nothing
    // when the message failed.
    std::optional<int64_t> initialise(int16_t hostVersion);
    bool shutdown();
    bool preferences();
    // The units up to the first zero within the capacity; nothing when the message failed, the
    // plug-in left no zero-terminated string within the capacity, or it wrote past the capacity.
    std::optional<std::u16string> getString(uint8_t kind, uint32_t capacity = 1024);

    // The loader's own block and string buffer as the last message left them (capacity plus
    // kStringBufferGuardUnits units).
    const FMX_ExternCallStruct& lastBlock() const;
    const std::u16string& stringBuffer() const;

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
    std::string pluginId; // the options string's first four characters, when they are ASCII
    int64_t initResult = 0;
};

// Something about one plug-in that the host could not use, or that the plug-in left wrong.
struct PluginProblem {
    std::filesystem::path path;
    std::u16string name; // empty when it was never asked for, or the plug-in gave none
    std::string problem; // what was wrong, and what the host did about it
};

// The plug-ins of a folder, loaded and initialised in name order and shut down in reverse order
// when the set is closed or destroyed. A file that is not a plug-in, or a plug-in that refuses
// to initialise, is skipped and reported in problems(). The host loads one plug-in for each
// plug-in ID, the first it finds: a later one with the same ID is skipped and reported too.
//
// A plug-in must leave no function registered once it has refused to initialise, failed, or
// been shut down: the host would otherwise call into a module it has unloaded. The set takes
// such leftovers out of the registry itself and reports them.
class PluginSet {
public:
    // Throws LoadError when the folder is missing or not a folder (saying what it is instead).
    static std::unique_ptr<PluginSet> loadFolder(const std::filesystem::path& folder);
    // A set of this one plug-in; throws LoadError when it cannot be loaded.
    static std::unique_ptr<PluginSet> loadPlugin(const std::filesystem::path& plugin);
    ~PluginSet();
    PluginSet(const PluginSet&) = delete;
    PluginSet& operator=(const PluginSet&) = delete;

    const std::vector<PluginInfo>& plugins() const;
    const std::vector<PluginProblem>& problems() const;

    // Shuts every plug-in down and unloads it, in reverse order; gives the problems that this
    // met (an exception, functions left registered). Later calls do nothing.
    std::vector<PluginProblem> close();

private:
    struct Member;
    PluginSet();
    void add(std::unique_ptr<Plugin> plugin);
    const PluginInfo* loadedWithId(const std::string& pluginId) const;
    std::vector<Member> members_;
    std::vector<PluginInfo> info_;
    std::vector<PluginProblem> problems_;
};

// Whether a path names a plug-in of this platform by its form (a `.fmplugin` folder or a `.fmx`
// file on Linux, a `.fmx` / `.fmx64` file on Windows); it may still fail to load.
bool isPluginPath(const std::filesystem::path& path);

// What a file is, for messages: "a plug-in file (a 64-bit DLL)", "a 32-bit DLL", "a file"; on
// Windows with "; this host is 32-bit" when the DLL's word size is not the host's.
std::string describeFile(const std::filesystem::path& file);

// What a plug-in of this platform looks like, for messages: "a folder named <name>.fmplugin or a
// file named <name>.fmx" on Linux, "a file named <name>.fmx" (".fmx64" in a 64-bit host) on
// Windows.
std::string pluginForm();

// The files of a folder that are, by their names, plug-ins of a host of the other word size (a
// 64-bit host's folder holding `.fmx` files, a 32-bit host's holding `.fmx64`), in name order,
// and that word size; none on Linux, where one host loads every form of plug-in it has.
struct OtherWordSizePlugins {
    int wordSize = 0;
    std::vector<std::filesystem::path> files;
};
OtherWordSizePlugins otherWordSizePlugins(const std::filesystem::path& folder);

// Where fmxhost looks by default: the folder `plugins` beside the program's own folder, which is
// the build's plug-in folder for the programs of a build (bin/ and plugins/ side by side) and
// <prefix>/plugins for an installed fmxhost. The environment variable TGLOT_PLUGIN_DIR, when set
// and not empty, takes its place.
std::filesystem::path defaultPluginFolder();

} // namespace hostsim

#endif // TGLOT_HOSTSIM_LOADER_LOADER_H
