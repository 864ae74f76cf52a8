// The shared support of the encoding functions' tests; see functions_support.h. The plug-in
// folder is loaded by plugin_folder.cpp, built where the stand-in host has a loader.
#include "functions_support.h"

#include "fault_sweep.h"

#ifndef _WIN32
#include "cf_controls.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tglot_test {

// Each char is converted to one char16_t by the string's iterator constructor. That holds for
// ASCII only: where char is signed, a byte from 0x80 up is sign-extended, 0xE9 becoming 0xFFE9.
std::u16string Widened(const char* ascii) {
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

int EncodingNumber(const std::string& name) {
    for (int encoding = 0; encoding < kEncodingNameCount; ++encoding) {
        if (name == kEncodingNames[encoding]) {
            return encoding;
        }
    }
    ADD_FAILURE() << name << " is not an encoding";
    return 0;
}

void SetUnits(fmx::Text& text, const std::u16string& units) {
    // Stands in for the data of an empty string, so that the pointer handed to the host refers to
    // a real unit even when the length is 0.
    static const fmx::unichar16 kNone = 0;
    text.AssignUnicodeWithLength(
        units.empty() ? &kNone : reinterpret_cast<const fmx::unichar16*>(units.data()),
        static_cast<fmx::uint32>(units.size()));
}

std::u16string Units(const fmx::Text& text) {
    std::u16string units(text.GetSize(), u'\0');
    // The buffer already has exactly the text's size, so one call fills it; an empty text needs no
    // call.
    if (!units.empty()) {
        text.GetUnicode(reinterpret_cast<fmx::unichar16*>(units.data()), 0,
                        static_cast<fmx::uint32>(units.size()));
    }
    return units;
}

std::string HostBytes(const std::u16string& text, int encoding) {
    fmx::TextAutoPtr host;
    SetUnits(*host, text);
    // Room for four bytes per unit and a closing zero, so three units get 13 bytes. The string
    // starts out filled with zeros.
    std::string bytes(4 * text.size() + 1, '\0');
    host->GetBytes(bytes.data(), static_cast<fmx::uint32>(bytes.size()), 0, host->GetSize(),
                   encoding);
    // Cuts the unused tail, and also whatever follows a U+0000 of the text itself. Without a zero
    // byte in the buffer, find would give npos and resize would throw.
    bytes.resize(bytes.find('\0'));
    return bytes;
}

std::u16string HostText(const std::string& bytes, int encoding) {
    fmx::TextAutoPtr host;
    // The length is passed along, so bytes after a zero byte are handed over too.
    host->AssignWithLength(bytes.data(), static_cast<fmx::uint32>(bytes.size()), encoding);
    return Units(*host);
}

std::u16string HexPairs(const std::string& bytes) {
    static const char16_t digits[] = u"0123456789ABCDEF";
    std::u16string hex;
    for (const char byte : bytes) {
        // With a signed char, 0xE9 would be -23 and the shift would give a negative index. As 233
        // it picks digits[14] and digits[9], "E9".
        const auto value = static_cast<unsigned char>(byte);
        hex += {digits[value >> 4], digits[value & 15]};
    }
    return hex;
}

std::string Hex(const std::u16string& units) {
    std::string hex;
    for (const char16_t unit : units) {
        // A blank, four digits and the closing zero take six places; a 16-bit unit never needs
        // more than four digits.
        char piece[8];
        std::snprintf(piece, sizeof piece, "%s%04X", hex.empty() ? "" : " ",
                      static_cast<unsigned>(unit));
        hex += piece;
    }
    return hex;
}

hostsim::Value Text(std::u16string text, std::string locale) {
    return hostsim::Value::ofText(std::move(text), std::move(locale));
}

hostsim::Value Latin1(const std::string& bytes) {
    std::u16string text;
    for (const char byte : bytes) {
        // Goes through unsigned char so that byte 0xE9 becomes U+00E9 and not the sign-extended
        // U+FFE9.
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    }
    return Text(text);
}

hostsim::Value Number(std::string decimal) {
    return hostsim::Value::ofNumber(std::move(decimal));
}

namespace {

// One slot serves all TestFunction objects, because the registered handler is a plain function and
// can capture nothing. Keep only one alive at a time: a second replaces the first one's body, and
// destroying either empties the slot.
std::function<void(fmx::Data&)> gTestBody;
constexpr fmx::int16 kTestFunctionId = 1;

// Answers 0 whatever the body did, so a test sees the body's effect in the stored result and not
// in the code.
fmx::errcode RunTestBody(fmx::int16, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data& result) {
    gTestBody(result);
    return 0;
}

} // namespace

TestFunction::TestFunction(const std::u16string& name, std::function<void(fmx::Data&)> body) {
    // Stored before the registration, so that the handler cannot be called without its body.
    gTestBody = std::move(body);
    fmx::QuadCharAutoPtr id('T', 'S', 'T', 'H');
    fmx::TextAutoPtr nameText;
    SetUnits(*nameText, name);
    fmx::ExprEnv::RegisterExternalFunction(*id, kTestFunctionId, *nameText, *nameText, 0, -1,
                                           0xFF01, RunTestBody);
}

TestFunction::~TestFunction() {
    fmx::QuadCharAutoPtr id('T', 'S', 'T', 'H');
    // Unregistered before the body is emptied, since calling an empty std::function throws.
    fmx::ExprEnv::UnRegisterExternalFunction(*id, kTestFunctionId);
    gTestBody = nullptr;
}

long LiveCoreFoundationStrings() {
#ifdef _WIN32
    return 0;
#else
    return hostsim::cf::liveCounts().strings;
#endif
}

#ifndef _WIN32
void ExpectNoMemoryFromTheDecoderStep(const std::u16string& function,
                                      const std::vector<hostsim::Value>& parameters) {
    for (const bool allocatorSpared : {false, true}) {
        SCOPED_TRACE(allocatorSpared ? "failing every allocation but the decoder's allocator"
                                     : "failing every allocation");
        // Taken before failures are switched on; the count after the call must come back to it, so
        // an object left behind on the failure path shows up.
        const long before = hostsim::cf::liveCounts().total();
        if (allocatorSpared) {
            hostsim::cf::failAllocationsFrom(1, {2});
        } else {
            hostsim::cf::failAllocationsFrom(1);
        }
        const hostsim::Outcome outcome = hostsim::callFunction(function, parameters);
        // Read before the injection is ended, and the injection is ended before the checks, so
        // they do not run with allocations failing.
        const std::uint64_t failed = hostsim::cf::failedAllocations();
        hostsim::cf::failAllocationsFrom(0);
        // Without a failed allocation, the run would prove nothing about the handling of one.
        EXPECT_GT(failed, 0u) << "the decoder step was not reached";
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.value, Number("-108"));
        EXPECT_EQ(hostsim::cf::liveCounts().total(), before);
    }
}
#endif

