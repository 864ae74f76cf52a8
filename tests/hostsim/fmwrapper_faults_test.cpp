// Fault injection: the Nth counted FM_ call fails once with the chosen code and does nothing
// else, release calls are neither counted nor failed, and a plug-in-style handler run with a
// failure at every call in turn gives the right answer or a clean failure, leaving nothing alive.
#include "fmwrapper_test_support.h"

namespace {

using fmwtest::contents;
using fmwtest::HostTest;
using fmwtest::ScopedFunction;
using hostsim::Value;

class HostInjectedFailure : public HostTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(HostInjectedFailure, FailsTheNthCallOnceWithItsCodeAndDoesNothingElse) {
    const int32_t code = GetParam();
    FMX_Error err{1, 0};
    FMX_Text* text = FM_Text_Constructor1(&err);
    FM_Text_Assign(text, "keep", 0, &err);
    ASSERT_EQ(err.code, 0);

    hostsim::failNthCall(2, code);
    FM_Text_Assign(text, "one", 0, &err); // call 1
    EXPECT_EQ(err.code, 0);
    FM_Text_Delete(nullptr, &err);        // not counted
    FM_Text_Assign(text, "two", 0, &err); // call 2: fails
    EXPECT_EQ(err.code, code);
    EXPECT_TRUE(hostsim::injectedFailureHappened());
    EXPECT_EQ(FM_Text_GetSize(text, &err), 3u); // call 3: "one", the failed call changed nothing
    EXPECT_EQ(err.code, 0);
    EXPECT_EQ(hostsim::callsSinceArmed(), 3u);
    FM_Text_Delete(text, &err);
}

INSTANTIATE_TEST_SUITE_P(Codes, HostInjectedFailure,
                         ::testing::Values(FMX_ErrorOutOfMemory, FMX_ErrorGeneral));

using HostFaults = HostTest;

TEST_F(HostFaults, FailedCallsAnswerNothingAndChangeNothing) {
    FMX_Error err{1, 0};
    hostsim::failNthCall(1, FMX_ErrorOutOfMemory);
    EXPECT_EQ(FM_Text_Constructor1(&err), nullptr);
    EXPECT_EQ(err.code, FMX_ErrorOutOfMemory);
    EXPECT_EQ(hostsim::liveObjects().texts, 0);

    fmx::TextAutoPtr text;
    fmwtest::setText(*text, u"abc");
    char buffer[4] = {'#', '#', '#', '#'};
    hostsim::failNthCall(1, FMX_ErrorGeneral);
    FM_Text_GetBytes(text.get(), buffer, sizeof buffer, 0, FMX_TEXT_END, 0, &err);
    EXPECT_EQ(std::string(buffer, 4), "####");

    fmx::QuadCharAutoPtr id('T', 'E', 'S', 'T');
    hostsim::failNthCall(1, FMX_ErrorGeneral);
    EXPECT_EQ(FM_ExprEnv_RegisterExternalFunction(
                  id.get(), 1, text.get(), text.get(), 0, 0, 0,
                  [](int16_t, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data&) -> int16_t {
                      return 0;
                  },
                  &err),
              0);
    EXPECT_EQ(err.code, FMX_ErrorGeneral);
    EXPECT_TRUE(hostsim::registeredFunctions().empty());
    EXPECT_TRUE(hostsim::registrationLog().empty());
}

TEST_F(HostFaults, ReleasesNeverFailAndAreNotCounted) {
    hostsim::failNthCall(1, FMX_ErrorGeneral);
    {
        FMX_Error err{1, 0};
        FM_FixPt_Delete(nullptr, &err);
        FM_QuadChar_Delete(nullptr, &err);
        EXPECT_EQ(err.code, 0);
    }
    EXPECT_FALSE(hostsim::injectedFailureHappened());
    EXPECT_EQ(hostsim::callsSinceArmed(), 0u);
    EXPECT_THROW(fmx::TextAutoPtr text, std::exception);
    EXPECT_TRUE(hostsim::injectedFailureHappened());
}

// In the plug-in's manner: holders for every object, host failures thrown through fmx.
int16_t quoteParameter(int16_t, const fmx::ExprEnv& env, const fmx::DataVect& parameters,
                       fmx::Data& result) {
    fmx::TextAutoPtr expression;
    expression->Assign("Code ( \"");
    expression->AppendText(parameters.AtAsText(0));
    fmx::TextAutoPtr close;
    close->Assign("\" )");
    expression->AppendText(*close);
    env.Evaluate(*expression, result);
    fmx::TextAutoPtr lower;
    lower->AppendText(result.GetAsText());
    lower->Lowercase();
    result.SetAsText(*lower, parameters.At(0).GetLocale());
    return 0;
}

class HostFaultLoop : public HostTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(HostFaultLoop, EveryRunGivesTheAnswerOrACleanFailure) {
    ScopedFunction quote(1, u"Quote", 1, 1, quoteParameter);
    const Value expected = Value::ofText(u"65 98", "de_DE");
    uint64_t n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        hostsim::failNthCall(n, GetParam());
        const uint64_t escapedBefore = hostsim::escapedExceptions();
        const hostsim::Outcome outcome =
            hostsim::callFunction(u"Quote", {Value::ofText(u"Ab", "de_DE")});
        EXPECT_EQ(hostsim::liveObjects().total(), 0);
        if (!hostsim::injectedFailureHappened()) {
            hostsim::failNthCall(0, GetParam()); // still armed: the run made fewer calls
            EXPECT_EQ(outcome.code, 0) << outcome.message;
            EXPECT_EQ(outcome.value, expected);
            break;
        }
        EXPECT_EQ(outcome.code, hostsim::code::kEscapedException);
        EXPECT_EQ(outcome.value, Value::ofText(u"?"));
        EXPECT_EQ(hostsim::escapedExceptions(), escapedBefore + 1);
    }
    EXPECT_GT(n, 10u); // every counted call of the handler had its turn
}

INSTANTIATE_TEST_SUITE_P(Codes, HostFaultLoop,
                         ::testing::Values(FMX_ErrorOutOfMemory, FMX_ErrorGeneral));

} // namespace
