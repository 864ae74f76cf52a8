// fmxhost's command line and standard output on Windows: the arguments come from the UTF-16
// command line (CommandLineToArgvW) and are turned into UTF-8; standard output is put into
// binary mode so that a line ends in "\n" alone, as on every other platform.
#include "arguments.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace fmxhost {

namespace {

struct LocalFreer {
    void operator()(LPWSTR* block) const { LocalFree(block); }
};

// Refuses an argument with an unpaired surrogate, which has no UTF-8 form, rather than read it
// as U+FFFD: the expression would not be the one that was given.
std::string toUtf8(const wchar_t* argument, int position) {
    const int needed = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, argument, -1, nullptr, 0,
                                           nullptr, nullptr);
    if (needed <= 0) {
        throw std::runtime_error("argument " + std::to_string(position) +
                                 " is not valid UTF-16 (an unpaired surrogate)");
    }
    std::string out(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, argument, -1, out.data(), needed, nullptr,
                        nullptr);
    out.resize(static_cast<std::size_t>(needed) - 1); // without the terminating zero
    return out;
}

} // namespace

std::vector<std::string> commandLineArguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    std::unique_ptr<LPWSTR, LocalFreer> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!arguments) {
        throw std::runtime_error("cannot read the command line");
    }
    std::vector<std::string> out;
    for (int i = 1; i < count; ++i) {
        out.push_back(toUtf8(arguments.get()[i], i));
    }
    return out;
}

void useBinaryStandardOutput() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

} // namespace fmxhost
