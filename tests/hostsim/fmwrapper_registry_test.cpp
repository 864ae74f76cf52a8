// The registry through the FM_ functions: the parameter-count rule (refused calls never reach the
// handler), refused registrations and the log, the answers for keys and names already taken and
// for malformed requests, unregistering, names regardless of case, and the host's answer to a
// handler's code or escaping exception.
#include "fmwrapper_test_support.h"

namespace {

using fmwtest::HostTest;
using fmwtest::ScopedFunction;
using hostsim::RegistryEvent;
using hostsim::Value;

int gHandlerCalls = 0;

int16_t countingHandler(int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters,
                        fmx::Data& result) {
    ++gHandlerCalls;
    fmwtest::storeNumber(result, static_cast<int32_t>(parameters.Size()));
    return 0;
}

class HostRegistry : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        gHandlerCalls = 0;
    }
};

struct CountRow {
    int16_t least;
    int16_t greatest;
    std::size_t count;
    std::string refusal; // empty: accepted
};

void PrintTo(const CountRow& row, std::ostream* os) {
    *os << row.least << ".." << row.greatest << " with " << row.count;
}

class HostParameterCount : public HostRegistry, public ::testing::WithParamInterface<CountRow> {};

TEST_P(HostParameterCount, IsCheckedByTheHostBeforeTheHandler) {
    const CountRow& row = GetParam();
    ScopedFunction f(1, u"TGlot_Version", row.least, row.greatest, countingHandler);
    ASSERT_EQ(f.answer(), 0);
    const hostsim::Outcome outcome =
        hostsim::callFunction(u"TGlot_Version", std::vector<Value>(row.count, Value::ofText(u"x")));
    if (row.refusal.empty()) {
        EXPECT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(outcome.value, Value::ofNumber(std::to_string(row.count)));
        EXPECT_EQ(gHandlerCalls, 1);
    } else {
        EXPECT_EQ(outcome.code, hostsim::code::kParameterCount);
        EXPECT_EQ(outcome.message, row.refusal);
        EXPECT_EQ(outcome.value, Value::ofText(u"?"));
        EXPECT_EQ(gHandlerCalls, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rule, HostParameterCount,
                         ::testing::ValuesIn(std::vector<CountRow>{
                             {1, 1, 1, ""},
                             {1, 1, 0, "TGlot_Version takes 1 parameter, got 0"},
                             {1, 1, 2, "TGlot_Version takes 1 parameter, got 2"},
                             {2, 3, 3, ""},
                             {2, 3, 1, "TGlot_Version takes 2 to 3 parameters, got 1"},
                             {2, 3, 4, "TGlot_Version takes 2 to 3 parameters, got 4"},
                             {0, -1, 0, ""},
                             {0, -1, 9, ""},
                             {2, -1, 1, "TGlot_Version takes at least 2 parameters, got 1"},
                             {0, 0, 1, "TGlot_Version takes 0 parameters, got 1"},
                         }));

TEST_F(HostRegistry, RefusedFunctionNumberAnswersTheRefusalAndTheLogKeepsEveryRequest) {
    hostsim::refuseRegistration(3, 77);
    {
        ScopedFunction first(1, u"First", 1, 1, countingHandler);
        ScopedFunction third(3, u"Third", 1, 1, countingHandler);
        EXPECT_EQ(first.answer(), 0);
        EXPECT_EQ(third.answer(), 77);
        EXPECT_EQ(hostsim::callFunction(u"Third", {Value::ofText(u"x")}).code,
                  hostsim::code::kUnknownFunction);
    }
    const std::vector<RegistryEvent> log = hostsim::registrationLog();
    ASSERT_EQ(log.size(), 3u); // the refused function is not unregistered by the scope
    EXPECT_EQ(log[0].kind, RegistryEvent::Kind::Register);
    EXPECT_EQ(log[0].pluginId, "TEST");
    EXPECT_EQ(log[0].functionId, 1);
    EXPECT_EQ(log[0].answer, 0);
    EXPECT_EQ(log[1].functionId, 3);
    EXPECT_EQ(log[1].answer, 77);
    EXPECT_EQ(log[2].kind, RegistryEvent::Kind::Unregister);
    EXPECT_EQ(log[2].functionId, 1);
    EXPECT_EQ(log[2].answer, 0);

    hostsim::refuseRegistration(3, 0); // lifts the refusal
    ScopedFunction again(3, u"Third", 1, 1, countingHandler);
    EXPECT_EQ(again.answer(), 0);
}

TEST_F(HostRegistry, UnregisteringWhatIsNotRegisteredAnswersNotRegistered) {
    fmx::QuadCharAutoPtr id('T', 'E', 'S', 'T');
    EXPECT_EQ(fmx::ExprEnv::UnRegisterExternalFunction(*id, 9), hostsim::code::kNotRegistered);
    {
        ScopedFunction f(9, u"Nine", 0, 0, countingHandler);
        EXPECT_EQ(hostsim::callFunction(u"Nine", {}).code, 0);
    }
    EXPECT_EQ(hostsim::callFunction(u"Nine", {}).code, hostsim::code::kUnknownFunction);
    EXPECT_EQ(fmx::ExprEnv::UnRegisterExternalFunction(*id, 9), hostsim::code::kNotRegistered);
    const std::vector<RegistryEvent> log = hostsim::registrationLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log.back().kind, RegistryEvent::Kind::Unregister);
    EXPECT_EQ(log.back().answer, hostsim::code::kNotRegistered);
}

TEST_F(HostRegistry, KeysAndNamesAlreadyTakenAndMalformedRequestsAreRefused) {
    ScopedFunction taken(1, u"Taken", 1, 1, countingHandler);
    struct Row {
        const char* label;
        int16_t functionId;
        std::u16string name;
        int16_t least;
        int16_t greatest;
        fmx::ExtPluginType handler;
        int16_t answer;
    };
    for (const Row& row : std::vector<Row>{
             {"same number", 1, u"Other", 1, 1, countingHandler, hostsim::code::kAlreadyRegistered},
             {"same name in other case", 2, u"TAKEN", 1, 1, countingHandler,
              hostsim::code::kNameTaken},
             {"a built-in's name", 2, u"length", 1, 1, countingHandler, hostsim::code::kNameTaken},
             {"no handler", 2, u"Fresh", 1, 1, nullptr, hostsim::code::kBadRegistration},
             {"no name", 2, u"", 1, 1, countingHandler, hostsim::code::kBadRegistration},
             {"negative least", 2, u"Fresh", -1, 1, countingHandler,
              hostsim::code::kBadRegistration},
             {"greatest below least", 2, u"Fresh", 2, 1, countingHandler,
              hostsim::code::kBadRegistration},
         }) {
        SCOPED_TRACE(row.label);
        ScopedFunction f(row.functionId, row.name, row.least, row.greatest, row.handler);
        EXPECT_EQ(f.answer(), row.answer);
    }
    EXPECT_EQ(hostsim::registeredFunctions().size(), 1u);
}

TEST_F(HostRegistry, FunctionsAreListedAndCalledByNameRegardlessOfCase) {
    ScopedFunction f(4, u"TGlot_External", 3, 3, countingHandler);
    const std::vector<hostsim::RegisteredFunction> functions = hostsim::registeredFunctions();
    ASSERT_EQ(functions.size(), 1u);
    EXPECT_EQ(functions[0].pluginId, "TEST");
    EXPECT_EQ(functions[0].functionId, 4);
    EXPECT_EQ(functions[0].name, u"TGlot_External");
    EXPECT_EQ(functions[0].prototype, u"TGlot_External( x )");
    EXPECT_EQ(functions[0].minArgs, 3);
    EXPECT_EQ(functions[0].maxArgs, 3);
    const std::vector<Value> three(3, Value::ofText(u"x"));
    EXPECT_EQ(hostsim::callFunction(u"tglot_EXTERNAL", three).code, 0);
    EXPECT_EQ(hostsim::evaluate(u"TGLOT_external ( 1 ; 2 ; 3 )").value, Value::ofNumber("3"));
}

TEST_F(HostRegistry, HandlerCodeFailsTheCallNamingTheFunctionAndTheCode) {
    ScopedFunction f(1, u"Failing", 0, 0,
                     [](int16_t, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data&) -> int16_t {
                         return 7;
                     });
    const hostsim::Outcome outcome = hostsim::evaluate(u"Failing()");
    EXPECT_EQ(outcome.code, 7);
    EXPECT_EQ(outcome.message, "Failing failed with code 7");
    EXPECT_EQ(outcome.value, Value::ofText(u"?"));
}

TEST_F(HostRegistry, ExceptionLeavingAHandlerIsCaughtCountedAndFailsTheCall) {
    ScopedFunction f(1, u"Throwing", 0, 0,
                     [](int16_t, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data&) -> int16_t {
                         throw std::runtime_error("boom");
                     });
    const hostsim::Outcome outcome = hostsim::callFunction(u"Throwing", {});
    EXPECT_EQ(outcome.code, hostsim::code::kEscapedException);
    EXPECT_EQ(outcome.message, "A C++ exception escaped from Throwing: boom");
    EXPECT_EQ(outcome.value, Value::ofText(u"?"));
    EXPECT_EQ(hostsim::escapedExceptions(), 1u);
}

} // namespace
