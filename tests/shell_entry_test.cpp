// The entry point as the host meets it: the built bundle loaded, call blocks sent. The window of
// host interface versions with the initialise result read as the whole field, the messages that
// must leave the block as it was, and shutdown before any initialise.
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

// Shutdown withdraws every function of the table, newest first, whether or not an initialise
// came before it.
TEST_F(LoadedPlugin, ShutdownBeforeInitialiseUnregistersAllTheSame) {
    ASSERT_TRUE(plugin_->shutdown());
    const auto unregisteredFirst = FunctionIds(hostsim::registrationLog(), Kind::Unregister);
    EXPECT_TRUE(FunctionIds(hostsim::registrationLog(), Kind::Register).empty());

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
