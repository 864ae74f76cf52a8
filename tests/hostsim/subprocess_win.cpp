// Running a child process on Windows: CreateProcessW with a command line quoted by the C
// runtime's rules, and its standard streams on inheritable file handles.
#include "subprocess.h"

#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace tglot_test {

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kQuote = L'"';
constexpr wchar_t kBackslash = L'\\';
constexpr const wchar_t* kCharactersThatNeedQuotes = L" \t\n\v\"";

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// U+D800 to U+DFFF in UTF-8's three-byte form: ED A0..BF 80..BF.
constexpr unsigned char kSurrogateLead = 0xED;
constexpr unsigned char kSurrogateSecondLeast = 0xA0;
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationTag = 0x80;
constexpr unsigned char kPayloadMask = 0x3F;
constexpr unsigned kPayloadBits = 6;
constexpr wchar_t kThreeByteBase = 0xD000; // what ED contributes
constexpr std::size_t kSurrogateLength = 3;

bool isContinuation(unsigned char byte) {
    return (byte & kContinuationMask) == kContinuationTag;
}

// The surrogate that the three bytes at `at` would encode, were UTF-8 to allow one, or zero.
wchar_t encodedSurrogate(const std::string& bytes, std::size_t at) {
    if (at + kSurrogateLength > bytes.size()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    const auto third = static_cast<unsigned char>(bytes[at + 2]);
    if (lead != kSurrogateLead || second < kSurrogateSecondLeast || !isContinuation(second) ||
        !isContinuation(third)) {
        return 0;
    }
    return static_cast<wchar_t>(kThreeByteBase | ((second & kPayloadMask) << kPayloadBits) |
                                (third & kPayloadMask));
}

std::wstring wideFromWellFormed(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int needed =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (needed <= 0) {
        throw std::invalid_argument("an argument is not UTF-8: " + utf8);
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), needed);
    return wide;
}

// UTF-8, where a surrogate written as if UTF-8 allowed it stands for that unit alone, so that a
// test can give a program an argument with an unpaired surrogate.
std::wstring wideFromUtf8(const std::string& utf8) {
    std::wstring wide;
    std::size_t start = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const wchar_t surrogate = encodedSurrogate(utf8, at);
        if (surrogate != 0) {
            wide += wideFromWellFormed(utf8.substr(start, at - start));
            wide += surrogate;
            at += kSurrogateLength - 1;
            start = at + 1;
        }
    }
    return wide + wideFromWellFormed(utf8.substr(start));
}

// Backslashes are literal except before a quotation mark, where each pair stands for one; so a
// run of them before a quotation mark, or before the closing one, is doubled.
void appendQuoted(std::wstring& line, const std::wstring& argument) {
    if (!argument.empty() &&
        argument.find_first_of(kCharactersThatNeedQuotes) == std::wstring::npos) {
        line += argument;
        return;
    }
    line += kQuote;
    std::size_t backslashes = 0;
    for (const wchar_t unit : argument) {
        if (unit == kBackslash) {
            ++backslashes;
            continue;
        }
        if (unit == kQuote) {
            line.append(backslashes * 2 + 1, kBackslash);
        } else {
            line.append(backslashes, kBackslash);
        }
        line += unit;
        backslashes = 0;
    }
    line.append(backslashes * 2, kBackslash);
    line += kQuote;
}

Handle openForChild(const fs::path& file, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE handle = CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inheritable, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open " + file.string());
    }
    return Handle(handle);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Starts the child and waits for it; its exit code, or -1 when it did not start.
int runToExit(const fs::path& program, std::wstring commandLine, HANDLE in, HANDLE out,
              HANDLE err) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return -1;
    }
    const Handle thread(process.hThread);
    const Handle child(process.hProcess);
    WaitForSingleObject(child.get(), INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(child.get(), &code)) {
        return -1;
    }
    return static_cast<int>(code);
}

} // namespace

std::wstring windowsCommandLine(const std::vector<std::wstring>& arguments) {
    std::wstring line;
    for (const auto& argument : arguments) {
        if (!line.empty()) {
            line += L' ';
        }
        appendQuoted(line, argument);
    }
    return line;
}

Finished runProgram(const fs::path& program, const std::vector<std::string>& arguments,
                    const std::string& input, const fs::path& scratch) {
    const fs::path in = scratch / "stdin", out = scratch / "stdout", err = scratch / "stderr";
    std::ofstream(in, std::ios::binary) << input;
    const fs::path absolute = fs::absolute(program).make_preferred();
    std::vector<std::wstring> wide{absolute.wstring()};
    for (const auto& argument : arguments) {
        wide.push_back(wideFromUtf8(argument));
    }
    Finished run;
    {
        const Handle inHandle = openForChild(in, GENERIC_READ, OPEN_EXISTING);
        const Handle outHandle = openForChild(out, GENERIC_WRITE, CREATE_ALWAYS);
        const Handle errHandle = openForChild(err, GENERIC_WRITE, CREATE_ALWAYS);
        run.status = runToExit(absolute, windowsCommandLine(wide), inHandle.get(), outHandle.get(),
                               errHandle.get());
    }
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

bool argumentsAreBytes() {
    return false;
}

} // namespace tglot_test
