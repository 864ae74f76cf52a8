// The stand-in host's own C++ interface, beside the FM_ functions that plug-ins call: what the
// command-line host and the tests use to evaluate calculations, call registered functions with
// chosen parameters, and steer and watch the host (registration log, refused registrations,
// injected failures, live-object counts, host version, default encoding). None of this is part
// of the plug-in boundary; plug-ins never include it.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_HOSTSIM_H
#define TGLOT_HOSTSIM_FMWRAPPER_HOSTSIM_H

#include "../../shell/host/fmx_host.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

// The host's own answers, beside the error block's codes 1 (out of memory) and 2 (failure).
namespace code {
// Registration answers (a refused function number answers the refusal's own code instead).
constexpr int16_t kAlreadyRegistered = 10; // the plug-in ID already has this function number
constexpr int16_t kNameTaken = 11;         // another function, or a built-in, has this name
constexpr int16_t kNotRegistered = 12;     // unregistering a function that is not registered
constexpr int16_t kBadRegistration = 13;   // no handler, no name, least < 0, greatest < least
// Storing a value with a data type that the value cannot have.
constexpr int16_t kDataTypeRefused = 20;
// Evaluation failures; a handler's own non-zero code fails the evaluation with that code.
constexpr int16_t kSyntaxError = 30;
constexpr int16_t kUnknownFunction = 31;
constexpr int16_t kParameterCount = 32;
constexpr int16_t kNestingTooDeep = 33;
constexpr int16_t kEscapedException = 34;
constexpr int16_t kBadArgument = 35; // a built-in's argument outside its range
constexpr int16_t kOutOfMemory = 36; // the host ran out of memory during the evaluation
constexpr int16_t kDivisionByZero = 37;
constexpr int16_t kNumberOutOfRange = 38; // arithmetic beyond the digits the host holds
} // namespace code

// The deepest nesting of calls that an evaluation allows, calculations that plug-ins evaluate
// from inside a call included.
constexpr int kMaxCallDepth = 64;

// A value as the tests and the command-line host see it: a text with the name of its locale, or
// a number in its plain decimal text form ("-50", "1", "2.5"). Two texts are equal when their
// units and locales are; two numbers when their decimal forms are (a number's locale is the
// value's, and does not take part).
struct FMX_HOST_API Value {
    enum class Kind { Text, Number };
    Kind kind = Kind::Text;
    std::u16string text;          // the text, or the number's decimal form
    std::string locale = "en_US"; // locale name of a text value

    static Value ofText(std::u16string text, std::string locale = "en_US");
    static Value ofNumber(std::string decimal);
    bool operator==(const Value& other) const;
};

// What an evaluation or a direct call gives: code 0 and the value, or a non-zero code, the value
// "?" and a message that says what failed (the position of a syntax error, the unknown function,
// the refused parameter count, the handler's code, the nesting limit).
struct Outcome {
    int16_t code = 0;
    Value value;
    std::string message;
};

// Evaluates a calculation in a fresh expression environment of the host.
FMX_HOST_API Outcome evaluate(std::u16string_view expression);

// Calls the registered function of that name (matched regardless of case) with these parameters,
// through the registry's parameter-count rule, as a calculation would. Each Value becomes a host
// value with its locale; a Number whose text is not a plain decimal throws std::invalid_argument.
FMX_HOST_API Outcome callFunction(std::u16string_view name, const std::vector<Value>& parameters);

// A call of a registered function as a stored calculation makes it, for the benchmarks and tests
// that make one call many times. The host finds the function by its name and checks the count of
// its parameters once, when the calculation is defined (and the prepared call checks that each
// Number is a plain decimal then); each evaluation, one record's, then makes the parameter
// values of that record afresh as host values, lending the texts as a record's fields lend
// theirs. So each run() costs what one evaluation of the call for a record costs the host: the
// parameter values, a fresh expression environment and result value, the handler's call. The
// result stays in the host's value, as a calculation's stays in its field, and is read through
// resultText() until the next run. A function unregistered since is looked up again by its name,
// and the run fails as an unknown function's call when it is gone.
class FMX_HOST_API PreparedCall {
public:
    // Throws std::invalid_argument when no function of that name is registered, when it does not
    // take that many parameters, or when a Number's text is not a plain decimal.
    PreparedCall(std::u16string_view name, std::vector<Value> parameters);
    ~PreparedCall();
    PreparedCall(PreparedCall&&) noexcept;
    PreparedCall& operator=(PreparedCall&&) noexcept;

