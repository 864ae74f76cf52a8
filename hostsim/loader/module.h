// The platform's part of loading a plug-in: mapping its module, finding the entry point by name
// and making the module reference that every call block carries. One implementation per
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

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_LOADER_MODULE_H