// The checks do not stop the loop, so one run reports every row that differs, each under its own
// name.
void ExpectResults(const std::u16string& function, const std::vector<CallRow>& rows) {
    for (const CallRow& row : rows) {
        SCOPED_TRACE(row.what);
        const hostsim::Outcome outcome = hostsim::callFunction(function, row.parameters);
        EXPECT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(outcome.value, row.result);
    }
}

void ExpectEveryHostFailureHandled(const std::u16string& function,
                                   const std::vector<hostsim::Value>& parameters,
                                   const hostsim::Value& expected,
                                   const std::vector<hostsim::Value>& alsoClean) {
    for (const SweepRow& row : SweepRows({FaultMode::EachCall, FaultMode::FromEachCall})) {
        SCOPED_TRACE(::testing::PrintToString(row));
        // Shared by the two lambdas: the first stores what the call gave, the second judges it.
        hostsim::Outcome outcome;
        const std::uint64_t failing = SweepHostFaults(
            row.mode, row.code, [&] { outcome = hostsim::callFunction(function, parameters); },
            [&](bool failed) {
                if (!failed) {
                    EXPECT_EQ(outcome.code, 0) << outcome.message;
                    EXPECT_EQ(outcome.value, expected);
                } else if (outcome.code == 0 && !(outcome.value == expected)) {
                    EXPECT_NE(std::find(alsoClean.begin(), alsoClean.end(), outcome.value),
                              alsoClean.end())
                        << "a failure reported as a result: " << ::testing::PrintToString(outcome);
                }
            });
        EXPECT_GT(failing, 0u) << "the call made no host call to fail";
    }
}

std::u16string Edited(const std::u16string& before, void (*edit)(fmx::Text&)) {
    fmx::TextAutoPtr text;
    SetUnits(*text, before);
    edit(*text);
    return Units(*text);
}

void PrintTo(const EditRow& row, std::ostream* out) {
    *out << "[" << Hex(row.before) << "] -> [" << Hex(row.after) << "]";
}

} // namespace tglot_test

namespace hostsim {

// A number's units are printed in hex as well, so characters that look alike or do not print can
// be told apart in a message.
void PrintTo(const Value& value, std::ostream* out) {
    *out << (value.kind == Value::Kind::Number ? "number " : "text ") << "["
         << tglot_test::Hex(value.text) << "]";
    if (value.kind == Value::Kind::Text) {
        *out << " locale " << value.locale;
    }
}

void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << "code " << outcome.code << ", ";
    PrintTo(outcome.value, out);
    if (!outcome.message.empty()) {
        *out << " (" << outcome.message << ")";
    }
}

} // namespace hostsim
