// hostsim::PreparedCall: each run gives what callFunction gives for the same call (texts with
// their locales, numbers, a handler's code, an escaping exception), runs the handler once with
// the same parameters every time, made afresh for the run, refuses at preparation what a call
// would refuse, keeps its result until the next run or until it lets it go, and follows the
// function's registration: gone, the run fails as an unknown function's call; registered again,
// the run finds it.
#include "fmwrapper_test_support.h"

#include <optional>
#include <stdexcept>

namespace {

using fmwtest::HostTest;
using fmwtest::ScopedFunction;
using hostsim::PreparedCall;
using hostsim::Value;

int gRuns = 0;

// The first parameter's text doubled, with its locale; a number parameter as its decimal form.
int16_t doubling(int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters, fmx::Data& result) {
    ++gRuns;
    const std::u16string text = fmwtest::contents(parameters.AtAsText(0));
    fmwtest::storeText(result, parameters, text + text);
    return 0;
}

int16_t counting(int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters, fmx::Data& result) {
    ++gRuns;
    fmwtest::storeNumber(result, static_cast<int32_t>(parameters.Size()) + gRuns);
    return 0;
}

int16_t failing(int16_t, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data&) {
    ++gRuns;
    return 7;
}

int16_t throwing(int16_t, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data&) {
    ++gRuns;
    throw std::runtime_error("boom");
}

class HostPreparedCall : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        gRuns = 0;
    }
};

struct CallRow {
    const char* name;
    fmx::ExtPluginType handler;
    std::vector<Value> parameters;
};

void PrintTo(const CallRow& row, std::ostream* os) {
    *os << row.name;
}

class HostPreparedCallRuns : public HostPreparedCall,
                             public ::testing::WithParamInterface<CallRow> {};

TEST_P(HostPreparedCallRuns, AsCallFunctionDoesEveryTime) {
    const CallRow& row = GetParam();
    ScopedFunction f(1, u"Subject", 1, 2, row.handler);
    ASSERT_EQ(f.answer(), 0);
    {
        PreparedCall call(u"SUBJECT", row.parameters);
        for (int run = 1; run <= 3; ++run) {
            // The counting handler's result depends on how often it ran: the same run count on
            // both sides.
            gRuns = 2 * (run - 1);
            const hostsim::Outcome direct = hostsim::callFunction(u"Subject", row.parameters);
            gRuns = 2 * (run - 1);
            const int16_t code = call.run();
            EXPECT_EQ(gRuns, 2 * (run - 1) + 1) << "the handler runs once a run";
            const hostsim::Outcome prepared = call.outcome();
            EXPECT_EQ(code, direct.code);
            EXPECT_EQ(prepared.code, direct.code);
            EXPECT_EQ(prepared.value, direct.value);
            EXPECT_EQ(prepared.message, direct.message);
            EXPECT_EQ(call.resultKind(), direct.value.kind);
            EXPECT_EQ(std::u16string(call.resultText()), direct.value.text);
        }
    }
    EXPECT_EQ(hostsim::liveObjects().total(), 0) << "a run's objects outlive the call";
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, HostPreparedCallRuns,
    ::testing::Values(
        CallRow{"TextWithItsLocale", doubling, {Value::ofText(u"ab\u00E9", "de_DE")}},
        CallRow{"NumberParameter", doubling, {Value::ofNumber("-2.5"), Value::ofText(u"x")}},
        CallRow{"NumberResult", counting, {Value::ofText(u"x"), Value::ofText(u"y")}},
        CallRow{"HandlerCode", failing, {Value::ofText(u"x")}},
        CallRow{"EscapingException", throwing, {Value::ofText(u"x")}}),
    [](const ::testing::TestParamInfo<CallRow>& row) { return std::string(row.param.name); });

TEST_F(HostPreparedCall, RefusesAtPreparationWhatACallWouldRefuse) {
    ScopedFunction f(1, u"Subject", 1, 1, doubling);
    EXPECT_THROW(PreparedCall(u"Nothing", {Value::ofText(u"x")}), std::invalid_argument);
    EXPECT_THROW(PreparedCall(u"Subject", {}), std::invalid_argument);
    EXPECT_THROW(PreparedCall(u"Subject", {Value::ofText(u"x"), Value::ofText(u"y")}),
                 std::invalid_argument);
    EXPECT_THROW(PreparedCall(u"Subject", {Value::ofNumber("1e5")}), std::invalid_argument);
    EXPECT_EQ(gRuns, 0);
}

TEST_F(HostPreparedCall, KeepsItsResultUntilItIsLetGo) {
    ScopedFunction f(1, u"Subject", 1, 1, doubling);
    PreparedCall call(u"Subject", {Value::ofText(u"ab")});
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(call.resultText(), u"abab");
    const long withResult = hostsim::liveObjects().total();
    call.releaseResult();
    EXPECT_EQ(hostsim::liveObjects().total(), withResult - 3) << "the value, its text and locale";
    EXPECT_EQ(call.resultText(), u"");
    EXPECT_EQ(call.outcome().value, Value::ofText(u""));
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(call.resultText(), u"abab");
    EXPECT_EQ(hostsim::liveObjects().total(), withResult);
}

// A host evaluating a calculation for each record makes that record's parameter values for the
// evaluation: nothing of them outlives a run, and each run makes them again.
TEST_F(HostPreparedCall, MakesItsParameterValuesAfreshForEachRun) {
    ScopedFunction f(1, u"Subject", 1, 2, doubling);
    const long before = hostsim::liveObjects().total();
    PreparedCall call(u"Subject", {Value::ofText(u"ab", "de_DE"), Value::ofNumber("2")});
    constexpr long kResultObjects = 3; // the result's value, its text and its locale
    EXPECT_EQ(hostsim::liveObjects().total(), before + kResultObjects)
        << "a prepared call holds no parameter values";
    for (int run = 1; run <= 2; ++run) {
        ASSERT_EQ(call.run(), 0);
        EXPECT_EQ(call.outcome().value, Value::ofText(u"abab", "de_DE"));
        EXPECT_EQ(hostsim::liveObjects().total(), before + kResultObjects)
            << "a run's parameter values go with it";
    }
    call.releaseResult();
    EXPECT_EQ(hostsim::liveObjects().total(), before);
}

TEST_F(HostPreparedCall, FollowsTheRegistrationOfItsFunction) {
    std::optional<ScopedFunction> f;
    f.emplace(1, u"Subject", 1, 1, doubling);
    PreparedCall call(u"Subject", {Value::ofText(u"ab")});
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(call.resultText(), u"abab");

    f.reset();
    EXPECT_EQ(call.run(), hostsim::code::kUnknownFunction);
    EXPECT_EQ(call.outcome().message, "Unknown function \"Subject\"");
    EXPECT_EQ(call.outcome().value, Value::ofText(u"?"));

    f.emplace(2, u"Subject", 1, 1, counting);
    gRuns = 0;
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(call.outcome().value, Value::ofNumber("2"));
}

} // namespace
