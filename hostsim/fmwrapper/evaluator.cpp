// The evaluator walks a parsed expression: operands to Values, chains of operators left to right
// (operators.h), calls to built-ins or to registered handlers. Each call is one
// level of nesting while its arguments are evaluated and it runs; a failure anywhere ends the
// whole evaluation with its code and message. A text is copied only where the host must keep
// its own: each node is evaluated once, so a literal's text moves from the tree into its value,
// arguments move into the parameters of the call, and the result moves out of the call's value.
#include "evaluator.h"

#include "casemap.h"
#include "expression_parser.h"
#include "host_state.h"
#include "operators.h"
#include "registry.h"
#include "utf.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

namespace hostsim::detail {
namespace {

constexpr char16_t kFailedResult[] = u"?";
constexpr std::size_t kCodeGroupDigits = 5; // Code and Char: five digits a character
constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kHighSurrogateLast = 0xDBFF;
constexpr char16_t kLowSurrogateFirst = 0xDC00;
constexpr char16_t kLowSurrogateLast = 0xDFFF;
constexpr char32_t kSupplementaryFirst = 0x10000;

[[noreturn]] void fail(std::int16_t code, const std::string& message) {
    throw EvaluationFailure(code, message);
}

std::string quoted(std::u16string_view text) {
    return "\"" + utf::toUtf8(text) + "\"";
}

std::string plural(long n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// "Name takes 1 parameter, got 2", "takes at least 1 parameter", "takes 1 to 3 parameters".
std::string countMessage(const std::string& name, int least, int greatest, std::size_t got) {
    std::string rule;
    if (greatest == kNoGreatestCount) {
        rule = "at least " + plural(least, "parameter");
    } else if (least == greatest) {
        rule = plural(least, "parameter");
    } else {
        rule = std::to_string(least) + " to " + plural(greatest, "parameter");
    }
    return name + " takes " + rule + ", got " + std::to_string(got);
}

void checkCount(std::u16string_view name, int least, int greatest, std::size_t got) {
    const bool fits = got >= static_cast<std::size_t>(least) &&
                      (greatest == kNoGreatestCount || got <= static_cast<std::size_t>(greatest));
    if (!fits) {
        fail(code::kParameterCount, countMessage(utf::toUtf8(name), least, greatest, got));
    }
}

Value numberValue(std::int64_t n) {
    return Value::ofNumber(std::to_string(n));
}

// Makes a fresh value the given one: its number, or its text, and its locale. A value given up
// (an rvalue) moves its text and locale; one only lent lends its text, which outlives the call
// that the value is a parameter of, and has its locale copied.
template <typename GivenValue>
void setData(HostData& data, GivenValue&& value, std::size_t index) {
    if (value.kind == Value::Kind::Number) {
        const auto number = Decimal::parse(std::u16string_view(value.text));
        if (!number) {
            throw std::invalid_argument("parameter " + std::to_string(index + 1) +
                                        " is not a plain decimal number: " + quoted(value.text));
        }
        data.setNumber(*number);
    } else {
        if constexpr (std::is_lvalue_reference_v<GivenValue>) {
            data.text.units.lend(value.text);
        } else {
            data.text.units.assign(std::move(value.text));
        }
    }
    data.locale.name = std::forward<GivenValue>(value).locale;
}

HostData dataOf(Value value, std::size_t index) {
    HostData data;
    setData(data, std::move(value), index);
    return data;
}

Outcome succeeded(Value value) {
    return Outcome{0, std::move(value), {}};
}

Outcome failed(std::int16_t code, std::string message) {
    return Outcome{code, Value::ofText(kFailedResult), std::move(message)};
}

class Evaluation;
using BuiltinRun = Value (*)(Evaluation&, std::vector<Value>&);

struct Builtin {
    const char16_t* name16;
    int least;
    int greatest;
    BuiltinRun run;
};

// One calculation: its environment, which handlers borrow, and the depth of the call running.
class Evaluation {
public:
    explicit Evaluation(int baseDepth) { env_.depth = baseDepth; }

    // Evaluates a node of the tree once; its literal texts move into the values.
    Value evaluate(ExprNode& node);
    // A call of its own level (a direct call), or one on the level of the call that makes it
    // (External's). Arguments given up (a vector moved in) move into the call's parameters;
    // arguments only lent (a const vector) are copied.
    enum class CallKind { OwnLevel, OnCallersLevel };
    template <typename Arguments>
    Value callRegistered(const Registration& r, Arguments&& arguments, CallKind kind);
    // A direct call with parameters already made, whose result stays in the host's value, as
    // a stored calculation's does.
    void callRegisteredInto(const Registration& r, const HostDataVect& parameters,
                            HostData& result);

private:
    Value evaluateChain(ExprNode& node);
    Value call(ExprNode& node);
    template <typename Arguments>
    Value invoke(const Registration& r, Arguments&& arguments);
    void runHandler(const Registration& r, const HostDataVect& parameters, HostData& result);
    std::vector<Value> evaluateArguments(ExprNode& node);
    void enterCall(std::u16string_view name, std::size_t position);

    HostExprEnv env_;
};

// The depth of the running call, restored whichever way the call ends.
class CallLevel {
public:
    explicit CallLevel(const HostExprEnv& env) : env_(env) { ++env_.depth; }
    ~CallLevel() { --env_.depth; }
    CallLevel(const CallLevel&) = delete;
    CallLevel& operator=(const CallLevel&) = delete;

private:
    const HostExprEnv& env_;
};

Value runLength(Evaluation&, std::vector<Value>& args) {
    return numberValue(static_cast<std::int64_t>(args[0].text.size()));
}

// A character's code point: a surrogate pair counts as one; an unpaired surrogate is its unit.
char32_t codePointAt(const std::u16string& text, std::size_t& i) {
    const char16_t unit = text[i++];
    if (unit >= kHighSurrogateFirst && unit <= kHighSurrogateLast && i < text.size() &&
        text[i] >= kLowSurrogateFirst && text[i] <= kLowSurrogateLast) {
        const char16_t low = text[i++];
        return kSupplementaryFirst + ((static_cast<char32_t>(unit) - kHighSurrogateFirst) << 10) +
               (static_cast<char32_t>(low) - kLowSurrogateFirst);
    }
    return unit;
}

// One number: the sum of each character's code point times 100000 to the power of its place, so
// that each group of five digits, from the lowest, is one character. A code point above 99999
// carries into the next group, as the sum has it.
Value runCode(Evaluation&, std::vector<Value>& args) {
    const std::u16string& text = args[0].text;
    std::vector<std::uint8_t> digits; // least significant first
    std::size_t place = 0;
    for (std::size_t i = 0; i < text.size(); place += kCodeGroupDigits) {
        std::uint32_t carry = codePointAt(text, i);
        for (std::size_t d = place; carry != 0; ++d) {
            if (d >= digits.size()) {
                digits.resize(d + 1, 0);
            }
            carry += digits[d];
            digits[d] = static_cast<std::uint8_t>(carry % 10);
            carry /= 10;
        }
    }
    std::string decimal;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
        decimal.push_back(static_cast<char>('0' + *d));
    }
    return Value::ofNumber(decimal.empty() ? "0" : decimal); // no leading zeros: carries stop
}

void appendCodePoint(std::u16string& text, std::uint32_t codePoint) {
    if (codePoint < kSupplementaryFirst) {
        text.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    const std::uint32_t offset = codePoint - kSupplementaryFirst;
    text.push_back(static_cast<char16_t>(kHighSurrogateFirst + (offset >> 10)));
    text.push_back(static_cast<char16_t>(kLowSurrogateFirst + (offset & 0x3FF)));
}

// The characters of five-digit groups, the lowest group first; a group of 0 is no character.
Value runChar(Evaluation&, std::vector<Value>& args) {
    const auto number = Decimal::parse(std::u16string_view(args[0].text));
    if (!number || !number->isWhole() || number->isNegative()) {
        fail(code::kBadArgument,
             "Char: parameter 1 is not a whole number of 0 or more: " + quoted(args[0].text));
    }
    const std::string& digits = number->text();
    std::u16string text;
    for (std::size_t end = digits.size(); end > 0;) {
        const std::size_t begin = end > kCodeGroupDigits ? end - kCodeGroupDigits : 0;
        const auto group =
            static_cast<std::uint32_t>(std::stoul(digits.substr(begin, end - begin)));
        if (group != 0) {
            appendCodePoint(text, group);
        }
        end = begin;
    }
    return Value::ofText(std::move(text));
}

Value runExternal(Evaluation& evaluation, std::vector<Value>& args) {
    const auto target = findRegistration(args[0].text);
    if (!target) {
        fail(code::kUnknownFunction, "External: no plug-in function named " + quoted(args[0].text));
    }
    std::vector<Value> parameter;
    parameter.push_back(std::move(args[1]));
    return evaluation.callRegistered(*target, std::move(parameter),
                                     Evaluation::CallKind::OnCallersLevel);
}

constexpr Builtin kBuiltins[] = {
    {u"Length", 1, 1, runLength},
    {u"Code", 1, 1, runCode},
    {u"Char", 1, 1, runChar},
    {u"External", 2, 2, runExternal},
};

// The built-ins' names under the host's case folding, in the order of the table.
const std::vector<std::u16string>& foldedBuiltinNames() {
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> folded;
        for (const Builtin& b : kBuiltins) {
            folded.push_back(foldCase(b.name16));
        }
        return folded;
    }();
    return names;
}

const Builtin* findBuiltin(std::u16string_view folded) {
    const std::vector<std::u16string>& names = foldedBuiltinNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (folded == names[i]) {
            return &kBuiltins[i];
        }
    }
    return nullptr;
}

Value Evaluation::evaluate(ExprNode& node) {
    switch (node.kind) {
    case ExprNode::Kind::Text:
        return Value::ofText(std::move(node.text));
    case ExprNode::Kind::Number:
        return Value::ofNumber(utf::toUtf8(node.text));
    case ExprNode::Kind::Chain:
        return evaluateChain(node);
    case ExprNode::Kind::Negate:
        return negate(evaluate(node.operands[0]), node.position);
    case ExprNode::Kind::Call:
        break;
    }
    return call(node);
}

// Left to right: each operator takes the value so far and the next operand.
Value Evaluation::evaluateChain(ExprNode& node) {
    Value result = evaluate(node.operands[0]);
    for (std::size_t i = 1; i < node.operands.size(); ++i) {
        const Value operand = evaluate(node.operands[i]);
        result = applyOperator(node.operators[i - 1], std::move(result), operand);
    }
    return result;
}

void Evaluation::enterCall(std::u16string_view name, std::size_t position) {
    if (env_.depth >= kMaxCallDepth) {
        std::string where = position == 0 ? "" : " at position " + std::to_string(position);
        fail(code::kNestingTooDeep, "Calls nested deeper than " + std::to_string(kMaxCallDepth) +
                                        " (" + utf::toUtf8(name) + where + ")");
    }
}

std::vector<Value> Evaluation::evaluateArguments(ExprNode& node) {
    std::vector<Value> arguments;
    arguments.reserve(node.operands.size());
    for (ExprNode& operand : node.operands) {
        arguments.push_back(evaluate(operand));
    }
    return arguments;
}

Value Evaluation::call(ExprNode& node) {
    const std::u16string folded = foldCase(node.text);
    if (const Builtin* builtin = findBuiltin(folded)) {
        enterCall(builtin->name16, node.position);
        checkCount(builtin->name16, builtin->least, builtin->greatest, node.operands.size());
        CallLevel level(env_);
        std::vector<Value> arguments = evaluateArguments(node);
        return builtin->run(*this, arguments);
    }
    const auto registration = findRegistration(folded);
    if (!registration) {
        fail(code::kUnknownFunction, "Unknown function " + quoted(node.text) + " at position " +
                                         std::to_string(node.position));
    }
    enterCall(registration->name, node.position);
    checkCount(registration->name, registration->minArgs, registration->maxArgs,
               node.operands.size());
    CallLevel level(env_);
    return invoke(*registration, evaluateArguments(node));
}

template <typename Arguments>
Value Evaluation::callRegistered(const Registration& r, Arguments&& arguments, CallKind kind) {
    if (kind == CallKind::OnCallersLevel) {
        checkCount(r.name, r.minArgs, r.maxArgs, arguments.size());
        return invoke(r, std::forward<Arguments>(arguments));
    }
    enterCall(r.name, 0);
    checkCount(r.name, r.minArgs, r.maxArgs, arguments.size());
    CallLevel level(env_);
    return invoke(r, std::forward<Arguments>(arguments));
}

// The parameters of a call, each made in place from its argument: moved out of arguments given
// up, copied from lent ones.
template <typename Arguments>
void setParameters(HostDataVect& parameters, Arguments&& arguments) {
    parameters.items.reserve(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        HostData& data = parameters.items.emplace_back();
        if constexpr (std::is_const_v<std::remove_reference_t<Arguments>>) {
            setData(data, arguments[i], i);
        } else {
            setData(data, std::move(arguments[i]), i);
        }
    }
}

template <typename Arguments>
Value Evaluation::invoke(const Registration& r, Arguments&& arguments) {
    HostDataVect parameters;
    setParameters(parameters, std::forward<Arguments>(arguments));
    HostData result;
    runHandler(r, parameters, result);
    return valueOf(std::move(result));
}

void Evaluation::callRegisteredInto(const Registration& r, const HostDataVect& parameters,
                                    HostData& result) {
    enterCall(r.name, 0);
    checkCount(r.name, r.minArgs, r.maxArgs, parameters.items.size());
    CallLevel level(env_);
    runHandler(r, parameters, result);
}

void Evaluation::runHandler(const Registration& r, const HostDataVect& parameters,
                            HostData& result) {
    std::int16_t answer = 0;
    try {
        answer = r.handler(r.functionId, *handle(env_), *handle(parameters), *handle(result));
    } catch (const std::exception& e) {
        ++controls().escapedExceptions;
        fail(code::kEscapedException,
             "A C++ exception escaped from " + utf::toUtf8(r.name) + ": " + e.what());
    } catch (...) {
        ++controls().escapedExceptions;
        fail(code::kEscapedException, "A C++ exception escaped from " + utf::toUtf8(r.name));
    }
    if (answer != 0) {
        fail(answer, utf::toUtf8(r.name) + " failed with code " + std::to_string(answer));
    }
}

} // namespace

