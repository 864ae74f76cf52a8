// Fuzz target of TGlot_Repair, called through the host's registry as a calculation calls it: a
// text of any code units, or a text mis-read through one to three layers of the default
// candidates, alone or beside a clean part, with or without a list of candidates, under a chosen
// default encoding, now and then with host calls failing. Without a failure, every answer must
// follow the rules that no repair breaks, judged by the plug-in's own model of real text
// (text_model.h, linked in): a text of ASCII alone comes back exactly; a result is never longer,
// and never costs more under the model, than the text; repairing the result changes nothing;
// the same call gives the same answer again; an unknown name gives -32764. With a failure, the
// answer is the failed calculation or the answer without it. The host's live objects must be
// back where they were and no exception may reach the host.
//
// Input: the injected failure (injected_failure.h); the default encoding (mod 37; 0 keeps
// windows-1252); the text's kind (mod 3: 0 drawn as host_values.h draws a text; 1 a clean text,
// a unit string, mis-read through layers; 2 a clean text, a blank and a mis-read one), where
// layers are a count byte (mod 3, plus one) and a byte a layer choosing a named default
// candidate (mod 11); then the list's kind (mod 3: 0 none; 1 a count byte (mod 4) and that many
// default candidates (mod 12), each with a flag byte for upper case; 2 one unknown name).
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "guarded_call.h"
#include "host_text.h"
#include "host_values.h"
#include "injected_failure.h"
#include "plugin_host.h"
#include "show.h"

#include "functions/text_model.h"
#include "hostsim/fmwrapper/hostsim.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tglot_fuzz::FuzzInput;

constexpr int kUtf8 = 1;
constexpr int kResultUnknownEncoding = -32764;

// The default candidates as a list names them, and the numbers of the named ones.
const char* const kCandidateNames[] = {
    "default",      "windows-1252",          "x-mac-roman",  "iso-8859-1",
    "windows-1250", "x-mac-centraleurroman", "windows-1251", "x-mac-cyrillic",
    "windows-1253", "windows-1254",          "windows-1257", "dos",
};
const int kLayerEncodings[] = {3, 4, 5, 19, 18, 16, 15, 31, 22, 25, 2};

enum class TextKind { Drawn, Layers, Mixed };
enum class ListKind { None, Names, Unknown };

std::u16string MisRead(const std::u16string& text, int encoding) {
    return tglot_fuzz::HostRead(
        tglot_fuzz::HostBytes(text, kUtf8, tglot_fuzz::ByteBufferCapacity(text)), encoding);
}

std::u16string DrawLayers(FuzzInput& input, std::u16string text) {
    const std::size_t layers = input.below(3) + 1;
    for (std::size_t layer = 0; layer < layers; ++layer) {
        text = MisRead(text, kLayerEncodings[input.below(std::size(kLayerEncodings))]);
    }
    return text;
}

std::u16string DrawRepairText(FuzzInput& input) {
    switch (static_cast<TextKind>(input.below(3))) {
    case TextKind::Drawn:
        return tglot_fuzz::DrawText(input);
    case TextKind::Layers:
        return DrawLayers(input, input.units());
    default: {
        const std::u16string clean = input.units();
        return clean + u" " + DrawLayers(input, input.units());
    }
    }
}

std::u16string DrawName(FuzzInput& input) {
    std::u16string name =
        tglot_fuzz::Widened(kCandidateNames[input.below(std::size(kCandidateNames))]);
    if (input.flag()) {
        for (char16_t& unit : name) {
            unit = tglot_fuzz::OtherCase(unit);
        }
    }
    return name;
}

// The parameters, and whether the list holds a name that is not one.
std::vector<hostsim::Value> DrawParameters(FuzzInput& input, bool& unknownName) {
    std::vector<hostsim::Value> parameters{hostsim::Value::ofText(DrawRepairText(input))};
    unknownName = false;
    switch (static_cast<ListKind>(input.below(3))) {
    case ListKind::None:
        break;
    case ListKind::Names: {
        std::u16string list;
        for (std::size_t count = input.below(4); count > 0; --count) {
            list += DrawName(input) + u"\r";
        }
        parameters.push_back(hostsim::Value::ofText(list));
        break;
    }
    default:
        parameters.push_back(hostsim::Value::ofText(u"latin1"));
        unknownName = true;
    }
    return parameters;
}

