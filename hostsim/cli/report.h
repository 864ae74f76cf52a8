// What fmxhost writes: results as UTF-8 text or as code units, the --info listing of plug-ins
// and their functions, the one-line reports of plug-ins that were skipped or misbehaved, and
// the --trace lines of plug-ins' evaluations.
#ifndef TGLOT_HOSTSIM_CLI_REPORT_H
#define TGLOT_HOSTSIM_CLI_REPORT_H

#include "loader.h"

#include "../fmwrapper/hostsim.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fmxhost {

// "U+0061 U+00E9": each code unit, four hex digits or more, separated by one blank.
std::string unitsText(std::u16string_view units);

// "1 parameter", "1 to 3 parameters", "at least 2 parameters"; a negative greatest count means
// no maximum.
std::string parameterCountText(int16_t least, int16_t greatest);

// A result's line, without its newline.
std::string resultText(const hostsim::Value& value, bool asUnits);

// "<path> (<name>): <problem>".
std::string problemText(const hostsim::PluginProblem& problem);

// "<folder>: no plug-in found (a plug-in is ...)", and when the folder holds plug-ins of the other
// word size, "; it holds <names>, named as plug-ins of <n>-bit hosts: a <n>-bit host loads them".
std::string noPluginText(const std::filesystem::path& folder,
                         const hostsim::OtherWordSizePlugins& others);

// A text written as the calculation language would write it, so that what cannot be seen shows:
// between quotation marks, with \" \\ \¶ escaped, a carriage return as ¶, and any other control
// character as " & Char ( n ) & " (the literal closed, the character, the literal opened again;
// the language has no escape for it).
std::string literalText(std::u16string_view text);

// An expression with each of its text literals written again as literalText writes it, so that
// a line end in a literal shows as " & Char ( 10 ) & " and the expression stays on one line; the
// rest as it is. A literal that is never closed stays unclosed.
std::string expressionText(std::u16string_view expression);

// "trace: <expression> => <result>", the expression as expressionText shows it and a text result
// as its literal (literalText); or "trace: <expression> => failed with code <n>: <message>".
std::string traceText(const hostsim::PluginEvaluation& evaluation, bool asUnits);

// The --info listing: each plug-in loaded with its functions, the functions of IDs that no loaded
// plug-in has, and the problems met in loading.
void printInfo(std::ostream& out, const std::vector<hostsim::PluginInfo>& plugins,
               const std::vector<hostsim::PluginProblem>& problems,
               const std::vector<hostsim::RegisteredFunction>& functions);

} // namespace fmxhost

#endif // TGLOT_HOSTSIM_CLI_REPORT_H
