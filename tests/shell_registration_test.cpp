// Registration as the host sees it: what the host is asked to register on initialise, under
// which ID, name, prototype, counts and flags; a refusal of any function rolled back newest
// first so that nothing of the attempt stays registered; shutdown withdrawing the same
// functions newest first.
#include "shell_test_support.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tglot_test::FunctionIds;
using tglot_test::LoadedPlugin;
using tglot_test::OurFunctions;
using Kind = hostsim::RegistryEvent::Kind;

class Registration : public LoadedPlugin {
protected:
    // The functions an accepting host sees registered, in order, withdrawn again afterwards.
    std::vector<int16_t> acceptedOrder() {
        EXPECT_EQ(initialise(50), 51);
        std::vector<int16_t> order = FunctionIds(hostsim::registrationLog(), Kind::Register);
        plugin_->shutdown();
        hostsim::clearRegistrationLog();
        return order;
    }
};

TEST_F(Registration, DeclaresTheVersionFunctionFirstUnderTheOneId) {
    ASSERT_EQ(initialise(50), 51);
    const auto log = hostsim::registrationLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().functionId, 1);
    for (const auto& event : log) {
        EXPECT_EQ(event.kind, Kind::Register);
        EXPECT_EQ(event.pluginId, "TGLT");
        EXPECT_EQ(event.answer, 0);
    }

    const auto functions = OurFunctions();
    ASSERT_EQ(functions.size(), log.size());
    const auto version = functions.front().functionId == 1 ? functions.front() : functions.back();
    EXPECT_EQ(version.functionId, 1);
    EXPECT_EQ(version.name, u"TGlot_Version");
    EXPECT_EQ(version.prototype, u"TGlot_Version( { versionFormat } )");
    EXPECT_EQ(version.minArgs, 1);
    EXPECT_EQ(version.maxArgs, 1);
    EXPECT_EQ(version.typeFlags, 0xFF01u);
    for (const auto& function : functions) {
        EXPECT_EQ(function.typeFlags, 0xFF01u) << "function " << function.functionId;
    }
}

// The registration table as the host must see it, in the order of registration.
struct DeclaredFunction {
    int16_t functionId;
    std::u16string name;
    std::u16string prototype;
    int16_t minArgs;
    int16_t maxArgs;
};

const std::vector<DeclaredFunction> kDeclared = {
    {1, u"TGlot_Version", u"TGlot_Version( { versionFormat } )", 1, 1},
    {3, u"TGlot_Transcode", u"TGlot_Transcode( text ; newEncoding { ; intermediateEncoding } )", 0,
     -1},
    {4, u"TGlot_External", u"TGlot_External( functionName ; functionParameter ; theEncoding )", 0,
     -1},
    {5, u"TGlot_Bytes", u"TGlot_Bytes( text ; encoding )", 0, -1},
    {6, u"TGlot_FromBytes", u"TGlot_FromBytes( hex ; encoding )", 0, -1},
    {7, u"TGlot_Check", u"TGlot_Check( text ; encoding )", 0, -1},
    {8, u"TGlot_Encodings", u"TGlot_Encodings( { kind } )", 1, 1},
    {9, u"TGlot_Repair", u"TGlot_Repair( text { ; encodings } )", 1, -1},
    {10, u"TGlot_Detect", u"TGlot_Detect( hex { ; encodings { ; form } } )", 1, -1},
};

TEST_F(Registration, DeclaresEveryFunctionOfTheTableInItsOrder) {
    std::vector<int16_t> ids;
    for (const DeclaredFunction& row : kDeclared) {
        ids.push_back(row.functionId);
    }
    EXPECT_EQ(acceptedOrder(), ids);

    ASSERT_EQ(initialise(50), 51);
    const auto functions = OurFunctions();
    EXPECT_EQ(functions.size(), kDeclared.size());
    for (const DeclaredFunction& row : kDeclared) {
        SCOPED_TRACE("function " + std::to_string(row.functionId));
        const auto found = std::find_if(functions.begin(), functions.end(), [&](const auto& f) {
            return f.functionId == row.functionId;
        });
        ASSERT_NE(found, functions.end());
        EXPECT_EQ(found->name, row.name);
        EXPECT_EQ(found->prototype, row.prototype);
        EXPECT_EQ(found->minArgs, row.minArgs);
        EXPECT_EQ(found->maxArgs, row.maxArgs);
        EXPECT_EQ(found->typeFlags, 0xFF01u);
    }
}

// For each function in turn the host refuses it: the functions before it are registered and
// then withdrawn newest first, none after it is asked for, and initialise answers -2.
TEST_F(Registration, ARefusalRollsBackWhatThisAttemptRegistered) {
    const std::vector<int16_t> order = acceptedOrder();
    ASSERT_FALSE(order.empty());
    for (std::size_t refused = 0; refused < order.size(); ++refused) {
        SCOPED_TRACE("refusing function " + std::to_string(order[refused]));
        hostsim::resetControls();
        hostsim::clearRegistrationLog();
        hostsim::refuseRegistration(order[refused], 7);

        EXPECT_EQ(initialise(50), -2);

        const auto log = hostsim::registrationLog();
        const std::vector<int16_t> asked(order.begin(), order.begin() + refused + 1);
        const std::vector<int16_t> withdrawn(order.rend() - refused, order.rend());
        EXPECT_EQ(FunctionIds(log, Kind::Register), asked);
        EXPECT_EQ(FunctionIds(log, Kind::Unregister), withdrawn);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[refused].answer, 7);
        EXPECT_TRUE(OurFunctions().empty());
    }
}

TEST_F(Registration, ARefusedInitialiseLeavesThePlugInReadyForAnother) {
    hostsim::refuseRegistration(1);
    ASSERT_EQ(initialise(50), -2);
    hostsim::resetControls();
    EXPECT_EQ(plugin_->getString(FMX_StringKindName), u"Korvane Transglot Plug-In");
    EXPECT_EQ(initialise(50), 51);
    EXPECT_EQ(
        hostsim::callFunction(u"TGlot_Version", {hostsim::Value::ofText(u"short")}).value.text,
        u"2.2");
}

TEST_F(Registration, ShutdownWithdrawsEveryFunctionNewestFirst) {
    const std::vector<int16_t> order = acceptedOrder();
    ASSERT_EQ(initialise(50), 51);
    hostsim::clearRegistrationLog();
    ASSERT_TRUE(plugin_->shutdown());
    EXPECT_EQ(FunctionIds(hostsim::registrationLog(), Kind::Unregister),
              std::vector<int16_t>(order.rbegin(), order.rend()));
    EXPECT_TRUE(OurFunctions().empty());
    EXPECT_NE(hostsim::callFunction(u"TGlot_Version", {hostsim::Value::ofText(u"short")}).code, 0);
}

} // namespace
