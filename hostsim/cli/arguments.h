// How fmxhost meets its platform's command line and standard output: the arguments after the
// program's name as UTF-8, and standard output set to write exactly the bytes it is given, so
// that the same expressions give the same bytes on every platform.
#ifndef TGLOT_HOSTSIM_CLI_ARGUMENTS_H
#define TGLOT_HOSTSIM_CLI_ARGUMENTS_H

#include <string>
#include <vector>

namespace fmxhost {

// On Windows the arguments are read as UTF-16 from the process's command line (argv holds them
// in the ANSI code page, which loses what it cannot show); elsewhere they are argv as given.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// On Windows standard output is switched to binary mode (no "\r" before "\n"); elsewhere it
// already is.
void useBinaryStandardOutput();

} // namespace fmxhost

#endif // TGLOT_HOSTSIM_CLI_ARGUMENTS_H
