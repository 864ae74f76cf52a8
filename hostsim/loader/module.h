// The platform's part of loading a plug-in: mapping its module, finding the entry point by name
// and making the module reference that every call block carries; and where the running program
// lies, beside which its default plug-in folder is. One implementation per
// platform (loader_posix.cpp for `.fmplugin` bundles, loader_win.cpp for DLLs); the protocol in
// loader.cpp is shared.
#ifndef TGLOT_HOSTSIM_LOADER_MODULE_H
#define TGLOT_HOSTSIM_LOADER_MODULE_H

#include "loader.h"

#include <filesystem>
#include <memory>

namespace hostsim::detail {

// A mapped plug-in module and its module reference, both released when it goes.
class PluginModule {
public:
    // Throws LoadError naming the path and the problem.
    explicit PluginModule(const std::filesystem::path& path);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    FMX_ExternCallProc entry() const;
    void* moduleRef() const;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

// The folder of the running program's own file.
std::filesystem::path programFolder();

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_LOADER_MODULE_H
