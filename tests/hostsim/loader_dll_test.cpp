// Tests of what only a plug-in DLL has (Windows): its module reference is the handle of the
// module mapped from its file, freed at unload, and its extension is matched regardless of case.
#include "loader.h"

#include "plugin_layout.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr DWORD kLongPath = 32768;

fs::path probePath() {
    const char* dir = std::getenv("TGLOT_PLUGIN_DIR");
    return tglot_test::pluginPath(dir != nullptr ? fs::path(dir) : fs::path(TGLOT_BUILD_PLUGIN_DIR),
                                  "Probe");
}

fs::path fileOfModule(HMODULE module) {
    std::wstring name(kLongPath, L'\0');
    const DWORD length = GetModuleFileNameW(module, name.data(), kLongPath);
    name.resize(length);
    return name;
}

// A module still mapped from this file, or nothing; takes no reference on it.
HMODULE mappedModule(const fs::path& file) {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       fs::absolute(file).make_preferred().c_str(), &module);
    return module;
}

TEST(LoaderDll, TheModuleReferenceIsTheHandleOfTheModuleMappedFromTheFile) {
    const fs::path probe = probePath();
    {
        auto plugin = hostsim::Plugin::load(probe);
        const auto module = static_cast<HMODULE>(plugin->moduleRef());
        ASSERT_NE(module, nullptr);
        EXPECT_TRUE(fs::equivalent(fileOfModule(module), probe)) << fileOfModule(module);
        EXPECT_EQ(mappedModule(probe), module);
    }
    EXPECT_EQ(mappedModule(probe), nullptr) << "unloading frees it";
}

TEST(LoaderDll, TheExtensionIsMatchedRegardlessOfCase) {
    const fs::path scratch =
        fs::temp_directory_path() / ("loader_dll_test_" + std::to_string(tglot_test::processId()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::string upper = probePath().filename().string();
    for (auto& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const fs::path copy = scratch / upper;
    fs::copy_file(probePath(), copy);
    EXPECT_TRUE(hostsim::isPluginPath(copy));
    EXPECT_NE(hostsim::Plugin::load(copy)->entry(), nullptr);
    fs::remove_all(scratch);
}

} // namespace
