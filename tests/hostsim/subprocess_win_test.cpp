// Tests of the Windows command line that the test runner builds: CommandLineToArgvW, which
// splits it as the C runtime does, gives back exactly the arguments it was made from.
#include "subprocess.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct LocalFreer {
    void operator()(LPWSTR* block) const { LocalFree(block); }
};

std::vector<std::wstring> splitCommandLine(const std::wstring& line) {
    int count = 0;
    std::unique_ptr<LPWSTR, LocalFreer> arguments(CommandLineToArgvW(line.c_str(), &count));
    if (!arguments) {
        return {};
    }
    return std::vector<std::wstring>(arguments.get(), arguments.get() + count);
}

TEST(WindowsCommandLine, SplitsBackIntoTheSameArguments) {
    const std::vector<std::wstring> rows[] = {
        {L"plain", L"two words", L""},
        {L"a\"b", L"\"", L"\"\"", L"x\"y\"z"},
        {L"a\\b", L"a\\\\b", L"trailing\\", L"trailing two\\\\", L"\\\"", L"\\\\\"q"},
        {L"tab\there", L"line\nend", L"\u00B6\u00E9\U0001F600", L"-e",
         L"External ( \"Probe_Echo\" ; \"a\\\"b\\\\c\\\u00B6d\u00B6e\" )"},
    };
    for (const auto& arguments : rows) {
        std::vector<std::wstring> withProgram{L"C:\\Program Files\\x\\fmxhost.exe"};
        withProgram.insert(withProgram.end(), arguments.begin(), arguments.end());
        const std::wstring line = tglot_test::windowsCommandLine(withProgram);
        SCOPED_TRACE(std::string(line.begin(), line.end()));
        EXPECT_EQ(splitCommandLine(line), withProgram);
    }
}

} // namespace
