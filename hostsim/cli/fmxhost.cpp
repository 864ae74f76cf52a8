// fmxhost, the command-line host: loads the plug-ins of a folder into the stand-in host, then
// evaluates calculations given with -e, or read line by line from standard input, and prints
// their results. Exit status 0 when every evaluation succeeded, 1 when one failed, 2 for a
// usage or loading error: a plug-in folder or plug-in that cannot be loaded at all, a plug-in
// that could not be loaded, refused to initialise or misbehaved on shutdown, or a folder without
// any plug-in, is reported, and the evaluations still run before the status says so.
#include "arguments.h"
#include "loader.h"
#include "options.h"
#include "report.h"
#include "utf.h"

#include "../fmwrapper/hostsim.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fmxhost {

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitEvaluationFailed = 1;
constexpr int kExitUsage = 2;
constexpr const char* kProgram = "fmxhost: ";
constexpr const char* kPrompt = "fmx> ";
// A UTF-8 byte order mark, which some editors write at the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool standardInputIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

// True when there was something to report.
bool reportProblems(const std::vector<hostsim::PluginProblem>& problems) {
    for (const auto& problem : problems) {
        std::cerr << kProgram << problemText(problem) << "\n";
    }
    return !problems.empty();
}

// The path is UTF-8, as every argument is, whatever the system's own code page.
std::filesystem::path pluginPathOf(const Options& options) {
    return options.plugins ? std::filesystem::u8path(*options.plugins)
                           : hostsim::defaultPluginFolder();
}

// --plugins takes a plug-in or a folder; a file of another form is named for what it is.
std::unique_ptr<hostsim::PluginSet> loadPluginSet(const std::filesystem::path& path) {
    if (hostsim::isPluginPath(path)) {
        return hostsim::PluginSet::loadPlugin(path);
    }
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        throw hostsim::LoadError(path, hostsim::describeFile(path) +
                                           ", not a folder: --plugins takes a plug-in of this "
                                           "host (" +
                                           hostsim::pluginForm() +
                                           ") or the folder that holds plug-ins");
    }
    return hostsim::PluginSet::loadFolder(path);
}

// What fmxhost loaded: the set of plug-ins (none when the path could not be loaded at all), what
// it holds, and the problems met in loading.
struct LoadedPlugins {
    std::unique_ptr<hostsim::PluginSet> set;
    std::vector<hostsim::PluginInfo> plugins;
    std::vector<hostsim::PluginProblem> problems;
};

// A path that cannot be loaded at all (no such folder, a file of another form, a plug-in that
// does not load) is one problem, and the host goes on without plug-ins, as with an empty folder.
LoadedPlugins loadPlugins(const std::filesystem::path& path) {
    try {
        auto set = loadPluginSet(path);
        auto plugins = set->plugins();
        auto problems = set->problems();
        return {std::move(set), std::move(plugins), std::move(problems)};
    } catch (const hostsim::LoadError& error) {
        return {nullptr, {}, {hostsim::PluginProblem{error.path(), {}, error.problem()}}};
    }
}

// Reports what went wrong in loading; true when anything did, a folder without plug-ins too.
bool reportLoading(const LoadedPlugins& loaded, const std::filesystem::path& path) {
    if (reportProblems(loaded.problems)) {
        return true;
    }
    if (loaded.plugins.empty()) {
        std::cerr << kProgram << noPluginText(path, hostsim::otherWordSizePlugins(path)) << "\n";
        return true;
    }
    return false;
}

void traceEvaluations(bool asUnits) {
    hostsim::observePluginEvaluations([asUnits](const hostsim::PluginEvaluation& evaluation) {
        std::cout.flush();
        std::cerr << kProgram << traceText(evaluation, asUnits) << "\n";
    });
}

// The calculation of UTF-8 text, or nothing and the reason in `problem`. A NUL byte is refused
// too: the language has no U+0000 (Char ( 0 ) is empty), and a text of the host ends at one.
std::optional<std::u16string> decodedExpression(const std::string& utf8, const std::string& where,
                                                std::string& problem) {
    const std::size_t nul = utf8.find('\0');
    if (nul != std::string::npos) {
        problem = where + " holds a NUL byte (at byte " + std::to_string(nul + 1) + ")";
        return std::nullopt;
    }
    std::size_t invalidAt = 0;
    auto expression = hostsim::utf::toUtf16(utf8, hostsim::utf::IllFormed::Refuse, &invalidAt);
    if (!expression) {
        problem = where + " is not valid UTF-8 (at byte " + std::to_string(invalidAt + 1) + ")";
    }
    return expression;
}

