// What the encoding functions' tests share: host texts made from and read back as UTF-16
// strings, short spellings of host values, a test handler that lets a helper fill a result
// value inside the host, and the plug-in folder loaded once for the tests that meet the
// functions the way a host does.
#ifndef TGLOT_TESTS_FUNCTIONS_SUPPORT_H
#define TGLOT_TESTS_FUNCTIONS_SUPPORT_H

#include "encoding_names.h"
#include "hostsim/fmwrapper/hostsim.h"
#include "shell/host/fmx.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tglot_test {

// utf8 and numbers 6 to 14, the encodings whose bytes the validity test examines; the reference
// the tests hold the plug-in to.
inline bool IsTested(int encoding) {
    return encoding == 1 || (encoding >= 6 && encoding <= 14);
}

// An ASCII string as code units, one per character.
std::u16string Widened(const char* ascii);

// The host's number of an encoding name (kEncodingNames); a name that is none fails the test and
// gives 0.
int EncodingNumber(const std::string& name);

// A new host text holding exactly these code units.
void SetUnits(fmx::Text& text, const std::u16string& units);
// The code units of a host text.
std::u16string Units(const fmx::Text& text);

// The units of a host text made of `before` once edit has edited it in place.
std::u16string Edited(const std::u16string& before, void (*edit)(fmx::Text&));

// A row of a table of in-place edits: the text before and after the edit.
struct EditRow {
    std::u16string before;
    std::u16string after;
};
void PrintTo(const EditRow& row, std::ostream* out);

// The bytes that the host writes for a text of these units in the encoding, before the first
// zero byte, read from the host itself.
std::string HostBytes(const std::u16string& text, int encoding);
// The text that the host reads from the bytes in the encoding, read from the host itself.
std::u16string HostText(const std::string& bytes, int encoding);
// The bytes as upper-case hexadecimal pairs without separators, "C3A9".
std::u16string HexPairs(const std::string& bytes);

// The code units as hex, "0041 00E9", for failure messages.
std::string Hex(const std::u16string& units);

hostsim::Value Text(std::u16string text, std::string locale = "en_US");
// A text of single-byte characters U+0000..U+00FF, one per byte: with "iso-8859-1" as the
// intermediate encoding its bytes are exactly these.
hostsim::Value Latin1(const std::string& bytes);
hostsim::Value Number(std::string decimal);

// One call of a function and the result it must give.
struct CallRow {
    const char* what;
    std::vector<hostsim::Value> parameters;
    hostsim::Value result;
};

// Calls function with each row's parameters: each call must succeed (code 0) and give the row's
// result, locale included.
void ExpectResults(const std::u16string& function, const std::vector<CallRow>& rows);

// Registers, under the plug-in ID "TSTH", a function of that name that takes any number of
// parameters and runs body on the result value; body must not throw. Unregisters it when the
// returned guard goes.
class TestFunction {
public:
    TestFunction(const std::u16string& name, std::function<void(fmx::Data&)> body);
    ~TestFunction();
    TestFunction(const TestFunction&) = delete;
    TestFunction& operator=(const TestFunction&) = delete;
};

// Live strings of the Core Foundation stand-in; 0 in the Windows builds, which have none.
long LiveCoreFoundationStrings();

#ifndef _WIN32
// Calls function with parameters whose bytes reach the Mac decoder step, once with every
// allocation of Core Foundation's default allocator failing and once with every one but the
// second (the decoder's own allocator, made when its first try gives no string) failing: each
// call must give -108, not the -50 of bytes that are not valid, and leave no Core Foundation
// object alive.
void ExpectNoMemoryFromTheDecoderStep(const std::u16string& function,
                                      const std::vector<hostsim::Value>& parameters);
#endif

// Fails each host call of one call of function in turn, and then every host call from each one
// on, for both failure codes, until a run completes with no injected failure. Every run must leave
// no host or Core Foundation object alive and no exception at the host, and end either in a failed
// calculation, or in `expected`, or in one of `alsoClean` (what the host stores for a failed inner
// evaluation, say); the run without a failure must give `expected`.
void ExpectEveryHostFailureHandled(const std::u16string& function,
                                   const std::vector<hostsim::Value>& parameters,
                                   const hostsim::Value& expected,
                                   const std::vector<hostsim::Value>& alsoClean = {});

// Loads the build's plug-in folder (Transglot and the probe) for the whole test program, before
// the first test, and shuts it down after the last. Call once from a test program's sources;
// defined in plugin_folder.cpp.
void LoadPluginFolderForAllTests();

} // namespace tglot_test

namespace hostsim {
// Readable failure messages for values and outcomes.
void PrintTo(const Value& value, std::ostream* out);
void PrintTo(const Outcome& outcome, std::ostream* out);
} // namespace hostsim

#endif // TGLOT_TESTS_FUNCTIONS_SUPPORT_H