const fmx::unichar16* Data(const std::u16string& units) {
    return reinterpret_cast<const fmx::unichar16*>(units.data());
}

fmx::uint32 Size(const std::u16string& units) {
    return static_cast<fmx::uint32>(units.size());
}

SBCost CostOf(const std::u16string& units) {
    return SBTextCost(Data(units), Size(units));
}

bool HoldsBeyondAscii(const std::u16string& units) {
    for (const char16_t unit : units) {
        if (unit >= 0x80) {
            return true;
        }
    }
    return false;
}

// What every answer without a failure must show.
void CheckTheRules(const std::vector<hostsim::Value>& parameters, bool unknownName,
                   const hostsim::Outcome& outcome, const std::string& seen) {
    const std::u16string& text = parameters.front().text;
    TGLOT_FUZZ_REQUIRE(outcome.code == 0, seen);
    if (unknownName) {
        TGLOT_FUZZ_REQUIRE(outcome.value ==
                               hostsim::Value::ofNumber(std::to_string(kResultUnknownEncoding)),
                           seen);
        return;
    }
    TGLOT_FUZZ_REQUIRE(outcome.value.kind == hostsim::Value::Kind::Text, seen);
    const std::u16string& result = outcome.value.text;
    if (!HoldsBeyondAscii(text)) {
        TGLOT_FUZZ_REQUIRE(result == text, seen + "; a text of ASCII alone changed");
    }
    TGLOT_FUZZ_REQUIRE(result.size() <= text.size(), seen + "; the result is longer");
    TGLOT_FUZZ_REQUIRE(CostOf(result) <= CostOf(text), seen + "; the result costs more");
    std::vector<hostsim::Value> again = parameters;
    again.front() = hostsim::Value::ofText(result, again.front().locale);
    const hostsim::Outcome twice = hostsim::callFunction(u"TGlot_Repair", again);
    TGLOT_FUZZ_REQUIRE(twice.code == 0 && twice.value.text == result,
                       seen + "; repaired again it gave " + tglot_fuzz::Show(twice));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tglot_fuzz::LoadPluginFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    hostsim::resetControls();
    const tglot_fuzz::InjectedFailure failure = tglot_fuzz::DrawFailure(input);
    const int defaultEncoding = tglot_fuzz::DrawDefaultEncoding(input);
    bool unknownName = false;
    const std::vector<hostsim::Value> parameters = DrawParameters(input, unknownName);

    const hostsim::Outcome unfailed = hostsim::callFunction(u"TGlot_Repair", parameters);
    const tglot_fuzz::GuardedCall run = tglot_fuzz::CallUnderFailure(
        failure, [&] { return hostsim::callFunction(u"TGlot_Repair", parameters); });
    const hostsim::Outcome& outcome = run.outcome;
    const bool failed = run.failed;
    hostsim::resetControls();

    const auto seen = [&] {
        return tglot_fuzz::Show(parameters) + " gave " + tglot_fuzz::Show(outcome) +
               (failed ? " with " + failure.show() + " failing, and without it " +
                             tglot_fuzz::Show(unfailed)
                       : "");
    };
    TGLOT_FUZZ_TRACE(seen());
    TGLOT_FUZZ_REQUIRE(run.keptLiveState(), seen() + run.liveStateChange());
    // The rules are checked under the host's default encoding of the calls: a list that names
    // "default" reads through it.
    if (defaultEncoding != 0) {
        hostsim::setDefaultEncoding(defaultEncoding);
    }
    CheckTheRules(parameters, unknownName, unfailed, seen());
    hostsim::resetControls();
    if (failed) {
        TGLOT_FUZZ_REQUIRE(outcome.code == failure.code ||
                               (outcome.code == 0 && outcome.value == unfailed.value),
                           seen());
    } else {
        TGLOT_FUZZ_REQUIRE(outcome.code == 0 && outcome.value == unfailed.value,
                           seen() + "; the same call answered " + tglot_fuzz::Show(unfailed));
    }
    return 0;
}
