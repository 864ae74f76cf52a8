// Fuzz target of TGlot_External: a recorder function is registered under a fuzzer-chosen name
// (quotation marks, backslashes, pilcrows, line ends, zero units and surrogates are likely
// units) and TGlot_External is called with that name or a variant of it. The recorder must be
// called exactly once when the name names it and never otherwise, and receive exactly the
// parameter's bytes in the chosen encoding read as x-mac-roman text; what it answers must come
// back converted as the reference model says. The host's live objects must be back where they
// were and no exception may reach the host.
//
// Whether a name names the recorder is the host's matching (its case folding); the target asks
// the registry, which refuses to register a second function under a name that matches. The
// variants whose answer is known beforehand are checked against it as well: the name itself and
// the name with ASCII letters in the other case match; a unit inserted or deleted never does,
// since the host's folding gives no character an empty folding, so the two names fold to
// different lengths.
//
// Input: the name (FuzzInput::units), the variant (kind, position, the inserted unit or the
// case mask), the parameter count (3 unless the byte is at least kOtherCountByte, then mod 7),
// the three parameters (a text; the parameter, as host_values.h draws a text; an encoding name,
// or junk), their locales, and what the recorder answers (echo, a text of its own, a number).
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "host_text.h"
#include "host_values.h"
#include "plugin_host.h"
#include "reference.h"
#include "show.h"

#include "hostsim/fmwrapper/hostsim.h"
#include "shell/host/fmx.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using hostsim::Value;
using tglot_fuzz::FuzzInput;

constexpr std::size_t kCallParameters = 3;
constexpr std::uint8_t kOtherCountByte = 0xF0;
constexpr std::size_t kMostParameters = 6;
constexpr std::uint8_t kJunkEncodingByte = 0xF0;

// The recorder and the scratch function that asks the registry whether a name is taken, under
// a plug-in ID of their own.
constexpr char kPluginId[] = "FUZZ";
constexpr fmx::int16 kRecorderId = 1;
constexpr fmx::int16 kScratchId = 2;
constexpr fmx::int16 kLeastParameters = 0;
constexpr fmx::int16 kNoGreatest = -1;
constexpr fmx::uint32 kTypeFlags = 0xFF01;
constexpr fmx::int32 kNumberPrecision = 16;

enum class Variant { Same, OtherCase, Inserted, Deleted, Count };
enum class Answer { Echo, OwnText, Number, Count };

// What the recorder saw and what it answers: state of the one handler, kept for one input.
struct Recorder {
    int calls = 0;
    std::uint32_t parameterCount = 0;
    std::u16string received;
    Answer answer = Answer::Echo;
    std::u16string ownText;
    fmx::int32 number = 0;
};
Recorder gRecorder;

fmx::errcode StoreAnswer(const fmx::DataVect& parameters, fmx::Data& result) {
    fmx::TextAutoPtr text;
    tglot_fuzz::SetUnits(*text,
                         gRecorder.answer == Answer::Echo ? gRecorder.received : gRecorder.ownText);
    if (gRecorder.answer == Answer::Number) {
        fmx::FixPtAutoPtr number(gRecorder.number, kNumberPrecision);
        return result.SetAsNumber(*number);
    }
    return result.SetAsText(*text, parameters.At(0).GetLocale());
}

fmx::errcode Record(fmx::int16, const fmx::ExprEnv&, const fmx::DataVect& parameters,
                    fmx::Data& result) {
    try {
        ++gRecorder.calls;
        gRecorder.parameterCount = parameters.Size();
        gRecorder.received = tglot_fuzz::Units(parameters.AtAsText(0));
        return StoreAnswer(parameters, result);
    } catch (...) {
        return FMX_ErrorGeneral;
    }
}

fmx::errcode Register(fmx::int16 functionId, const std::u16string& name) {
    fmx::QuadCharAutoPtr id(kPluginId[0], kPluginId[1], kPluginId[2], kPluginId[3]);
    fmx::TextAutoPtr text;
    tglot_fuzz::SetUnits(*text, name);
    return fmx::ExprEnv::RegisterExternalFunction(*id, functionId, *text, *text, kLeastParameters,
                                                  kNoGreatest, kTypeFlags, Record);
}

void Unregister(fmx::int16 functionId) {
    fmx::QuadCharAutoPtr id(kPluginId[0], kPluginId[1], kPluginId[2], kPluginId[3]);
    fmx::ExprEnv::UnRegisterExternalFunction(*id, functionId);
}

// Whether the registry takes a name as one that a registered function or a built-in has.
bool NameTaken(const std::u16string& name) {
    const fmx::errcode answer = Register(kScratchId, name);
    if (answer == 0) {
        Unregister(kScratchId);
    }
    return answer == hostsim::code::kNameTaken;
}

struct NameVariant {
    Variant kind = Variant::Same;
    std::u16string name;
};

NameVariant DrawVariant(FuzzInput& input, const std::u16string& name) {
    NameVariant variant{static_cast<Variant>(input.below(static_cast<std::size_t>(Variant::Count))),
                        name};
    const std::size_t position = input.byte();
    switch (variant.kind) {
    case Variant::Same:
        break;
    case Variant::OtherCase:
        for (std::size_t i = 0; i < variant.name.size(); ++i) {
            if (((position >> (i % 8)) & 1) != 0) {
                variant.name[i] = tglot_fuzz::OtherCase(variant.name[i]);
            }
        }
        break;
    case Variant::Inserted:
        variant.name.insert(variant.name.begin() +
                                static_cast<std::ptrdiff_t>(position % (name.size() + 1)),
                            input.unit());
        break;
    default:
        if (name.empty()) {
            variant.kind = Variant::Same;
        } else {
            variant.name.erase(position % name.size(), 1);
        }
        break;
    }
    return variant;
}