// An expression of the command line: one that is not UTF-8 is a usage error.
std::u16string expressionOf(const std::string& utf8, const std::string& where) {
    std::string problem;
    auto expression = decodedExpression(utf8, where, problem);
    if (!expression) {
        throw UsageError(problem);
    }
    return *expression;
}

// Evaluates one calculation and prints its result; false when it failed.
bool evaluateAndPrint(const std::string& utf8, const std::u16string& expression, bool asUnits) {
    const hostsim::Outcome outcome = hostsim::evaluate(expression);
    if (outcome.code != 0) {
        const std::string what = outcome.message.empty() ? "evaluation failed (code " +
                                                               std::to_string(outcome.code) + ")"
                                                         : outcome.message;
        std::cout.flush();
        std::cerr << kProgram << utf8 << ": " << what << "\n";
        return false;
    }
    std::cout << resultText(outcome.value, asUnits) << "\n";
    return true;
}

int evaluateArguments(const Options& options, const std::vector<std::u16string>& expressions) {
    int status = kExitSuccess;
    for (std::size_t i = 0; i < expressions.size(); ++i) {
        if (!evaluateAndPrint(options.expressions[i], expressions[i], options.units)) {
            status = kExitEvaluationFailed;
        }
    }
    return status;
}

bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

int evaluateStandardInput(const Options& options) {
    const bool interactive = standardInputIsTerminal();
    int status = kExitSuccess;
    std::string line;
    for (unsigned long number = 1;; ++number) {
        if (interactive) {
            std::cerr << kPrompt << std::flush;
        }
        if (!std::getline(std::cin, line)) {
            break;
        }
        if (number == 1 && line.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
            line.erase(0, kByteOrderMark.size()); // not part of the first calculation
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back(); // a line of a file with CR LF line ends
        }
        if (isBlank(line)) {
            continue;
        }
        // A line that is not UTF-8, or holds a NUL byte, fails alone, as a failed evaluation does.
        std::string problem;
        const auto expression =
            decodedExpression(line, "standard input, line " + std::to_string(number), problem);
        if (!expression) {
            std::cout.flush();
            std::cerr << kProgram << problem << "; the line is not evaluated\n";
            status = kExitEvaluationFailed;
        } else if (!evaluateAndPrint(line, *expression, options.units)) {
            status = kExitEvaluationFailed;
        }
    }
    if (interactive) {
        std::cerr << "\n";
    }
    return status;
}

std::vector<std::u16string> expressionsOf(const Options& options) {
    std::vector<std::u16string> expressions;
    for (std::size_t i = 0; i < options.expressions.size(); ++i) {
        expressions.push_back(
            expressionOf(options.expressions[i], "expression " + std::to_string(i + 1)));
    }
    return expressions;
}

void applySettings(const Options& options) {
    if (options.hostVersion) {
        hostsim::setHostVersion(*options.hostVersion);
    }
    if (options.defaultEncoding) {
        hostsim::setDefaultEncoding(*options.defaultEncoding);
    }
}

int runWithPlugins(const Options& options, const std::vector<std::u16string>& expressions) {
    applySettings(options);
    const std::filesystem::path path = pluginPathOf(options);
    const LoadedPlugins loaded = loadPlugins(path);
    bool loadingFailed = reportLoading(loaded, path);
    if (options.trace) {
        traceEvaluations(options.units);
    }
    if (options.info) {
        printInfo(std::cout, loaded.plugins, loaded.problems, hostsim::registeredFunctions());
    }
    int status = kExitSuccess;
    if (!expressions.empty()) {
        status = evaluateArguments(options, expressions);
    } else if (!options.info) {
        status = evaluateStandardInput(options);
    }
    if (loaded.set && reportProblems(loaded.set->close())) {
        loadingFailed = true;
    }
    return loadingFailed ? kExitUsage : status;
}

int finish(int status) {
    std::cout.flush();
    if (!std::cout) {
        std::cerr << kProgram << "cannot write standard output\n";
        return kExitUsage;
    }
    return status;
}

int run(const std::vector<std::string>& arguments) {
    try {
        const Options options = parseOptions(arguments);
        if (options.help) {
            std::cout << usageText();
            return finish(kExitSuccess);
        }
        if (options.version) {
            std::cout << versionText();
            return finish(kExitSuccess);
        }
        return finish(runWithPlugins(options, expressionsOf(options)));
    } catch (const UsageError& error) {
        std::cerr << kProgram << error.what() << "\n"
                  << "Try 'fmxhost --help' for more information.\n";
    }
    return finish(kExitUsage);
}

} // namespace

} // namespace fmxhost

int main(int argc, char** argv) {
    try {
        fmxhost::useBinaryStandardOutput();
        return fmxhost::run(fmxhost::commandLineArguments(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << "fmxhost: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "fmxhost: unexpected failure\n";
    }
    return 2;
}
