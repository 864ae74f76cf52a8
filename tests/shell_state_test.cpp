// The shell's process-wide state, which no host can see, with the shell's sources linked in
// and the entry point called directly: the current call block taken on every message, the
// initialised flag across initialise and shutdown, and the guard that keeps a nested
// preferences message from running the preferences a second time.
#include "shell/entry.h"

#include "shell_test_support.h"

#include <string>

namespace {

class ShellState : public ::testing::Test {
protected:
    void SetUp() override {
        hostsim::resetControls();
        const std::string path = tglot_test::PluginBundlePath().string();
        CFURLRef url = CFURLCreateFromFileSystemRepresentation(
            kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.data()),
            static_cast<CFIndex>(path.size()), true);
        bundle_ = CFBundleCreate(kCFAllocatorDefault, url);
        CFRelease(url);
        ASSERT_NE(bundle_, nullptr);
        gPlugInInitialized = false;
        gPrefsOpen = false;
    }
    void TearDown() override {
        FMX_ExternCallStruct shutdown = block(FMX_MessageShutdown);
        FMExternCallProc(&shutdown);
        EXPECT_TRUE(tglot_test::OurFunctions().empty());
        gFMX_ExternCallPtr = nullptr;
        gPrefsOpen = false;
        CFRelease(bundle_);
        hostsim::resetControls();
    }
    FMX_ExternCallStruct block(uint8_t messageCode, int16_t hostVersion = 50) const {
        FMX_ExternCallStruct pb{};
        pb.messageCode = messageCode;
        pb.hostVersion = hostVersion;
        pb.moduleRef = bundle_;
        return pb;
    }
    intptr_t initialise(int16_t hostVersion) {
        FMX_ExternCallStruct pb = block(FMX_MessageInit, hostVersion);
        FMExternCallProc(&pb);
        return pb.resultOrBuffer;
    }

    CFBundleRef bundle_ = nullptr;
};

TEST_F(ShellState, EveryMessageMakesItsBlockTheCurrentOne) {
    for (int code : {0, 1, 4, 5, 7, 8, 255}) {
        SCOPED_TRACE("message " + std::to_string(code));
        FMX_ExternCallStruct pb = block(static_cast<uint8_t>(code));
        char16_t buffer[32] = {};
        pb.resultOrBuffer = reinterpret_cast<intptr_t>(buffer);
        pb.bufferCapacity = 32;
        FMExternCallProc(&pb);
        EXPECT_EQ(gFMX_ExternCallPtr, &pb);
        gFMX_ExternCallPtr = nullptr;
    }
}

TEST_F(ShellState, TheInitialisedFlagFollowsTheLifecycle) {
    EXPECT_EQ(initialise(49), -1);
    EXPECT_FALSE(gPlugInInitialized);
    EXPECT_EQ(initialise(50), 51);
    EXPECT_TRUE(gPlugInInitialized);

    // A refused version or a refused registration leaves the flag as it was.
    EXPECT_EQ(initialise(256), -1);
    EXPECT_TRUE(gPlugInInitialized);
    FMX_ExternCallStruct shutdown = block(FMX_MessageShutdown);
    FMExternCallProc(&shutdown);
    EXPECT_FALSE(gPlugInInitialized);

    hostsim::refuseRegistration(1);
    EXPECT_EQ(initialise(50), -2);
    EXPECT_FALSE(gPlugInInitialized);
    hostsim::resetControls();
    ASSERT_EQ(initialise(50), 51);
    hostsim::failNthCall(1, FMX_ErrorGeneral);
    EXPECT_EQ(initialise(50), -2);
    EXPECT_TRUE(gPlugInInitialized);
}

TEST_F(ShellState, ShutdownClearsTheFlagAlsoBeforeAnyInitialise) {
    gPlugInInitialized = true;
    FMX_ExternCallStruct shutdown = block(FMX_MessageShutdown);
    FMExternCallProc(&shutdown);
    EXPECT_FALSE(gPlugInInitialized);
}

TEST_F(ShellState, APreferencesMessageWhileOneIsOpenReturnsAtOnce) {
    FMX_ExternCallStruct prefs = block(FMX_MessagePreferences);
    gPrefsOpen = true;
    FMExternCallProc(&prefs);
    EXPECT_TRUE(gPrefsOpen) << "the nested message must not close the open one";

    gPrefsOpen = false;
    FMExternCallProc(&prefs);
    EXPECT_FALSE(gPrefsOpen) << "a preferences message closes what it opened";
}

} // namespace
