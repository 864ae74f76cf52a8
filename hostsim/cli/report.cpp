// fmxhost's output formats: result lines, the --info listing, problem reports and trace lines.
#include "report.h"

#include "utf.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace fmxhost {

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kBackslash = u'\\';
constexpr char16_t kPilcrow = u'\u00B6';
constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kFirstPrintable = u' ';
constexpr char16_t kDelete = 0x7F;

// The characters that a backslash escapes inside a literal.
bool isEscapedInLiterals(char16_t unit) {
    return unit == kQuote || unit == kBackslash || unit == kPilcrow;
}

// literalText's literal, as UTF-16.
std::u16string literal16(std::u16string_view text) {
    std::u16string literal = u"\"";
    for (char16_t unit : text) {
        if (isEscapedInLiterals(unit)) {
            literal += kBackslash;
            literal += unit;
        } else if (unit == kCarriageReturn) {
            literal += kPilcrow;
        } else if (unit < kFirstPrintable || unit == kDelete) {
            const std::string code = std::to_string(static_cast<unsigned>(unit));
            literal += u"\" & Char ( " + std::u16string(code.begin(), code.end()) + u" ) & \"";
        } else {
            literal += unit;
        }
    }
    literal += u"\"";
    return literal;
}

// The unit of a literal's text that starts at `at`, read as the language reads it (\" \\ \¶
// escaped, a bare ¶ a carriage return, a backslash before anything else itself); moves past it.
char16_t takeLiteralUnit(std::u16string_view source, std::size_t& at) {
    const char16_t unit = source[at++];
    if (unit == kBackslash && at < source.size() && isEscapedInLiterals(source[at])) {
        return source[at++];
    }
    return unit == kPilcrow ? kCarriageReturn : unit;
}

using FunctionsById = std::map<std::string, std::vector<hostsim::RegisteredFunction>>;

FunctionsById groupById(const std::vector<hostsim::RegisteredFunction>& functions) {
    FunctionsById groups;
    for (const auto& function : functions) {
        groups[function.pluginId].push_back(function);
    }
    return groups;
}

// The functions of one plug-in, their numbers right-aligned to the widest of them.
void printFunctions(std::ostream& out, const std::string& id,
                    const std::vector<hostsim::RegisteredFunction>& functions) {
    std::size_t width = 0;
    for (const auto& function : functions) {
        width = std::max(width, std::to_string(function.functionId).size());
    }
    out << "  functions registered under " << id << ":\n";
    for (const auto& function : functions) {
        const std::string number = std::to_string(function.functionId);
        out << "    " << std::string(width - number.size(), ' ') << number << "  "
            << hostsim::utf::toUtf8(function.prototype) << "  ("
            << parameterCountText(function.minArgs, function.maxArgs) << ")\n";
    }
}

void printPlugin(std::ostream& out, const hostsim::PluginInfo& plugin,
                 const FunctionsById& groups) {
    out << hostsim::utf::toUtf8(plugin.name) << "\n"
        << "  path:        " << plugin.path.u8string() << "\n"
        << "  description: " << hostsim::utf::toUtf8(plugin.description) << "\n"
        << "  options:     " << hostsim::utf::toUtf8(plugin.options) << "\n";
    const auto group = groups.find(plugin.pluginId);
    if (plugin.pluginId.empty() || group == groups.end()) {
        out << "  no functions registered\n";
    } else {
        printFunctions(out, plugin.pluginId, group->second);
    }
}

} // namespace

std::string parameterCountText(int16_t least, int16_t greatest) {
    const auto counted = [](int count) {
        return std::to_string(count) + (count == 1 ? " parameter" : " parameters");
    };
    if (greatest < 0) {
        return least <= 0 ? "any number of parameters" : "at least " + counted(least);
    }
    if (least == greatest) {
        return counted(least);
    }
    return std::to_string(least) + " to " + counted(greatest);
}

std::string unitsText(std::u16string_view units) {
    std::string text;
    char unit[16];
    for (char16_t code : units) {
        std::snprintf(unit, sizeof unit, "U+%04X", static_cast<unsigned>(code));
        text += text.empty() ? "" : " ";
        text += unit;
    }
    return text;
}

std::string resultText(const hostsim::Value& value, bool asUnits) {
    return asUnits ? unitsText(value.text) : hostsim::utf::toUtf8(value.text);
}

std::string problemText(const hostsim::PluginProblem& problem) {
    std::string text = problem.path.u8string();
    if (!problem.name.empty()) {
        text += " (" + hostsim::utf::toUtf8(problem.name) + ")";
    }
    return text + ": " + problem.problem;
}

std::string noPluginText(const std::filesystem::path& folder,
                         const hostsim::OtherWordSizePlugins& others) {
    std::string text =
        folder.u8string() + ": no plug-in found (a plug-in is " + hostsim::pluginForm() + ")";
    if (others.files.empty()) {
        return text;
    }
    for (std::size_t i = 0; i < others.files.size(); ++i) {
        text += i == 0 ? "; it holds " : ", ";
        text += others.files[i].filename().u8string();
    }
    const std::string hosts = std::to_string(others.wordSize) + "-bit host";
    return text + ", named as plug-ins of " + hosts + "s: a " + hosts + " loads them";
}

std::string literalText(std::u16string_view text) {
    return hostsim::utf::toUtf8(literal16(text));
}

std::string expressionText(std::u16string_view expression) {
    std::u16string shown;
    std::size_t at = 0;
    while (at < expression.size()) {
        if (expression[at] != kQuote) {
            shown += expression[at++];
            continue;
        }
        std::u16string text;
        for (++at; at < expression.size() && expression[at] != kQuote;) {
            text += takeLiteralUnit(expression, at);
        }
        std::u16string literal = literal16(text);
        if (at < expression.size()) {
            ++at; // the closing quotation mark
        } else {
            literal.pop_back(); // never closed in the expression
        }
        shown += literal;
    }
    return hostsim::utf::toUtf8(shown);
}

std::string traceText(const hostsim::PluginEvaluation& evaluation, bool asUnits) {
    const hostsim::Outcome& outcome = evaluation.outcome;
    std::string text = "trace: " + expressionText(evaluation.expression) + " => ";
    if (outcome.code != 0) {
        return text + "failed with code " + std::to_string(outcome.code) + ": " + outcome.message;
    }
    const bool isText = outcome.value.kind == hostsim::Value::Kind::Text;
    return text + (isText && !asUnits ? literalText(outcome.value.text)
                                      : resultText(outcome.value, asUnits));
}

void printInfo(std::ostream& out, const std::vector<hostsim::PluginInfo>& plugins,
               const std::vector<hostsim::PluginProblem>& problems,
               const std::vector<hostsim::RegisteredFunction>& functions) {
    const FunctionsById groups = groupById(functions);
    std::set<std::string> shown;
    bool first = true;
    for (const auto& plugin : plugins) {
        out << (first ? "" : "\n");
        first = false;
        printPlugin(out, plugin, groups);
        shown.insert(plugin.pluginId);
    }
    for (const auto& [id, group] : groups) {
        if (shown.count(id) == 0) {
            out << (first ? "" : "\n") << "(no loaded plug-in has the ID " << id << ")\n";
            first = false;
            printFunctions(out, id, group);
        }
    }
    for (const auto& problem : problems) {
        out << (first ? "" : "\n") << "problem: " << problemText(problem) << "\n";
        first = false;
    }
    if (first) {
        out << "no plug-ins loaded\n";
    }
}

} // namespace fmxhost
