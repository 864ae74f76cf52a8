// Loading a plug-in DLL on Windows: a 32-bit host loads `.fmx` files and a 64-bit host `.fmx64`
// files, each with LoadLibraryW; the module handle is the module reference that every call block
// carries, and the plug-in reads its string table through it. The module is freed at unload.
#include "module.h"
#include "pe_image.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

namespace hostsim {

namespace {

#ifdef _WIN64
#define TGLOT_PLUGIN_EXTENSION ".fmx64"
#define TGLOT_OTHER_PLUGIN_EXTENSION ".fmx"
#else
#define TGLOT_PLUGIN_EXTENSION ".fmx"
#define TGLOT_OTHER_PLUGIN_EXTENSION ".fmx64"
#endif
constexpr const wchar_t* kPluginExtension = L"" TGLOT_PLUGIN_EXTENSION;
constexpr const char* kPluginExtensionName = TGLOT_PLUGIN_EXTENSION;
// What a host of the other word size loads.
constexpr const wchar_t* kOtherPluginExtension = L"" TGLOT_OTHER_PLUGIN_EXTENSION;
constexpr const char* kEntryPointName = "FMExternCallProc";
constexpr int kHostWordSize = sizeof(void*) * 8;
constexpr int kOtherWordSize = kHostWordSize == 64 ? 32 : 64;

struct ModuleFreer {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ModuleHandle = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& problem) {
    throw LoadError(path, problem);
}

// The system's own wording of an error, in English where the system has it.
std::string systemMessage(DWORD error) {
    return std::system_category().message(static_cast<int>(error)) + " (error " +
           std::to_string(error) + ")";
}

// File names compare regardless of case on Windows.
bool sameExtension(const std::wstring& extension, const wchar_t* wanted) {
    const std::wstring expected(wanted);
    if (extension.size() != expected.size()) {
        return false;
    }
    for (std::size_t i = 0; i < extension.size(); ++i) {
        if (std::towlower(extension[i]) != std::towlower(expected[i])) {
            return false;
        }
    }
    return true;
}

void checkFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        fail(path, "no such file or folder");
    }
    if (!std::filesystem::is_regular_file(path, error) || !isPluginPath(path)) {
        fail(path, "not a plug-in file (" + pluginForm() + ")");
    }
}

// The plug-in's own folder is searched for the DLLs it imports, before the usual places.
ModuleHandle openModule(const std::filesystem::path& path) {
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    ModuleHandle module(LoadLibraryExW(absolute.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module) {
        const DWORD error = GetLastError();
        const auto wordSize = peImageWordSize(path);
        if (error == ERROR_BAD_EXE_FORMAT && wordSize && *wordSize != kHostWordSize) {
            fail(path, "a " + std::to_string(*wordSize) + "-bit DLL, this host is " +
                           std::to_string(kHostWordSize) + "-bit (" + systemMessage(error) +
                           "); a " + std::to_string(*wordSize) + "-bit host loads it");
        }
        fail(path, "not a loadable module: " + systemMessage(error));
    }
    return module;
}

FMX_ExternCallProc findEntryPoint(const std::filesystem::path& path, HMODULE module) {
    FARPROC symbol = GetProcAddress(module, kEntryPointName);
    if (symbol == nullptr) {
        fail(path, std::string("no entry point ") + kEntryPointName);
    }
    // A function pointer of another type: the entry point's own type is the protocol's.
    return reinterpret_cast<FMX_ExternCallProc>(reinterpret_cast<void*>(symbol));
}

} // namespace

std::string pluginForm() {
    return std::string("a file named <name>") + kPluginExtensionName;
}

bool isPluginPath(const std::filesystem::path& path) {
    return sameExtension(path.extension().wstring(), kPluginExtension);
}

OtherWordSizePlugins otherWordSizePlugins(const std::filesystem::path& folder) {
    OtherWordSizePlugins others{kOtherWordSize, {}};
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (sameExtension(it->path().extension().wstring(), kOtherPluginExtension)) {
            others.files.push_back(it->path());
        }
    }
    std::sort(others.files.begin(), others.files.end(),
              [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    return others;
}

namespace detail {

struct PluginModule::Handles {
    ModuleHandle module;
    FMX_ExternCallProc entry = nullptr;
};

PluginModule::PluginModule(const std::filesystem::path& path)
    : handles_(std::make_unique<Handles>()) {
    checkFile(path);
    handles_->module = openModule(path);
    handles_->entry = findEntryPoint(path, handles_->module.get());
}

PluginModule::~PluginModule() = default;

FMX_ExternCallProc PluginModule::entry() const {
    return handles_->entry;
}

std::filesystem::path programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(path.size());
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0) {
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                    "cannot read the program's own path");
        }
        if (length < size) { // otherwise cut short: try a larger buffer
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

void* PluginModule::moduleRef() const {
    return handles_->module.get();
}

} // namespace detail

} // namespace hostsim
