// fmxhost's command line and standard output where they are bytes already: nothing to convert.
#include "arguments.h"

namespace fmxhost {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void useBinaryStandardOutput() {}

} // namespace fmxhost
