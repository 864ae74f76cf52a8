// Helpers of the FMWrapper stand-in's tests: a fixture that starts each test from fresh controls
// and ends it with no live host objects, texts made and read through the FM_ functions, and
// registrations of handlers that the tests define themselves.
#ifndef TGLOT_TESTS_HOSTSIM_FMWRAPPER_TEST_SUPPORT_H
#define TGLOT_TESTS_HOSTSIM_FMWRAPPER_TEST_SUPPORT_H

#include "hostsim/fmwrapper/hostsim.h"
#include "shell/host/fmx.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {
// Readable failure messages for values: kind, text (non-ASCII as code units) and locale.
inline void PrintTo(const Value& value, std::ostream* os) {
    *os << (value.kind == Value::Kind::Number ? "number " : "text ") << '"';
    for (char16_t unit : value.text) {
        if (unit >= 0x20 && unit < 0x7F) {
            *os << static_cast<char>(unit);
        } else {
            *os << "\\u" << std::hex << static_cast<unsigned>(unit) << std::dec;
        }
    }
    *os << "\" (" << value.locale << ")";
}
} // namespace hostsim

namespace fmwtest {

// Every test starts with fresh controls and must leave no host object alive.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override { hostsim::resetControls(); }
    void TearDown() override {
        hostsim::resetControls();
        EXPECT_EQ(hostsim::liveObjects().total(), 0) << "host objects left alive";
    }
};

inline void setText(fmx::Text& text, std::u16string_view units) {
    text.AssignUnicodeWithLength(reinterpret_cast<const fmx::unichar16*>(units.data()),
                                 static_cast<fmx::uint32>(units.size()));
}

inline std::u16string contents(const fmx::Text& text) {
    std::u16string out(text.GetSize(), u'\0');
    text.GetUnicode(reinterpret_cast<fmx::unichar16*>(out.data()), 0,
                    static_cast<fmx::uint32>(out.size()));
    return out;
}

inline std::string narrow(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) {
        out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return out;
}

inline std::u16string widen(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

// A function registered under the test plug-in ID "TEST" for the scope of a test.
class ScopedFunction {
public:
    ScopedFunction(int16_t functionId, std::u16string_view name, int16_t minArgs, int16_t maxArgs,
                   fmx::ExtPluginType handler)
        : functionId_(functionId) {
        fmx::QuadCharAutoPtr id('T', 'E', 'S', 'T');
        fmx::TextAutoPtr nameText;
        fmx::TextAutoPtr prototype;
        setText(*nameText, name);
        setText(*prototype, std::u16string(name) + u"( x )");
        answer_ = fmx::ExprEnv::RegisterExternalFunction(*id, functionId, *nameText, *prototype,
                                                         minArgs, maxArgs, 0, handler);
    }
    ~ScopedFunction() {
        if (answer_ == 0) {
            fmx::QuadCharAutoPtr id('T', 'E', 'S', 'T');
            fmx::ExprEnv::UnRegisterExternalFunction(*id, functionId_);
        }
    }
    ScopedFunction(const ScopedFunction&) = delete;
    ScopedFunction& operator=(const ScopedFunction&) = delete;
    int16_t answer() const { return answer_; }

private:
    int16_t functionId_;
    int16_t answer_ = 0;
};

// Stores a text result with the locale of the first parameter (or of the result itself).
inline void storeText(fmx::Data& result, const fmx::DataVect& parameters,
                      std::u16string_view text) {
    fmx::TextAutoPtr out;
    setText(*out, text);
    const fmx::Locale& locale =
        parameters.Size() > 0 ? parameters.At(0).GetLocale() : result.GetLocale();
    result.SetAsText(*out, locale);
}

inline void storeNumber(fmx::Data& result, int32_t value) {
    fmx::FixPtAutoPtr number(0, 16);
    number->AssignInt(value);
    result.SetAsNumber(*number);
}

} // namespace fmwtest

#endif // TGLOT_TESTS_HOSTSIM_FMWRAPPER_TEST_SUPPORT_H
