// TGlot_Version called as a calculation calls it, through the host's registry: each format word
// and what it gives, words that must match nothing, and the locale of the result.
#include "shell_test_support.h"

#include <string>
#include <vector>

namespace {

using hostsim::Value;

// Each test starts with the plug-in loaded by the base fixture and already initialised, so the
// tests go straight to the function call.
class Version : public tglot_test::LoadedPlugin {
protected:
    // The base set-up has to come first, since it loads what initialise then talks to. Host
    // version 50 must be answered with 51; a failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        LoadedPlugin::SetUp();
        ASSERT_EQ(initialise(50), 51);
    }
    // Passes exactly one parameter, so the test of the parameter count goes to callFunction
    // directly.
    static hostsim::Outcome call(const Value& format) {
        return hostsim::callFunction(u"TGlot_Version", {format});
    }
};

// An empty result stands for a word that matches nothing; the call itself must still succeed with
// code 0.
struct FormatRow {
    std::u16string format;
    std::u16string result;
};

// Shows the format between brackets, with any unit outside printable ASCII by its number.
std::ostream& operator<<(std::ostream& out, const FormatRow& row) {
    out << "format [";
    for (char16_t unit : row.format) {
        if (unit >= 0x20 && unit < 0x7F) {
            out << static_cast<char>(unit);
        } else {
            // The cast makes the stream print a decimal number instead of a character: the
            // carriage return in the last row shows as U+13.
            out << "U+" << static_cast<unsigned>(unit);
        }
    }
    return out << "]";
}

class VersionFormats : public Version, public ::testing::WithParamInterface<FormatRow> {};

TEST_P(VersionFormats, GiveTheirText) {
    const FormatRow& row = GetParam();
    const hostsim::Outcome outcome = call(Value::ofText(row.format));
    ASSERT_EQ(outcome.code, 0) << outcome.message;
    // Checked apart from the text, so that an empty result must still be of the text kind.
    EXPECT_EQ(outcome.value.kind, Value::Kind::Text);
    EXPECT_EQ(outcome.value.text, row.result);
}

INSTANTIATE_TEST_SUITE_P(Words, VersionFormats,
                         ::testing::ValuesIn(std::vector<FormatRow>{
                             {u"", u"2.2"},
                             {u"short", u"2.2"},
                             {u"long", u"Korvane Transglot Plug-In 2.2"},
                             {u"platform", tglot_test::kPlatformName},
                             // Compared untrimmed: a blank on either side matches nothing.
                             {u" short", u""},
                             {u"short ", u""},
                             {u" ", u""},
                             {u"version", u""},
                             {u"longer", u""},
                             {u"lon", u""},
                             {u"platform\r", u""},
                         }));

// The number 1 matches no format word, so the outcome is empty text and not an error.
TEST_F(Version, ANumberIsComparedByItsText) {
    const hostsim::Outcome outcome = call(Value::ofNumber("1"));
    ASSERT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.value.kind, Value::Kind::Text);
    EXPECT_EQ(outcome.value.text, u"");
}

TEST_F(Version, TheResultCarriesTheLocaleOfTheParameter) {
    for (const char* locale : {"de_DE", "ja_JP", "en_US"}) {
        // One word that matches and one that doesn't, so the empty result must carry the locale
        // too.
        for (const char16_t* format : {u"long", u"version"}) {
            SCOPED_TRACE(locale);
            const hostsim::Outcome outcome = call(Value::ofText(format, locale));
            ASSERT_EQ(outcome.code, 0) << outcome.message;
            EXPECT_EQ(outcome.value.locale, locale);
        }
    }
}

TEST_F(Version, IsDeclaredWithExactlyOneParameter) {
    EXPECT_NE(hostsim::callFunction(u"TGlot_Version", {}).code, 0);
    EXPECT_NE(
        hostsim::callFunction(u"TGlot_Version", {Value::ofText(u"long"), Value::ofText(u"long")})
            .code,
        0);
}

TEST_F(Version, AnswersInACalculation) {
    const hostsim::Outcome outcome = hostsim::evaluate(u"TGlot_Version ( \"long\" )");
    ASSERT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.value.text, u"Korvane Transglot Plug-In 2.2");
    EXPECT_EQ(hostsim::evaluate(u"External ( \"TGlot_Version\" ; \"platform\" )").value.text,
              tglot_test::kPlatformName);
}

} // namespace
