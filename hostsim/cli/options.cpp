// Reading fmxhost's arguments: options with their values (as the next argument or after "="),
// -e repeatable and kept in order, numbers checked whole and in range, encoding names checked
// against the host's table.
#include "options.h"

#include "../fmwrapper/codecs.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace fmxhost {

namespace {

std::string lowercase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

int16_t hostVersionOf(const std::string& text) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end ||
        value < std::numeric_limits<int16_t>::min() ||
        value > std::numeric_limits<int16_t>::max()) {
        throw UsageError("--host-version: '" + text + "' is not a whole number from " +
                         std::to_string(std::numeric_limits<int16_t>::min()) + " to " +
                         std::to_string(std::numeric_limits<int16_t>::max()));
    }
    return static_cast<int16_t>(value);
}

std::string encodingNames() {
    std::string names;
    for (int encoding = 1; encoding < hostsim::codecs::kEncodingCount; ++encoding) {
        names += encoding == 1 ? "" : ", ";
        names += hostsim::codecs::encodingName(encoding);
    }
    return names;
}

// The encoding that "default" is to stand for: any table name but "default" itself.
int32_t defaultEncodingOf(const std::string& text) {
    const std::string name = lowercase(text);
    for (int encoding = 1; encoding < hostsim::codecs::kEncodingCount; ++encoding) {
        if (name == hostsim::codecs::encodingName(encoding)) {
            return encoding;
        }
    }
    throw UsageError("--default-encoding: unknown encoding '" + text +
                     "'; one of: " + encodingNames());
}

// Walks the arguments, handing out option names and their values.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    bool next() {
        if (index_ >= arguments_.size()) {
            return false;
        }
        split(arguments_[index_++]);
        return true;
    }
    const std::string& option() const { return option_; }
    bool hasAttachedValue() const { return attached_.has_value(); }

    std::string value() {
        if (attached_) {
            return *attached_;
        }
        if (index_ >= arguments_.size()) {
            throw UsageError(option_ + " needs a value");
        }
        return arguments_[index_++];
    }

private:
    // "--name=value" and "-eEXPR" carry their value in the same argument.
    void split(const std::string& argument) {
        attached_.reset();
        option_ = argument;
        if (argument.rfind("--", 0) == 0) {
            const auto equals = argument.find('=');
            if (equals != std::string::npos) {
                option_ = argument.substr(0, equals);
                attached_ = argument.substr(equals + 1);
            }
        } else if (argument.size() > 2 && argument.rfind("-e", 0) == 0) {
            option_ = "-e";
            attached_ = argument.substr(2);
        }
    }

    const std::vector<std::string>& arguments_;
    std::size_t index_ = 0;
    std::string option_;
    std::optional<std::string> attached_;
};

void refuseValue(const ArgumentReader& reader) {
    if (reader.hasAttachedValue()) {
        throw UsageError(reader.option() + " takes no value");
    }
}

} // namespace

Options parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    ArgumentReader reader(arguments);
    while (reader.next()) {
        const std::string& option = reader.option();
        if (option == "-e" || option == "--eval") {
            options.expressions.push_back(reader.value());
        } else if (option == "--plugins") {
            options.plugins = reader.value();
            if (options.plugins->empty()) {
                throw UsageError("--plugins needs a path");
            }
        } else if (option == "--host-version") {
            options.hostVersion = hostVersionOf(reader.value());
        } else if (option == "--default-encoding") {
            options.defaultEncoding = defaultEncodingOf(reader.value());
        } else if (option == "--info") {
            refuseValue(reader);
            options.info = true;
        } else if (option == "--units") {
            refuseValue(reader);
            options.units = true;
        } else if (option == "--trace") {
            refuseValue(reader);
            options.trace = true;
        } else if (option == "--help" || option == "-h") {
            refuseValue(reader);
            options.help = true;
        } else if (option == "--version") {
            refuseValue(reader);
            options.version = true;
        } else if (!option.empty() && option[0] == '-') {
            throw UsageError("unknown option '" + option + "'");
        } else {
            throw UsageError("unexpected argument '" + option + "' (expressions go after -e)");
        }
    }
    return options;
}

const char* usageText() {
    return "Usage: fmxhost [options] [-e EXPRESSION]...\n"
           "Loads the plug-ins of a folder into the stand-in host and evaluates calculations:\n"
           "each -e EXPRESSION in order, or, without -e, each line of standard input.\n"
           "Each result is printed as UTF-8 on a line of its own.\n"
           "\n"
           "Options:\n"
           "  -e, --eval EXPRESSION     evaluate EXPRESSION (repeatable)\n"
           "  --plugins PATH            load the plug-ins of folder PATH, or the one plug-in\n"
           "                            PATH (default: the folder plugins beside fmxhost's\n"
           "                            own folder, or $TGLOT_PLUGIN_DIR when set)\n"
           "  --info                    list each plug-in's name, description, options string\n"
           "                            and registered functions\n"
           "  --host-version N          announce interface version N on initialise (default 50)\n"
           "  --default-encoding NAME   the encoding that encoding 0, \"default\", stands for\n"
           "                            (default windows-1252), e.g. x-mac-roman\n"
           "  --units                   show results as UTF-16 code units (U+0061 U+00E9)\n"
           "  --trace                   report on standard error each calculation that a\n"
           "                            plug-in asks the host to evaluate, with its result\n"
           "                            or error\n"
           "  --version                 print fmxhost's version and exit\n"
           "  -h, --help                show this text\n"
           "\n"
           "Exit status: 0 when every evaluation succeeded, 1 when one failed, 2 for a usage\n"
           "or loading error (a plug-in folder or plug-in that could not be loaded or\n"
           "initialised, or no plug-in at all; the evaluations still run).\n";
}

std::string versionText() {
    return std::string("fmxhost ") + FMXHOST_VERSION +
           ", the command-line stand-in host of Transglot (not the real host)\n";
}

} // namespace fmxhost
