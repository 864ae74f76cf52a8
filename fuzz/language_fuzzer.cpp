// Fuzz target of the host's calculation language with the plug-ins loaded: calculations written
// by a small generator (literals with escapes, numbers, the operators and parentheses, calls of
// every registered function and built-in with about the right number of arguments, External calls
// by registered name, blanks and line ends between tokens, broken tokens now and then) or taken as
// raw code units, evaluated by the host, now and then with one of its calls failing. No crash, leak
// or escaped exception; the live objects back where they were; a failed evaluation answers "?" and
// says why; and, without an injected failure, the same calculation evaluated again gives the same
// outcome.
//
// The generator takes the registered functions from the host when the target starts, with their
// parameter counts, so that a function added to a plug-in is called without a change here.
//
// Input: the injected failure (injected_failure.h), the mode (bit 0: the rest of the input is the
// calculation, as raw code units, low byte first), then the generator's choices.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "guarded_call.h"
#include "host_text.h"
#include "host_values.h"
#include "injected_failure.h"
#include "plugin_host.h"
#include "show.h"

#include "codecs.h"
#include "hostsim/fmwrapper/hostsim.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tglot_fuzz::FuzzInput;

constexpr std::uint8_t kRawCalculation = 1;

// Code and Probe_Hex make a text five or six times longer at each call, so deeper nesting mostly
// measures the host's speed on long texts; the nesting limit is met through raw calculations.
constexpr int kDeepestGeneratedCall = 4;
constexpr std::size_t kMostOperands = 3;
// Arguments beyond the least, for a function without a greatest.
constexpr std::size_t kMostExtraArguments = 3;
constexpr std::size_t kOneInWrongCount = 16;
constexpr std::size_t kOneInBlank = 4;
constexpr std::size_t kOneInParenthesized = 8;
constexpr int kNoGreatest = -1;

// A function that a calculation can call by name, with the parameter counts it accepts.
struct Callable {
    std::u16string name;
    int least = 0;
    int greatest = kNoGreatest;
};

// The language's built-ins; the registered functions join them when the target starts.
std::vector<Callable> gCallables = {
    {u"Length", 1, 1}, {u"Code", 1, 1}, {u"Char", 1, 1}, {u"External", 2, 2}};
// The operators between operands: "&" most often, then each of the others.
constexpr std::array<std::u16string_view, 14> kOperators = {
    u"&", u"&", u"&", u"+", u"-", u"*", u"/", u"=", u"\u2260", u"<>", u"<", u"<=", u"\u2265", u">"};
std::vector<std::u16string> gRegisteredNames;
// Texts that the functions give a meaning: the encoding names, the version formats, the names.
std::vector<std::u16string> gWords = {u"", u"long", u"short", u"platform"};

void LearnTheHostsFunctions() {
    for (const hostsim::RegisteredFunction& function : hostsim::registeredFunctions()) {
        gCallables.push_back({function.name, function.minArgs, function.maxArgs});
        gRegisteredNames.push_back(function.name);
        gWords.push_back(function.name);
    }
    for (int encoding = 0; encoding < hostsim::codecs::kEncodingCount; ++encoding) {
        gWords.push_back(tglot_fuzz::Widened(hostsim::codecs::encodingName(encoding)));
    }
}

// Writes a calculation from the fuzzer's choices.
class CalculationWriter {
public:
    explicit CalculationWriter(FuzzInput& input) : input_(input) {}

    std::u16string write() {
        expression(0);
        return out_;
    }

private:
    enum class Operand { Text, Number, Word, Call, External, Broken, Count };
    static constexpr std::size_t kLeafOperands = 3; // Text, Number, Word

    void expression(int depth) {
        const std::size_t operands = 1 + input_.below(kMostOperands);
        for (std::size_t i = 0; i < operands; ++i) {
            if (i > 0) {
                blank();
                out_ += kOperators[input_.below(kOperators.size())];
            }
            blank();
            if (input_.below(kOneInParenthesized) == 0) {
                out_ += u'(';
                operand(depth);
                out_ += u')';
            } else {
                operand(depth);
            }
            blank();
        }
    }