bool isBuiltinFunction(std::u16string_view foldedName) {
    return findBuiltin(foldedName) != nullptr;
}

Outcome evaluateAt(std::u16string_view expression, int baseDepth) {
    try {
        ExprNode tree = parseExpression(expression);
        Evaluation evaluation(baseDepth);
        return succeeded(evaluation.evaluate(tree));
    } catch (const EvaluationFailure& failure) {
        return failed(failure.code(), failure.what());
    }
}

Outcome callRegisteredByName(std::u16string_view name, const std::vector<Value>& parameters) {
    try {
        const auto registration = findRegistration(name);
        if (!registration) {
            return failed(code::kUnknownFunction, "Unknown function " + quoted(name));
        }
        Evaluation evaluation(0);
        return succeeded(
            evaluation.callRegistered(*registration, parameters, Evaluation::CallKind::OwnLevel));
    } catch (const EvaluationFailure& failure) {
        return failed(failure.code(), failure.what());
    }
}

void callRegisteredInto(const Registration& registration, const HostDataVect& parameters,
                        HostData& result) {
    Evaluation evaluation(0);
    evaluation.callRegisteredInto(registration, parameters, result);
}

void lendParameters(HostDataVect& parameters, const std::vector<Value>& values) {
    parameters.items.clear();
    setParameters(parameters, values);
}

void storeValue(HostData& target, Value value) {
    HostData replacement = dataOf(std::move(value), 0);
    target.kind = replacement.kind;
    target.text.units.assign(replacement.text.units.take());
    target.locale.name.swap(replacement.locale.name);
    target.number = std::move(replacement.number);
}

Value valueOf(const HostData& data) {
    Value value = data.kind == HostData::Kind::Number ? Value::ofNumber(data.number.text())
                                                      : Value::ofText(data.text.units.get());
    value.locale = data.locale.name;
    return value;
}

Value valueOf(HostData&& data) {
    Value value = data.kind == HostData::Kind::Number ? Value::ofNumber(data.number.text())
                                                      : Value::ofText(data.text.units.take());
    value.locale = std::move(data.locale.name);
    return value;
}

} // namespace hostsim::detail