    // One evaluation of the call: 0, or the code that it failed with, as callFunction's outcome
    // would carry it.
    int16_t run();
    // The last run's result as the host holds it: its kind, and its code units (a number's
    // decimal form), valid until the next run; after a failed run the text "?".
    Value::Kind resultKind() const;
    std::u16string_view resultText() const;
    // The last run's outcome, as callFunction gives it; before the first run, code 0 and the
    // empty text.
    Outcome outcome() const;
    // Lets the last run's result go, as a host lets a field's value go when it is replaced:
    // afterwards the result is the empty text.
    void releaseResult();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// One registration or unregistration that a plug-in asked for, in the order asked. A request
// that an injected failure took carries that failure's error-block code: the registry never saw
// it, changed nothing and answered 0.
struct RegistryEvent {
    enum class Kind { Register, Unregister };
    Kind kind;
    std::string pluginId; // the four characters ("" when the request named no plug-in ID)
    int16_t functionId;
    int16_t answer;          // what the host answered
    int32_t injectedFailure; // 0, or the code of the injected failure that took the request

    // The request was refused, or failed by an injected failure: it did nothing.
    bool failed() const { return answer != 0 || injectedFailure != 0; }
};

struct RegisteredFunction {
    std::string pluginId;
    int16_t functionId;
    std::u16string name;
    std::u16string prototype;
    int16_t minArgs;
    int16_t maxArgs;
    uint32_t typeFlags;
};

FMX_HOST_API std::vector<RegistryEvent> registrationLog();
FMX_HOST_API void clearRegistrationLog();
FMX_HOST_API std::vector<RegisteredFunction> registeredFunctions();
// The host answers `answer` (non-zero) to the registration of this function number, whatever the
// plug-in ID, until the controls are reset.
FMX_HOST_API void refuseRegistration(int16_t functionId, int16_t answer = 1);

// Fault injection. The counted FM_ calls are numbered from the arming on (1 is the next one); an
// armed call fails with `code` (1 or 2 in practice) and does nothing else. Release calls
// (FM_..._Delete) never fail and are not counted. Each arming replaces the one before and starts
// the count again from zero; code 0 throws std::invalid_argument.
//   failNthCall(n)        call n fails, once; n = 0 disarms.
//   failCallsFrom(n)      call n and every counted call after it fail, until disarmed; n = 0
//                         disarms.
//   failCalls({n, m, ...}) each of those calls fails, once; the order of the numbers does not
//                         matter and a number given twice fails once; {} disarms, a number 0
//                         throws std::invalid_argument.
FMX_HOST_API void failNthCall(uint64_t n, int32_t code);
FMX_HOST_API void failCallsFrom(uint64_t n, int32_t code);
FMX_HOST_API void failCalls(const std::vector<uint64_t>& calls, int32_t code);
// Whether any armed call has failed since the arming, and how many have.
FMX_HOST_API bool injectedFailureHappened();
FMX_HOST_API uint64_t injectedFailureCount();
FMX_HOST_API uint64_t callsSinceArmed();

// Live host objects of each kind, created by FM_ constructors or by the host for a calculation.
struct LiveCounts {
    long texts = 0, data = 0, dataVects = 0, fixPts = 0, quadChars = 0, locales = 0, exprEnvs = 0;
    long total() const {
        return texts + data + dataVects + fixPts + quadChars + locales + exprEnvs;
    }
};
FMX_HOST_API LiveCounts liveObjects();

// C++ exceptions that left a plug-in's handler or entry point and reached the host. The host
// catches them at its side of the boundary (a real host built with another runtime would end
// its process) and counts them here; loaders report theirs with noteEscapedException().
FMX_HOST_API uint64_t escapedExceptions();
FMX_HOST_API void noteEscapedException();

// A calculation that a plug-in asked the host to evaluate (FM_ExprEnv_Evaluate) and its outcome,
// as the plug-in then finds it in its result value.
struct PluginEvaluation {
    std::u16string expression;
    Outcome outcome;
};
// Called after each evaluation that a plug-in asks for, before the plug-in sees the outcome, so
// that a user can watch what a plug-in hands to the host (fmxhost's --trace). An empty function
// stops the reports. An observer that throws fails that evaluation's FM_ call with code 2.
using EvaluationObserver = std::function<void(const PluginEvaluation&)>;
FMX_HOST_API void observePluginEvaluations(EvaluationObserver observer);

// Settings: the interface version that loaders announce on initialise (default 50) and the
// encoding, 1 to 36, that encoding 0 stands for (default 3, windows-1252).
FMX_HOST_API void setHostVersion(int16_t version);
FMX_HOST_API int16_t hostVersion();
FMX_HOST_API void setDefaultEncoding(int32_t encoding);
FMX_HOST_API int32_t defaultEncoding();

// Back to the state of a fresh host: no refusals, no armed failure, empty log, default
// settings, escaped-exception count zero, no evaluation observer. Registrations stay; they belong
// to the loaded plug-ins.
FMX_HOST_API void resetControls();

} // namespace hostsim

#endif // TGLOT_HOSTSIM_FMWRAPPER_HOSTSIM_H
