// Host values through the FM_ functions: parameters as texts with their locales or as numbers
// whose text is the decimal form, numbers stored as results, storing with a data type the value
// cannot have, stored texts independent of the texts they were stored from, the host's numbers,
// and the settings.
#include "fmwrapper_test_support.h"
#include "hostsim/fmwrapper/host_objects.h"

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
    for (const char* decimal : {"-50", "0", "1", "-1", "9", "10", "-9", "-10", "-108", "-32764",
                                "2147483647", "-2147483648"}) {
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

// A change that a plug-in makes to its own text after storing it as the result, and the text's
// units that the change must leave.
struct TextChange {
    const char* name;
    void (*change)(fmx::Text& text);
    std::u16string after; // of the text u"Grüße aus Köln"
};

fmx::Text& appended(fmx::Text& text, std::u16string_view units) {
    fmx::TextAutoPtr piece;
    fmwtest::setText(*piece, units);
    text.AppendText(*piece);
    return text;
}

const std::vector<TextChange>& textChanges() {
    static const std::vector<TextChange> changes{
        {"append", [](fmx::Text& t) { appended(t, u"!"); }, u"Grüße aus Köln!"},
        {"append itself", [](fmx::Text& t) { t.AppendText(t); }, u"Grüße aus KölnGrüße aus Köln"},
        {"insert itself", [](fmx::Text& t) { t.InsertText(t, 5); },
         u"GrüßeGrüße aus Köln aus Köln"},
        {"delete", [](fmx::Text& t) { t.DeleteText(0, 6); }, u"aus Köln"},
        {"delete nothing", [](fmx::Text& t) { t.DeleteText(3, 0); }, u"Grüße aus Köln"},
        {"lower case", [](fmx::Text& t) { t.Lowercase(); }, u"grüße aus köln"},
        {"assign bytes", [](fmx::Text& t) { t.Assign("neu"); }, u"neu"},
        {"assign units", [](fmx::Text& t) { fmwtest::setText(t, u"Zürich"); }, u"Zürich"},
        {"read only", [](fmx::Text& t) { (void)fmwtest::contents(t); }, u"Grüße aus Köln"},
    };
    return changes;
}

constexpr int16_t kChangeWentWrong = 77;

// Stores a text of its own as the result, applies change number parameter 1 to that text, and
// answers kChangeWentWrong unless the text then holds what the change must leave.
int16_t storeThenChange(int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters,
                        fmx::Data& result) {
    const TextChange& row =
        textChanges().at(std::stoul(fmwtest::narrow(contents(parameters.AtAsText(1)))));
    fmx::TextAutoPtr own;
    fmwtest::setText(*own, u"Grüße aus Köln");
    result.SetAsText(*own, parameters.At(0).GetLocale());
    row.change(*own);
    return contents(*own) == row.after ? 0 : kChangeWentWrong;
}

TEST_F(HostValues, AStoredTextKeepsItsUnitsWhateverTheTextStoredFromUndergoes) {
    ScopedFunction store(1, u"StoreThenChange", 2, 2, storeThenChange);
    for (std::size_t i = 0; i < textChanges().size(); ++i) {
        SCOPED_TRACE(textChanges()[i].name);
        const hostsim::Outcome outcome = hostsim::callFunction(
            u"StoreThenChange",
            {Value::ofText(u"", "de_DE"), Value::ofText(fmwtest::widen(std::to_string(i)))});
        EXPECT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(outcome.value, Value::ofText(u"Grüße aus Köln", "de_DE"));
    }
}

// Stores a text of its own, then has the host store an evaluation's outcome in the same result,
// and answers kChangeWentWrong unless its own text is still what it was.
int16_t storeThenEvaluateIntoResult(int16_t, const fmx::ExprEnv& env,
                                    const fmx::DataVect& parameters, fmx::Data& result) {
    fmx::TextAutoPtr own;
    fmwtest::setText(*own, contents(parameters.AtAsText(0)));
    result.SetAsText(*own, parameters.At(0).GetLocale());
    fmx::TextAutoPtr expression;
    fmwtest::setText(*expression, u"\"replaced\"");
    env.Evaluate(*expression, result);
    return contents(*own) == contents(parameters.AtAsText(0)) ? 0 : kChangeWentWrong;
}

TEST_F(HostValues, ChangingAStoredResultLeavesTheTextItWasStoredFrom) {
    ScopedFunction store(1, u"StoreThenEvaluate", 1, 1, storeThenEvaluateIntoResult);
    const hostsim::Outcome outcome =
        hostsim::callFunction(u"StoreThenEvaluate", {Value::ofText(u"original")});
    EXPECT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.value, Value::ofText(u"replaced"));
}

// Stores a text of its own with the units of parameter 0, then appends to that text, and answers
// kChangeWentWrong unless its own text then holds the units and the appended piece.
int16_t storeThenAppend(int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters,
                        fmx::Data& result) {
    const std::u16string units = contents(parameters.AtAsText(0));
    fmx::TextAutoPtr own;
    fmwtest::setText(*own, units);
    result.SetAsText(*own, parameters.At(0).GetLocale());
    appended(*own, u"!");
    return contents(*own) == units + u"!" ? 0 : kChangeWentWrong;
}

// A stored text of up to TextUnits::kCopiedUnits units is a copy, a longer one shares the
// units: on both sides of the limit, a change to either text leaves the other as it was.
TEST_F(HostValues, StoredTextsOnBothSidesOfTheCopiedLimitAreIndependent) {
    ScopedFunction append(1, u"StoreThenAppend", 1, 1, storeThenAppend);
    ScopedFunction evaluate(2, u"StoreThenEvaluate", 1, 1, storeThenEvaluateIntoResult);
    constexpr std::size_t kLimit = hostsim::detail::TextUnits::kCopiedUnits;
    for (std::size_t length : {std::size_t{1}, std::size_t{16}, kLimit, kLimit + 1, 4 * kLimit}) {
        SCOPED_TRACE(length);
        std::u16string text;
        for (std::size_t k = 0; k < length; ++k) {
            text.push_back(static_cast<char16_t>(u'a' + k % 26));
        }
        const hostsim::Outcome appendedTo =
            hostsim::callFunction(u"StoreThenAppend", {Value::ofText(text, "de_DE")});
        EXPECT_EQ(appendedTo.code, 0) << appendedTo.message;
        EXPECT_EQ(appendedTo.value, Value::ofText(text, "de_DE"));
        const hostsim::Outcome evaluated =
            hostsim::callFunction(u"StoreThenEvaluate", {Value::ofText(text)});
        EXPECT_EQ(evaluated.code, 0) << evaluated.message;
        EXPECT_EQ(evaluated.value, Value::ofText(u"replaced"));
    }
}

// The parameters that a caller lends to a call: stored as the result, one outlives the caller's
// vector; a text stored into itself stays what it was.
TEST_F(HostValues, AParameterStoredAsTheResultOutlivesTheCallersValues) {
    ScopedFunction echo(1, u"EchoTwice", 1, 1,
                        [](int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters,
                           fmx::Data& result) -> int16_t {
                            result.SetAsText(parameters.AtAsText(0), parameters.At(0).GetLocale());
                            result.SetAsText(result.GetAsText(), result.GetLocale());
                            return 0;
                        });
    const std::u16string text(5000, u'é');
    std::vector<Value> parameters{Value::ofText(text, "fr_FR")};
    hostsim::Outcome outcome = hostsim::callFunction(u"EchoTwice", parameters);
    parameters.clear();
    parameters.shrink_to_fit();
    EXPECT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.value, Value::ofText(text, "fr_FR"));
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
