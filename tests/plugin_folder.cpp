// Loading the build's plug-in folder for the tests that meet the encoding functions through the
// loaded bundle; see functions_support.h.
#include "functions_support.h"

#include "hostsim/loader/loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tglot_test {

namespace {

class PluginFolder : public ::testing::Environment {
public:
    void SetUp() override {
        const char* folder = std::getenv("TGLOT_PLUGIN_DIR");
        set_ = hostsim::PluginSet::loadFolder(folder != nullptr ? std::filesystem::path(folder)
                                                                : hostsim::defaultPluginFolder());
        for (const hostsim::PluginProblem& problem : set_->problems()) {
            ADD_FAILURE() << problem.path << ": " << problem.problem;
        }
        ASSERT_EQ(set_->plugins().size(), 2u) << "Transglot and the probe";
    }
    void TearDown() override {
        for (const hostsim::PluginProblem& problem : set_->close()) {
            ADD_FAILURE() << problem.path << ": " << problem.problem;
        }
        set_.reset();
    }

private:
    std::unique_ptr<hostsim::PluginSet> set_;
};

} // namespace

void LoadPluginFolderForAllTests() {
    ::testing::AddGlobalTestEnvironment(new PluginFolder);
}

} // namespace tglot_test
