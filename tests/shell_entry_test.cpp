// The entry point as the host meets it: the built bundle loaded, call blocks sent. The window of
// host interface versions with the initialise result read as the whole field, the messages that
// must leave the block as it was, shutdown before any initialise, a call without a block, and
// the module reference that the strings are found through.
#include "shell_test_support.h"

#include <cstring>
#include <string>

namespace {

using tglot_test::FunctionIds;
using tglot_test::kUntouchedField;
using tglot_test::LoadedPlugin;
using Kind = hostsim::RegistryEvent::Kind;

struct VersionRow {
    int16_t hostVersion;
    intptr_t result;
};

std::ostream& operator<<(std::ostream& out, const VersionRow& row) {
    return out << "hostVersion " << row.hostVersion << " -> " << row.result;
}

class HostVersionWindow : public LoadedPlugin, public ::testing::WithParamInterface<VersionRow> {};

TEST_P(HostVersionWindow, AnswersInTheWholeResultField) {
    const VersionRow row = GetParam();
    EXPECT_EQ(initialise(row.hostVersion), row.result);
    if (row.result < 0) {
        EXPECT_TRUE(hostsim::registrationLog().empty()) << "a refused version registers nothing";
    } else {
        EXPECT_FALSE(tglot_test::OurFunctions().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Entry, HostVersionWindow,
                         ::testing::ValuesIn(std::vector<VersionRow>{
                             {49, -1},
                             {50, 51},
                             {51, 51},
                             {255, 51},
                             {256, -1},
                             {0, -1},
                             {-1, -1},
                             {-50, -1},
                             {INT16_MIN, -1},
                             {INT16_MAX, -1},
                         }));

class Messages : public LoadedPlugin, public ::testing::WithParamInterface<int> {};

// Only the initialise message writes into the block; every other one, known or not, leaves
// every byte as the host filled it (on message 7 resultOrBuffer is the host's buffer address).
TEST_P(Messages, LeaveTheWholeBlockAsItWas) {
    FMX_ExternCallStruct sent = block(static_cast<uint8_t>(GetParam()));
    char16_t buffer[64] = {};
    sent.stringKind = FMX_StringKindName;
    sent.bufferCapacity = 64;
    sent.resultOrBuffer = sent.messageCode == FMX_MessageGetString
                              ? reinterpret_cast<intptr_t>(buffer)
                              : kUntouchedField;
    const FMX_ExternCallStruct before = sent;
    ASSERT_TRUE(send(sent));
    EXPECT_EQ(std::memcmp(&before, &sent, sizeof sent), 0);
    EXPECT_TRUE(FunctionIds(hostsim::registrationLog(), Kind::Register).empty());
}

INSTANTIATE_TEST_SUITE_P(Entry, Messages, ::testing::Values(4, 5, 7, 1, 2, 3, 6, 8, 128, 255));

TEST_F(LoadedPlugin, InitialiseWritesOnlyTheResultField) {
    FMX_ExternCallStruct sent = block(FMX_MessageInit);
    sent.stringKind = FMX_StringKindOptions;
    sent.bufferCapacity = 7;
    sent.resultOrBuffer = kUntouchedField;
    FMX_ExternCallStruct expected = sent;
    expected.resultOrBuffer = 51;
    ASSERT_TRUE(send(sent));
    EXPECT_EQ(std::memcmp(&expected, &sent, sizeof sent), 0);
}

// The function numbers asked for, each run of repeats taken once.
std::vector<int16_t> Distinct(const std::vector<int16_t>& ids) {
    std::vector<int16_t> distinct;
    for (const int16_t id : ids) {
        if (distinct.empty() || distinct.back() != id) {
            distinct.push_back(id);
        }
    }
    return distinct;
}

// Shutdown withdraws every function of the table, newest first, whether or not an initialise
// came before it. Before one, the host answers each withdrawal that nothing is registered, and
// each is asked for once more.
TEST_F(LoadedPlugin, ShutdownBeforeInitialiseUnregistersAllTheSame) {
    const long quadChars = hostsim::liveObjects().quadChars;
    ASSERT_TRUE(plugin_->shutdown());
    EXPECT_EQ(hostsim::liveObjects().quadChars, quadChars) << "the ID made for it is released";
    const auto log = hostsim::registrationLog();
    const auto unregisteredFirst = Distinct(FunctionIds(log, Kind::Unregister));
    EXPECT_EQ(FunctionIds(log, Kind::Unregister).size(), 2 * unregisteredFirst.size());
    for (const auto& event : log) {
        EXPECT_EQ(event.answer, hostsim::code::kNotRegistered) << "function " << event.functionId;
    }
    EXPECT_TRUE(FunctionIds(log, Kind::Register).empty());

    ASSERT_EQ(initialise(50), 51);
    std::vector<int16_t> registered = FunctionIds(hostsim::registrationLog(), Kind::Register);
    ASSERT_FALSE(registered.empty());
    EXPECT_EQ(registered.front(), 1);

    hostsim::clearRegistrationLog();
    ASSERT_TRUE(plugin_->shutdown());
    const auto unregisteredAfter = FunctionIds(hostsim::registrationLog(), Kind::Unregister);
    const std::vector<int16_t> newestFirst(registered.rbegin(), registered.rend());
    EXPECT_EQ(unregisteredAfter, newestFirst);
    EXPECT_EQ(unregisteredFirst, newestFirst);
    EXPECT_TRUE(tglot_test::OurFunctions().empty());
}

// A call without a block is answered with nothing, and the plug-in goes on as before: its
// functions still find their strings.
TEST_F(LoadedPlugin, ACallWithoutABlockIsIgnored) {
    ASSERT_EQ(initialise(50), 51);
    hostsim::clearRegistrationLog();
    plugin_->entry()(nullptr);
    EXPECT_TRUE(hostsim::registrationLog().empty());
    EXPECT_EQ(hostsim::callFunction(u"TGlot_Version", {hostsim::Value::ofText(u"long")}).value.text,
              u"Korvane Transglot Plug-In 2.2");
}

// The plug-in finds its strings through the module reference of the most recent entry call,
// copied on that call: a registered function running later finds them although the host has
// since reused or lost that block, and a later entry call naming no module leaves them unfound.
TEST_F(LoadedPlugin, TheStringsFollowTheModuleOfTheMostRecentEntryCall) {
    const auto longVersion = [] {
        return hostsim::callFunction(u"TGlot_Version", {hostsim::Value::ofText(u"long")})
            .value.text;
    };
    ASSERT_EQ(initialise(50), 51);
    initBlock_ = FMX_ExternCallStruct{}; // the host's block, reused for something else
    EXPECT_EQ(longVersion(), u"Korvane Transglot Plug-In 2.2");

    FMX_ExternCallStruct noModule = block(FMX_MessagePreferences);
    noModule.moduleRef = nullptr;
    ASSERT_TRUE(send(noModule));
#ifdef TGLOT_LINUX_SERVER_PLUGIN
    // The Linux server build differs: its strings are compiled in, found with no module at all.
    EXPECT_EQ(longVersion(), u"Korvane Transglot Plug-In 2.2");
#else
    EXPECT_EQ(longVersion(), u" ") << "no module: both strings empty, the blank between them";
#endif

    ASSERT_TRUE(plugin_->preferences()); // the loader's block names the module again
    EXPECT_EQ(longVersion(), u"Korvane Transglot Plug-In 2.2");
}

// The plug-in stays usable through any order of messages: strings before initialise, a second
// shutdown, an initialise after a shutdown.
TEST_F(LoadedPlugin, AnswersEveryMessageInAnyState) {
    EXPECT_EQ(plugin_->getString(FMX_StringKindName), u"Korvane Transglot Plug-In");
    ASSERT_EQ(initialise(50), 51);
    ASSERT_TRUE(plugin_->shutdown());
    ASSERT_TRUE(plugin_->shutdown());
    EXPECT_TRUE(tglot_test::OurFunctions().empty());
    EXPECT_EQ(initialise(255), 51);
    EXPECT_EQ(plugin_->getString(FMX_StringKindName), u"Korvane Transglot Plug-In");
}

} // namespace
