// Evaluation of the calculation language: the built-ins (Length, Code, Char, External), calls of
// registered functions through the registry's parameter-count rule, the nesting limit shared by
// calculations that plug-ins evaluate from inside a call, and the conversions between the
// host's values and the Values that tests and the command-line host see.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_EVALUATOR_H
#define TGLOT_HOSTSIM_FMWRAPPER_EVALUATOR_H

#include "host_objects.h"
#include "hostsim/fmwrapper/hostsim.h"
#include "registry.h"

#include <string_view>
#include <vector>

namespace hostsim::detail {

bool isBuiltinFunction(std::u16string_view foldedName);

// Evaluates an expression in a new environment whose calls start at `baseDepth`. Failures of
// the calculation come back as an Outcome; only the host's own lack of memory is thrown.
Outcome evaluateAt(std::u16string_view expression, int baseDepth);

// Calls the registered function of that name, as a calculation at depth 0 would.
Outcome callRegisteredByName(std::u16string_view name, const std::vector<Value>& parameters);

// Calls the registration with these parameters, as a calculation at depth 0 would, and leaves its
// result in `result`; a failure of the call is thrown as an EvaluationFailure.
void callRegisteredInto(const Registration& registration, const HostDataVect& parameters,
                        HostData& result);

// Makes `parameters` the host values of these, each lending its text, in place of what it held;
// throws std::invalid_argument for a Number whose text is not a plain decimal.
void lendParameters(HostDataVect& parameters, const std::vector<Value>& values);

// The outcome as a value: its text with its locale, or its number; a value given up moves its
// text.
void storeValue(HostData& target, Value value);
Value valueOf(const HostData& data);
Value valueOf(HostData&& data);

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_EVALUATOR_H
