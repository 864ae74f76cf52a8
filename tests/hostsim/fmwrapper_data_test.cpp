// Host values through the FM_ functions: parameters as texts with their locales or as numbers
// whose text is the decimal form, numbers stored as results, storing with a data type the value
// cannot have, the host's numbers, and the settings.
#include "fmwrapper_test_support.h"

#include <limits>

namespace {

using fmwtest::contents;
using fmwtest::HostTest;
using fmwtest::ScopedFunction;
using hostsim::Value;

using HostValues = HostTest;

// "<native type>:<text>" of parameter 0, with parameter 0's locale.
int16_t describeParameter(int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters,
                          fmx::Data& result) {
    const fmx::Data& first = parameters.At(0);
    const std::u16string type = first.GetNativeType() == fmx::Data::kDTNumber ? u"2" : u"1";
    fmwtest::storeText(result, parameters, type + u":" + contents(parameters.AtAsText(0)));
    return 0;
}

// Stores parameter 0, read as a whole number, as a number result.
int16_t numberResult(int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters,
                     fmx::Data& result) {
    fmwtest::storeNumber(result, std::stoi(fmwtest::narrow(contents(parameters.AtAsText(0)))));
    return 0;
}

TEST_F(HostValues, ParametersArriveAsTextsWithTheirLocalesOrAsNumbersInDecimalForm) {
    ScopedFunction describe(1, u"Describe", 1, 1, describeParameter);
    struct Row {
        Value parameter;
        Value expected;
    };
    for (const Row& row : std::vector<Row>{
             {Value::ofText(u"abc"), Value::ofText(u"1:abc")},
             {Value::ofText(u"abc", "de_DE"), Value::ofText(u"1:abc", "de_DE")},
             {Value::ofText(u"12"), Value::ofText(u"1:12")},
             {Value::ofNumber("-50"), Value::ofText(u"2:-50")},
             {Value::ofNumber("2.50"), Value::ofText(u"2:2.5")},
             {Value::ofNumber("007"), Value::ofText(u"2:7")},
             {Value::ofNumber("-0"), Value::ofText(u"2:0")},
         }) {
        SCOPED_TRACE(fmwtest::narrow(row.parameter.text));
        const hostsim::Outcome outcome = hostsim::callFunction(u"Describe", {row.parameter});
        EXPECT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(outcome.value, row.expected);
        EXPECT_EQ(outcome.value.locale, row.expected.locale);
    }
    EXPECT_THROW(hostsim::callFunction(u"Describe", {Value::ofNumber("1e5")}),
                 std::invalid_argument);
}

TEST_F(HostValues, NumberResultsComeBackInTheirDecimalForm) {
    ScopedFunction number(1, u"Number", 1, 1, numberResult);
    for (const char* decimal : {"-50", "0", "-108", "-32764", "2147483647", "-2147483648"}) {
        SCOPED_TRACE(decimal);
        const hostsim::Outcome outcome =
            hostsim::callFunction(u"Number", {Value::ofText(fmwtest::widen(decimal))});
        EXPECT_EQ(outcome.value.kind, Value::Kind::Number);
        EXPECT_EQ(outcome.value, Value::ofNumber(decimal));
    }
}

// Stores the text of parameter 0 with the data type of parameter 1 and answers the host's code.
int16_t storeWithType(int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters,
                      fmx::Data& result) {
    fmwtest::storeText(result, parameters, u"before");
    const auto type = std::stoi(fmwtest::narrow(contents(parameters.AtAsText(1))));
    const fmx::errcode code =
        result.SetAsText(parameters.AtAsText(0), parameters.At(0).GetLocale(), type);
    if (code != 0) {
        fmwtest::storeText(result, parameters, contents(result.GetAsText()) + u" refused");
    }
    return 0;
}

TEST_F(HostValues, StoringTextAsANumberNeedsADecimalAndOtherTypesAreRefused) {
    ScopedFunction store(1, u"Store", 2, 2, storeWithType);
    struct Row {
        std::u16string text;
        const char* type;
        Value expected;
    };
    for (const Row& row : std::vector<Row>{
             {u"abc", "1", Value::ofText(u"abc")},
             {u"12.50", "2", Value::ofNumber("12.5")},
             {u"abc", "2", Value::ofText(u"before refused")},
             {u"abc", "7", Value::ofText(u"before refused")},
         }) {
        SCOPED_TRACE(fmwtest::narrow(row.text) + " as " + row.type);
        const hostsim::Outcome outcome =
            hostsim::callFunction(u"Store", {Value::ofText(row.text), Value::ofNumber(row.type)});
        EXPECT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(outcome.value, row.expected);
    }
}

TEST_F(HostValues, ParameterOutsideTheVectorFailsWithCodeTwo) {
    ScopedFunction probe(
        1, u"Probe", 0, -1,
        [](int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters, fmx::Data&) -> int16_t {
            FMX_Error err{1, 0};
            const auto* data = FM_DataVect_At(reinterpret_cast<const FMX_DataVect*>(&parameters),
                                              parameters.Size(), &err);
            return data == nullptr && err.code == FMX_ErrorGeneral ? 0 : 99;
        });
    EXPECT_EQ(hostsim::callFunction(u"Probe", {Value::ofText(u"a")}).code, 0);
}

TEST_F(HostValues, FixedPointNumbersKeepWholeNumbersExactly) {
    for (int32_t value :
         {0, -50, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        SCOPED_TRACE(value);
        fmx::FixPtAutoPtr number(value, 16);
        EXPECT_EQ(number->AsLong(), value);
        number->AssignInt(-(value / 2));
        EXPECT_EQ(number->AsLong(), -(value / 2));
    }
}

TEST_F(HostValues, SettingsHaveDefaultsAndResetRestoresThem) {
    EXPECT_EQ(hostsim::hostVersion(), 50);
    EXPECT_EQ(hostsim::defaultEncoding(), 3);
    hostsim::setHostVersion(60);
    hostsim::setDefaultEncoding(5);
    EXPECT_EQ(hostsim::hostVersion(), 60);
    EXPECT_EQ(hostsim::defaultEncoding(), 5);
    EXPECT_THROW(hostsim::setDefaultEncoding(0), std::invalid_argument);
    EXPECT_THROW(hostsim::setDefaultEncoding(37), std::invalid_argument);
    hostsim::resetControls();
    EXPECT_EQ(hostsim::hostVersion(), 50);
    EXPECT_EQ(hostsim::defaultEncoding(), 3);
}

} // namespace
