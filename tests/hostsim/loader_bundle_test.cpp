// Tests of what only a `.fmplugin` bundle has (Linux): its module reference is a bundle
// reference made for its folder, released at unload, and the folder may be named with a
// trailing separator.
#include "loader.h"

#include "cf_controls.h"
#include "plugin_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

fs::path probePath() {
    const char* dir = std::getenv("TGLOT_PLUGIN_DIR");
    return tglot_test::pluginPath(dir != nullptr ? fs::path(dir) : fs::path(TGLOT_BUILD_PLUGIN_DIR),
                                  "Probe");
}

TEST(LoaderBundle, TheModuleReferenceIsABundleReferenceHeldWhileLoaded) {
    const long bundlesBefore = hostsim::cf::liveCounts().bundles;
    {
        auto probe = hostsim::Plugin::load(probePath());
        ASSERT_NE(probe->moduleRef(), nullptr);
        EXPECT_EQ(hostsim::cf::liveCounts().bundles, bundlesBefore + 1);
    }
    EXPECT_EQ(hostsim::cf::liveCounts().bundles, bundlesBefore) << "unloading releases it";
}

TEST(LoaderBundle, ATrailingSeparatorNamesTheSameBundle) {
    EXPECT_NE(hostsim::Plugin::load(probePath().string() + "/")->entry(), nullptr);
    EXPECT_TRUE(hostsim::isPluginPath(probePath().string() + "/"));
}

} // namespace
