// The hostsim.h interface: values and outcomes, evaluation and direct calls for tests and the
// command-line host, and the controls that steer and watch the host.
#include "hostsim/fmwrapper/hostsim.h"

#include "codecs.h"
#include "evaluator.h"
#include "host_objects.h"
#include "host_state.h"
#include "registry.h"

#include <algorithm>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace hostsim {
namespace {

using detail::controls;

Outcome outOfMemory() {
    return Outcome{code::kOutOfMemory, Value::ofText(u"?"), "Out of memory"};
}

} // namespace

Value Value::ofText(std::u16string text, std::string locale) {
    Value value;
    value.kind = Kind::Text;
    value.text = std::move(text);
    value.locale = std::move(locale);
    return value;
}

Value Value::ofNumber(std::string decimal) {
    Value value;
    value.kind = Kind::Number;
    value.text.assign(decimal.begin(), decimal.end());
    return value;
}

bool Value::operator==(const Value& other) const {
    if (kind != other.kind || text != other.text) {
        return false;
    }
    return kind == Kind::Number || locale == other.locale;
}

Outcome evaluate(std::u16string_view expression) {
    try {
        return detail::evaluateAt(expression, 0);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

Outcome callFunction(std::u16string_view name, const std::vector<Value>& parameters) {
    try {
        return detail::callRegisteredByName(name, parameters);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

std::vector<RegistryEvent> registrationLog() {
    return controls().log;
}
void clearRegistrationLog() {
    std::vector<RegistryEvent>().swap(controls().log); // a fresh log, its storage given back
}
std::vector<RegisteredFunction> registeredFunctions() {
    return detail::listRegistrations();
}

void refuseRegistration(int16_t functionId, int16_t answer) {
    if (answer == 0) {
        controls().refusals.erase(functionId);
    } else {
        controls().refusals[functionId] = answer;
    }
}

namespace {

void refuseNoFailureCode(const char* control, int32_t code) {
    if (code == FMX_ErrorNone) {
        throw std::invalid_argument(std::string(control) +
                                    ": an injected failure needs a non-zero code");
    }
}

} // namespace

void failNthCall(uint64_t n, int32_t code) {
    refuseNoFailureCode("failNthCall", code);
    detail::arm(n == 0 ? std::set<uint64_t>{} : std::set<uint64_t>{n}, std::nullopt, code);
}

void failCallsFrom(uint64_t n, int32_t code) {
    refuseNoFailureCode("failCallsFrom", code);
    detail::arm({}, n == 0 ? std::nullopt : std::optional<uint64_t>(n), code);
}

void failCalls(const std::vector<uint64_t>& calls, int32_t code) {
    refuseNoFailureCode("failCalls", code);
    if (std::find(calls.begin(), calls.end(), uint64_t{0}) != calls.end()) {
        throw std::invalid_argument("failCalls: calls are numbered from 1; 0 is no call");
    }
    detail::arm(std::set<uint64_t>(calls.begin(), calls.end()), std::nullopt, code);
}

bool injectedFailureHappened() {
    return controls().failuresHappened != 0;
}
uint64_t injectedFailureCount() {
    return controls().failuresHappened;
}
uint64_t callsSinceArmed() {
    return controls().calls;
}

LiveCounts liveObjects() {
    using detail::liveCount;
    using detail::ObjectKind;
    LiveCounts counts;
    counts.texts = liveCount(ObjectKind::Text);
    counts.data = liveCount(ObjectKind::Data);
    counts.dataVects = liveCount(ObjectKind::DataVect);
    counts.fixPts = liveCount(ObjectKind::FixPt);
    counts.quadChars = liveCount(ObjectKind::QuadChar);
    counts.locales = liveCount(ObjectKind::Locale);
    counts.exprEnvs = liveCount(ObjectKind::ExprEnv);
    return counts;
}

uint64_t escapedExceptions() {
    return controls().escapedExceptions;
}
void noteEscapedException() {
    ++controls().escapedExceptions;
}

void setHostVersion(int16_t version) {
    controls().hostVersion = version;
}
int16_t hostVersion() {
    return controls().hostVersion;
}

void setDefaultEncoding(int32_t encoding) {
    if (encoding < 1 || encoding >= codecs::kEncodingCount) {
        throw std::invalid_argument("default encoding " + std::to_string(encoding) +
                                    " is not 1 to 36");
    }
    codecs::setDefaultEncoding(encoding);
}

int32_t defaultEncoding() {
    return codecs::defaultEncoding();
}

void observePluginEvaluations(EvaluationObserver observer) {
    controls().evaluationObserver = std::move(observer);
}

void resetControls() {
    detail::arm({}, std::nullopt, FMX_ErrorGeneral);
    detail::Controls& c = controls();
    c.hostVersion = detail::kDefaultHostVersion;
    c.escapedExceptions = 0;
    c.refusals.clear();
    clearRegistrationLog();
    c.evaluationObserver = nullptr;
    codecs::setDefaultEncoding(codecs::kWindows1252);
}

} // namespace hostsim
