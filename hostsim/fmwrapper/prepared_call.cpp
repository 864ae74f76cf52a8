// hostsim::PreparedCall: a registered function's call resolved once and run many times, each run
// as one evaluation of a calculation for one record: its parameter values made afresh, its result
// left in the host's value.
#include "hostsim/fmwrapper/hostsim.h"

#include "evaluator.h"
#include "expression_parser.h"
#include "registry.h"
#include "utf.h"

#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

namespace hostsim {
namespace {

constexpr char16_t kFailedResult[] = u"?";

std::shared_ptr<const detail::Registration> registrationNamed(std::u16string_view name) {
    auto registration = detail::findRegistration(name);
    if (!registration) {
        throw std::invalid_argument("no registered function named " + utf::toUtf8(name));
    }
    return registration;
}

} // namespace

struct PreparedCall::State {
    std::u16string name;
    std::vector<Value> parameters;
    // The registration while it stays registered; once it is gone, the name is looked up again.
    std::weak_ptr<const detail::Registration> registration;
    std::optional<detail::HostData> result{std::in_place};
    int16_t code = 0;
    std::string message;

    std::shared_ptr<const detail::Registration> current() {
        auto found = registration.lock();
        if (!found) {
            found = detail::findRegistration(name);
            registration = found;
        }
        return found;
    }

    void fail(int16_t failure, std::string what) {
        result.emplace();
        result->setText(kFailedResult, detail::kDefaultLocaleName);
        code = failure;
        message = std::move(what);
    }
};

PreparedCall::PreparedCall(std::u16string_view name, std::vector<Value> parameters)
    : state_(std::make_unique<State>()) {
    const auto registration = registrationNamed(name);
    if (!registration->acceptsCount(parameters.size())) {
        throw std::invalid_argument(utf::toUtf8(registration->name) + " does not take " +
                                    std::to_string(parameters.size()) + " parameters");
    }
    state_->name = std::u16string(name);
    state_->parameters = std::move(parameters);
    detail::HostDataVect checked; // a number that is no plain decimal is refused here, once
    detail::lendParameters(checked, state_->parameters);
    state_->registration = registration;
}

PreparedCall::~PreparedCall() = default;
PreparedCall::PreparedCall(PreparedCall&&) noexcept = default;
PreparedCall& PreparedCall::operator=(PreparedCall&&) noexcept = default;

int16_t PreparedCall::run() {
    State& s = *state_;
    try {
        const auto registration = s.current();
        if (!registration) {
            s.fail(code::kUnknownFunction, "Unknown function \"" + utf::toUtf8(s.name) + "\"");
            return s.code;
        }
        // The record's values, made as the host makes them for each evaluation, lending the
        // texts of `parameters` as a record's fields lend theirs.
        detail::HostDataVect parameterList;
        detail::lendParameters(parameterList, s.parameters);
        s.result.emplace();
        detail::callRegisteredInto(*registration, parameterList, *s.result);
        s.code = 0;
        s.message.clear();
    } catch (const detail::EvaluationFailure& failure) {
        s.fail(failure.code(), failure.what());
    } catch (const std::bad_alloc&) {
        s.fail(code::kOutOfMemory, "Out of memory");
    }
    return s.code;
}

Value::Kind PreparedCall::resultKind() const {
    const auto& result = state_->result;
    return result && result->kind == detail::HostData::Kind::Number ? Value::Kind::Number
                                                                    : Value::Kind::Text;
}

std::u16string_view PreparedCall::resultText() const {
    const auto& result = state_->result;
    return result ? std::u16string_view(result->text.units.get()) : std::u16string_view();
}

void PreparedCall::releaseResult() {
    state_->result.reset();
}

Outcome PreparedCall::outcome() const {
    const auto& result = state_->result;
    return Outcome{state_->code, result ? detail::valueOf(*result) : Value::ofText(u""),
                   state_->message};
}

} // namespace hostsim
