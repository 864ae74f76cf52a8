// Runs a program as a child process, the way a user runs fmxhost: arguments and standard input
// in; standard output, standard error and exit status out, all as bytes. One implementation per
// platform: subprocess_posix.cpp (posix_spawn), subprocess_win.cpp (CreateProcessW).
#ifndef TGLOT_TESTS_HOSTSIM_SUBPROCESS_H
#define TGLOT_TESTS_HOSTSIM_SUBPROCESS_H

#include <filesystem>
#include <string>
#include <vector>

namespace tglot_test {

struct Finished {
    std::string out;
    std::string err;
    int status = -1; // the exit status; 128 + the signal on POSIX; -1 when it did not start
};

// Runs program with these arguments (UTF-8; on Windows each reaches the program's UTF-16
// command line as exactly these characters, and a surrogate written in UTF-8's form, as
// "\xED\xA0\x80" for U+D800, as that unit alone) and this standard input. The streams go through
// files in scratch, so that no pipe can fill up.
Finished runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::string& input, const std::filesystem::path& scratch);

// Whether an argument can be any bytes (POSIX), rather than characters (Windows).
bool argumentsAreBytes();

// The command line that CreateProcessW is given for these arguments, each quoted so that the
// C runtime and CommandLineToArgvW split it back into exactly them. On Windows only.
std::wstring windowsCommandLine(const std::vector<std::wstring>& arguments);

} // namespace tglot_test

#endif // TGLOT_TESTS_HOSTSIM_SUBPROCESS_H
