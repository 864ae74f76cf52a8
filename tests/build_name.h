// The build that a suite runs against, by the name that the documentation's results and the
// platform probes are tagged with: windows, linux (the server plug-in) or mac.
#ifndef TGLOT_TESTS_BUILD_NAME_H
#define TGLOT_TESTS_BUILD_NAME_H

namespace tglot_test {

#ifdef _WIN32
constexpr const char* kBuild = "windows";
#elif defined(TGLOT_LINUX_SERVER_PLUGIN)
constexpr const char* kBuild = "linux";
#else
constexpr const char* kBuild = "mac";
#endif

} // namespace tglot_test

#endif // TGLOT_TESTS_BUILD_NAME_H