    void operand(int depth) {
        const std::size_t kinds = depth >= kDeepestGeneratedCall
                                      ? kLeafOperands
                                      : static_cast<std::size_t>(Operand::Count);
        switch (static_cast<Operand>(input_.below(kinds))) {
        case Operand::Text:
            literal(input_.units());
            break;
        case Operand::Number: {
            const std::string decimal = tglot_fuzz::DrawDecimal(input_);
            out_.append(decimal.begin(), decimal.end());
            break;
        }
        case Operand::Word:
            literal(word());
            break;
        case Operand::Call:
            call(gCallables[input_.below(gCallables.size())], depth);
            break;
        case Operand::External:
            external(depth);
            break;
        default:
            out_ += input_.units();
            break;
        }
    }

    // A text literal of the units: escaped, unless the fuzzer chooses to write them bare.
    void literal(const std::u16string& units) {
        const bool escaped = !input_.flag();
        out_ += u'"';
        for (const char16_t unit : units) {
            if (escaped && (unit == u'"' || unit == u'\\')) {
                out_ += u'\\';
            }
            out_ += unit;
        }
        out_ += u'"';
    }

    std::u16string word() {
        std::u16string chosen = gWords[input_.below(gWords.size())];
        const std::uint8_t flips = input_.byte();
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            if (((flips >> (i % 8)) & 1) != 0) {
                chosen[i] = tglot_fuzz::OtherCase(chosen[i]);
            }
        }
        return chosen;
    }

    std::size_t argumentCount(const Callable& callable) {
        const auto least = static_cast<std::size_t>(callable.least);
        const std::size_t extra =
            callable.greatest == kNoGreatest
                ? kMostExtraArguments
                : static_cast<std::size_t>(callable.greatest - callable.least);
        const std::size_t count = least + input_.below(extra + 1);
        if (input_.below(kOneInWrongCount) == 0) {
            return input_.flag() || count == 0 ? count + 1 : count - 1;
        }
        return count;
    }

    void call(const Callable& callable, int depth) {
        out_ += callable.name;
        blank();
        out_ += u'(';
        const std::size_t arguments = argumentCount(callable);
        for (std::size_t i = 0; i < arguments; ++i) {
            if (i > 0) {
                out_ += u';';
            }
            expression(depth + 1);
        }
        out_ += u')';
    }

    void external(int depth) {
        out_ += u"External (";
        blank();
        literal(gRegisteredNames.empty() ? u""
                                         : gRegisteredNames[input_.below(gRegisteredNames.size())]);
        out_ += u';';
        expression(depth + 1);
        out_ += u')';
    }

    void blank() {
        static constexpr std::array<char16_t, 4> kBlanks = {u' ', u'\t', u'\r', u'\n'};
        if (input_.below(kOneInBlank) == 0) {
            out_ += kBlanks[input_.below(kBlanks.size())];
        }
    }

    FuzzInput& input_;
    std::u16string out_;
};

bool SameOutcome(const hostsim::Outcome& a, const hostsim::Outcome& b) {
    return a.code == b.code && a.value == b.value && a.message == b.message;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tglot_fuzz::LoadPluginFolder();
    LearnTheHostsFunctions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    hostsim::resetControls();
    const tglot_fuzz::InjectedFailure failure = tglot_fuzz::DrawFailure(input);
    const std::u16string calculation = (input.byte() & kRawCalculation) != 0
                                           ? input.restAsUnits()
                                           : CalculationWriter(input).write();

    const tglot_fuzz::GuardedCall run =
        tglot_fuzz::CallUnderFailure(failure, [&] { return hostsim::evaluate(calculation); });
    const hostsim::Outcome& outcome = run.outcome;
    const bool failed = run.failed;

    const auto seen = [&] {
        return tglot_fuzz::Readable(calculation) + " gave " + tglot_fuzz::Show(outcome) +
               (failed ? " with " + failure.show() + " failing" : "");
    };
    TGLOT_FUZZ_TRACE(seen());
    TGLOT_FUZZ_REQUIRE(run.keptLiveState(), seen() + run.liveStateChange());
    if (outcome.code != 0) {
        TGLOT_FUZZ_REQUIRE(
            outcome.value == hostsim::Value::ofText(u"?") && !outcome.message.empty(), seen());
    }
    if (!failed) {
        const hostsim::Outcome again = hostsim::evaluate(calculation);
        TGLOT_FUZZ_REQUIRE(SameOutcome(again, outcome),
                           "again " + tglot_fuzz::Show(again) + "; " + seen());
    }
    hostsim::resetControls();
    return 0;
}