std::u16string DrawEncoding(FuzzInput& input) {
    if (input.byte() >= kJunkEncodingByte) {
        return input.units();
    }
    return tglot_fuzz::DrawEncodingName(input);
}

void DrawAnswer(FuzzInput& input) {
    gRecorder = Recorder();
    gRecorder.answer = static_cast<Answer>(input.below(static_cast<std::size_t>(Answer::Count)));
    gRecorder.ownText = input.units();
    gRecorder.number = static_cast<fmx::int32>(static_cast<std::int8_t>(input.byte()));
}

// The recorder's outcome as the host stores it, before TGlot_External converts it (and gives a
// text the locale of its own first parameter).
Value RecorderOutcome(const std::u16string& handedOver) {
    if (gRecorder.answer == Answer::Number) {
        return Value::ofNumber(std::to_string(gRecorder.number));
    }
    return Value::ofText(gRecorder.answer == Answer::Echo ? handedOver : gRecorder.ownText);
}

// The outcome of an External call that names no function: the host's failed evaluation.
const Value kFailedEvaluation = Value::ofText(u"?");

// What the run saw, made only when it is shown.
using Seen = std::function<std::string()>;

struct Call {
    std::vector<Value> parameters;
    bool registered = false;
    bool otherFunction = false; // the variant names a function other than the recorder
    bool names = false;         // the variant names the recorder
};

void CheckKnownVariant(const Call& call, const NameVariant& variant, const Seen& seen) {
    if (!call.registered) {
        return;
    }
    const bool matches = variant.kind == Variant::Same || variant.kind == Variant::OtherCase;
    TGLOT_FUZZ_REQUIRE(call.names == matches, "the registry's matching of the variant: " + seen());
}

void CheckCall(const Call& call, const hostsim::Outcome& outcome, const Seen& seen) {
    TGLOT_FUZZ_REQUIRE(outcome.code == 0, seen());
    if (call.parameters.size() != kCallParameters) {
        TGLOT_FUZZ_REQUIRE(gRecorder.calls == 0, seen());
        TGLOT_FUZZ_REQUIRE(
            outcome.value == tglot_fuzz::ErrorResult(tglot_fuzz::kResultWrongParameters), seen());
        return;
    }
    const int encoding = tglot_fuzz::ReferenceLookup(call.parameters[2].text);
    if (encoding < 0) {
        TGLOT_FUZZ_REQUIRE(gRecorder.calls == 0, seen());
        TGLOT_FUZZ_REQUIRE(outcome.value == tglot_fuzz::ErrorResult(encoding), seen());
        return;
    }
    const std::u16string handedOver =
        tglot_fuzz::ReferenceHandover(call.parameters[1].text, encoding);
    TGLOT_FUZZ_REQUIRE(gRecorder.calls == (call.names ? 1 : 0),
                       std::to_string(gRecorder.calls) + " calls: " + seen());
    if (call.names) {
        TGLOT_FUZZ_REQUIRE(gRecorder.parameterCount == 1 && gRecorder.received == handedOver,
                           "received " + tglot_fuzz::Show(gRecorder.received) + ", handed over " +
                               tglot_fuzz::Show(handedOver) + ": " + seen());
    }
    if (call.otherFunction) {
        return;
    }
    const Value inner = call.names ? RecorderOutcome(handedOver) : kFailedEvaluation;
    const Value expected =
        tglot_fuzz::ReferenceExternalResult(inner, encoding, call.parameters[0].locale);
    TGLOT_FUZZ_REQUIRE(outcome.value == expected,
                       "expected " + tglot_fuzz::Show(expected) + ": " + seen());
}

std::size_t DrawCount(FuzzInput& input) {
    const std::uint8_t count = input.byte();
    return count < kOtherCountByte ? kCallParameters : count % (kMostParameters + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tglot_fuzz::LoadPluginFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    hostsim::resetControls();
    const std::u16string name = input.units();
    const NameVariant variant = DrawVariant(input, name);
    Call call;
    call.parameters.resize(DrawCount(input));
    std::vector<Value> drawn = {Value::ofText(variant.name),
                                Value::ofText(tglot_fuzz::DrawText(input)),
                                Value::ofText(DrawEncoding(input))};
    for (std::size_t i = 0; i < call.parameters.size(); ++i) {
        call.parameters[i] = i < drawn.size() ? drawn[i] : Value::ofText(input.units());
        call.parameters[i].locale = tglot_fuzz::DrawLocale(input);
    }
    DrawAnswer(input);

    const tglot_fuzz::LiveState before = tglot_fuzz::CurrentLiveState();
    call.otherFunction = NameTaken(variant.name);
    call.registered = Register(kRecorderId, name) == 0;
    call.names = call.registered && !call.otherFunction && NameTaken(variant.name);
    const hostsim::Outcome outcome = hostsim::callFunction(u"TGlot_External", call.parameters);
    if (call.registered) {
        Unregister(kRecorderId);
    }
    const tglot_fuzz::LiveState after = tglot_fuzz::CurrentLiveState();

    const Seen seen = [&] {
        return "recorder " + tglot_fuzz::Show(name) + ", called with " +
               tglot_fuzz::Show(call.parameters) + " gave " + tglot_fuzz::Show(outcome);
    };
    TGLOT_FUZZ_TRACE(seen());
    TGLOT_FUZZ_REQUIRE(after == before,
                       seen() + "; before " + before.show() + ", after " + after.show());
    CheckKnownVariant(call, variant, seen);
    CheckCall(call, outcome, seen);
    return 0;
}
