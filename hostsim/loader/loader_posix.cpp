// Loading a plug-in on Linux, in either of its two forms. A `.fmplugin` bundle is a folder
// <name>.fmplugin whose module is Contents/MacOS/<name>, mapped with dlopen; its module
// reference is a Core Foundation bundle reference made for the folder, created at load and
// released at unload. A server plug-in is a file <name>.fmx, mapped with dlopen itself; its
// module reference is the handle dlopen gave, as a Windows host hands over the module handle:
// the one thing a Linux host has that names the loaded module (such a plug-in carries its
// strings inside it and needs nothing else to find them).
#include "module.h"

#include <CoreFoundation/CoreFoundation.h>
#include <dlfcn.h>

#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

namespace hostsim {

namespace {

constexpr const char* kBundleExtension = ".fmplugin";
constexpr const char* kServerPluginExtension = ".fmx";
constexpr const char* kEntryPointName = "FMExternCallProc";

// The sanitizer build keeps unloaded plug-ins mapped, so that leak reports can name their code.
#ifdef TGLOT_KEEP_PLUGINS_MAPPED
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
#else
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL;
#endif

struct ModuleCloser {
    void operator()(void* module) const { dlclose(module); }
};
using ModuleHandle = std::unique_ptr<void, ModuleCloser>;

struct BundleReleaser {
    void operator()(const void* bundle) const { CFRelease(bundle); }
};
using BundleHandle = std::unique_ptr<std::remove_pointer_t<CFBundleRef>, BundleReleaser>;

// "a/b.fmplugin/" and "a/b.fmplugin" name the same bundle.
std::filesystem::path withoutTrailingSeparator(const std::filesystem::path& path) {
    return path.has_filename() ? path : path.parent_path();
}

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& problem) {
    throw LoadError(path, problem);
}

std::filesystem::path moduleOfBundle(const std::filesystem::path& bundle) {
    std::error_code error;
    if (!std::filesystem::exists(bundle, error)) {
        fail(bundle, "no such file or folder");
    }
    if (!std::filesystem::is_directory(bundle, error) || bundle.extension() != kBundleExtension) {
        fail(bundle, "not a plug-in bundle (" + pluginForm() + ")");
    }
    const auto relative = std::filesystem::path("Contents") / "MacOS" / bundle.stem();
    if (!std::filesystem::is_regular_file(bundle / relative, error)) {
        fail(bundle, "not a plug-in bundle: " + relative.string() + " is missing");
    }
    return bundle / relative;
}

bool isServerPluginPath(const std::filesystem::path& path) {
    return path.extension() == kServerPluginExtension;
}

void checkServerPlugin(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        fail(file, "no such file or folder");
    }
    if (!std::filesystem::is_regular_file(file, error)) {
        fail(file, "not a plug-in file (" + pluginForm() + ")");
    }
}

ModuleHandle openModule(const std::filesystem::path& bundle, const std::filesystem::path& file) {
    dlerror();
    ModuleHandle module(dlopen(file.c_str(), kOpenFlags));
    if (!module) {
        const char* why = dlerror();
        fail(bundle, std::string("not a loadable module: ") + (why ? why : "dlopen failed"));
    }
    return module;
}

FMX_ExternCallProc findEntryPoint(const std::filesystem::path& bundle, void* module) {
    dlerror();
    void* symbol = dlsym(module, kEntryPointName);
    if (symbol == nullptr) {
        fail(bundle, std::string("no entry point ") + kEntryPointName);
    }
    return reinterpret_cast<FMX_ExternCallProc>(symbol);
}

BundleHandle makeBundleReference(const std::filesystem::path& bundle) {
    const std::string folder = bundle.string();
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(folder.data()), static_cast<CFIndex>(folder.size()),
        true);
    if (url == nullptr) {
        fail(bundle, "cannot make a bundle reference");
    }
    BundleHandle reference(CFBundleCreate(nullptr, url));
    CFRelease(url);
    if (!reference) {
        fail(bundle, "cannot make a bundle reference");
    }
    return reference;
}

} // namespace

std::string pluginForm() {
    return std::string("a folder named <name>") + kBundleExtension + " or a file named <name>" +
           kServerPluginExtension;
}

bool isPluginPath(const std::filesystem::path& path) {
    const auto extension = withoutTrailingSeparator(path).extension();
    return extension == kBundleExtension || extension == kServerPluginExtension;
}

OtherWordSizePlugins otherWordSizePlugins(const std::filesystem::path& /*folder*/) {
    return {};
}

namespace detail {

struct PluginModule::Handles {
    ModuleHandle module;
    FMX_ExternCallProc entry = nullptr;
    BundleHandle bundle;
};

PluginModule::PluginModule(const std::filesystem::path& path)
    : handles_(std::make_unique<Handles>()) {
    if (isServerPluginPath(path)) {
        checkServerPlugin(path);
        handles_->module = openModule(path, path);
        handles_->entry = findEntryPoint(path, handles_->module.get());
        return;
    }
    const auto bundle = withoutTrailingSeparator(path);
    const auto file = moduleOfBundle(bundle);
    handles_->module = openModule(bundle, file);
    handles_->entry = findEntryPoint(bundle, handles_->module.get());
    handles_->bundle = makeBundleReference(bundle);
}

PluginModule::~PluginModule() = default;

FMX_ExternCallProc PluginModule::entry() const {
    return handles_->entry;
}

std::filesystem::path programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

void* PluginModule::moduleRef() const {
    if (handles_->bundle) {
        return handles_->bundle.get();
    }
    return handles_->module.get();
}

} // namespace detail

} // namespace hostsim
