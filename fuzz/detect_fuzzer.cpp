// Fuzz target of TGlot_Detect, called through the host's registry as a calculation calls it: bytes
// of any value, a text the host writes in a chosen encoding, UTF-8 after a byte order mark, or a
// hexadecimal text of any code units; with no list, a list of any of the 37 names in either case,
// or an unknown name; in either form or one that is none; under a chosen default encoding, now and
// then with host calls failing. Without a failure every answer must be what the rules make it: a
// bad form -50, then an unknown name -32764, then pairs that TGlot_FromBytes refuses -50; else
// names, each a listed candidate (the 36 after "default" without a list) once, and exactly the
// candidates that read the bytes validly: those that TGlot_FromBytes reads in a checked encoding,
// those that write back what the host read in "default", those that leave no byte undefined in a
// single-byte set by the sets' table (single_byte_sets.h, linked in), or every single-byte
// candidate when none of these does. "ranked" holds all of them, the name one of them (none when
// there are none), and the name is the first line of "ranked"; utf8 comes first for ASCII and
// after a byte order mark whenever it reads the bytes. The same call gives the same answer again.
// With a failure, the answer is the failed calculation or the answer without it. The host's live
// objects must be back where they were and no exception may reach the host.
//
// Input: the injected failure (injected_failure.h); the default encoding (mod 37; 0 keeps
// windows-1252); the bytes' kind (mod 4: 0 a byte string, its zero bytes dropped; 1 a unit string
// written by the host in an encoding, a byte mod 37; 2 the byte order mark before a unit string
// written in utf8; 3 a unit string taken as the hexadecimal text), then for kinds 0 to 2 a
// spelling byte (bit 0 lower case, bit 1 a blank between pairs, bit 2 a line feed at the end);
// the list's kind (mod 3: 0 none; 1 a count byte (mod 6) and that many names, a byte each mod 37
// and a flag byte for the other case; 2 one unknown name); the form (mod 4: 0 none, 1 "", 2
// "ranked", 3 "Ranked", which is none).
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "guarded_call.h"
#include "host_text.h"
#include "host_values.h"
#include "injected_failure.h"
#include "plugin_host.h"
#include "show.h"

#include "functions/single_byte_sets.h"
#include "hostsim/fmwrapper/codecs.h"
#include "hostsim/fmwrapper/hostsim.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using hostsim::Value;
using tglot_fuzz::FuzzInput;

constexpr int kEncodingCount = hostsim::codecs::kEncodingCount;
constexpr int kUtf8 = 1;
constexpr int kIsoLatin1 = 5;
constexpr int kMostNames = 6;
constexpr unsigned char kFirstHighByte = 0x80;
const std::string kByteOrderMark = "\xEF\xBB\xBF";
const Value kBadParameter = Value::ofNumber("-50");
const Value kUnknownName = Value::ofNumber("-32764");

enum class BytesKind { Raw, Written, Marked, AnyHex };
enum class ListKind { None, Names, Unknown };
enum class FormKind { None, Name, Ranked, NoForm };

std::u16string NameOf(int encoding) {
    return tglot_fuzz::Widened(hostsim::codecs::encodingName(encoding));
}

std::u16string Spelt(const std::string& bytes, std::uint8_t spelling) {
    const char* const digits = (spelling & 1) != 0 ? "0123456789abcdef" : "0123456789ABCDEF";
    std::u16string hex;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (!hex.empty() && (spelling & 2) != 0) {
            hex += u' ';
        }
        hex +=
            {static_cast<char16_t>(digits[value >> 4]), static_cast<char16_t>(digits[value & 15])};
    }
    if ((spelling & 4) != 0) {
        hex += u'\n';
    }
    return hex;
}

std::string WrittenIn(const std::u16string& units, int encoding) {
    return tglot_fuzz::HostBytes(units, encoding, tglot_fuzz::ByteBufferCapacity(units));
}

// The hexadecimal text of the call.
std::u16string DrawHex(FuzzInput& input) {
    std::string bytes;
    switch (static_cast<BytesKind>(input.below(4))) {
    case BytesKind::Raw:
        bytes = input.bytes();
        bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
        break;
    case BytesKind::Written: {
        const std::u16string units = input.units();
        bytes = WrittenIn(units, static_cast<int>(input.below(kEncodingCount)));
        break;
    }
    case BytesKind::Marked:
        bytes = kByteOrderMark + WrittenIn(input.units(), kUtf8);
        break;
    default:
        return input.units();
    }
    return Spelt(bytes, input.byte());
}

// A call's parameters and what the reference needs of them.
struct Call {
    std::vector<Value> parameters;
    std::vector<int> candidates; // each once, in order
    bool unknownName = false;
    FormKind form = FormKind::None;
};

void AddCandidate(std::vector<int>& candidates, int encoding) {
    if (std::find(candidates.begin(), candidates.end(), encoding) == candidates.end()) {
        candidates.push_back(encoding);
    }
}

std::u16string DrawList(FuzzInput& input, Call& call) {
    std::u16string list;
    switch (static_cast<ListKind>(input.below(3))) {
    case ListKind::None:
        break;
    case ListKind::Names:
        for (std::size_t count = input.below(kMostNames); count > 0; --count) {
            const int encoding = static_cast<int>(input.below(kEncodingCount));
            std::u16string name = NameOf(encoding);
            if (input.flag()) {
                std::transform(name.begin(), name.end(), name.begin(), tglot_fuzz::OtherCase);
            }
            list += name + u"\r";
            AddCandidate(call.candidates, encoding);
        }
        break;
    default:
        list = u"latin1";
        call.unknownName = true;
    }
    return list;
}

Call DrawCall(FuzzInput& input) {
    Call call;
    call.parameters.push_back(Value::ofText(DrawHex(input)));
    const std::u16string list = DrawList(input, call);
    call.form = static_cast<FormKind>(input.below(4));
    if (call.form != FormKind::None || !list.empty()) {
        call.parameters.push_back(Value::ofText(list));
    }
    if (call.form != FormKind::None) {
        const char16_t* const forms[] = {u"", u"", u"ranked", u"Ranked"};
        call.parameters.push_back(Value::ofText(forms[static_cast<int>(call.form)]));
    }
    if (call.candidates.empty()) {
        for (int encoding = kUtf8; encoding < kEncodingCount; ++encoding) {
            call.candidates.push_back(encoding);
        }
    }
    return call;
}

Value FromBytes(const std::u16string& hex, int encoding) {
    return hostsim::callFunction(u"TGlot_FromBytes",
                                 {Value::ofText(hex), Value::ofText(NameOf(encoding))})
        .value;
}

bool LeavesAByteUndefined(int set, const std::string& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [set](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return value >= kFirstHighByte && kSBHighBytesRead[set][value - kFirstHighByte] == 0;
    });
}

// Whether the candidate reads the bytes validly without the rule for sets that leave a byte
// undefined.
bool ReadsStrictly(int encoding, const std::string& bytes, const std::u16string& hex) {
    if (encoding == 0) {
        const std::u16string read = tglot_fuzz::HostRead(bytes, 0);
        return tglot_fuzz::HostBytes(read, 0, static_cast<std::uint32_t>(bytes.size() + 1)) ==
               bytes;
    }
    const int set = SBSingleByteSetOf(static_cast<fmx::int16>(encoding));
    if (set >= 0) {
        return !LeavesAByteUndefined(set, bytes);
    }
    return !(FromBytes(hex, encoding) == kBadParameter);
}

// The names of the candidates that read the bytes validly.
std::set<std::string> Readers(const Call& call, const std::string& bytes) {
    const std::u16string& hex = call.parameters.front().text;
    std::set<std::string> readers;
    for (const int encoding : call.candidates) {
        if (ReadsStrictly(encoding, bytes, hex)) {
            readers.insert(hostsim::codecs::encodingName(encoding));
        }
    }
    if (readers.empty()) {
        for (const int encoding : call.candidates) {
            if (SBSingleByteSetOf(static_cast<fmx::int16>(encoding)) >= 0) {
                readers.insert(hostsim::codecs::encodingName(encoding));
            }
        }
    }
    return readers;
}

std::vector<std::string> LinesOf(const std::u16string& text) {
    std::vector<std::string> lines;
    if (text.empty()) {
        return lines;
    }
    lines.emplace_back();
    for (const char16_t unit : text) {
        if (unit == u'\r') {
            lines.emplace_back();
        } else {
            lines.back().push_back(static_cast<char>(unit));
        }
    }
    return lines;
}

// The bytes that the pairs spell, read through iso-8859-1, which reads every byte as the
// character of its value; false when TGlot_FromBytes refuses the pairs.
bool SpeltBytes(const std::u16string& hex, std::string& bytes) {
    const Value read = FromBytes(hex, kIsoLatin1);
    if (read == kBadParameter) {
        return false;
    }
    bytes.clear();
    for (const char16_t unit : read.text) {
        bytes.push_back(static_cast<char>(unit));
    }
    return true;
}

bool PrefersUtf8(const std::string& bytes) {
    const bool ascii = std::none_of(bytes.begin(), bytes.end(), [](char byte) {
        return static_cast<unsigned char>(byte) >= kFirstHighByte;
    });
    return ascii || bytes.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
}

// What every answer without a failure must show.
void CheckTheRules(const Call& call, const Value& answer, const std::string& seen) {
    if (call.form == FormKind::NoForm) {
        TGLOT_FUZZ_REQUIRE(answer == kBadParameter, seen + "; a form that is none");
        return;
    }
    if (call.unknownName) {
        TGLOT_FUZZ_REQUIRE(answer == kUnknownName, seen + "; an unknown name");
        return;
    }
    std::string bytes;
    if (!SpeltBytes(call.parameters.front().text, bytes)) {
        TGLOT_FUZZ_REQUIRE(answer == kBadParameter, seen + "; pairs that TGlot_FromBytes refuses");
        return;
    }
    TGLOT_FUZZ_REQUIRE(answer.kind == Value::Kind::Text, seen);
    const std::vector<std::string> lines = LinesOf(answer.text);
    if (bytes.empty()) {
        TGLOT_FUZZ_REQUIRE(lines.empty(), seen + "; no bytes");
        return;
    }
    const std::set<std::string> readers = Readers(call, bytes);
    const std::set<std::string> answered(lines.begin(), lines.end());
    TGLOT_FUZZ_REQUIRE(answered.size() == lines.size(), seen + "; a name twice");
    if (call.form == FormKind::Ranked) {
        TGLOT_FUZZ_REQUIRE(answered == readers, seen + "; not every reader and only readers");
    } else {
        TGLOT_FUZZ_REQUIRE(lines.size() == (readers.empty() ? 0u : 1u), seen + "; not one name");
        TGLOT_FUZZ_REQUIRE(lines.empty() || readers.count(lines.front()) == 1,
                           seen + "; the name does not read the bytes");
    }
    if (PrefersUtf8(bytes) && readers.count("utf8") == 1) {
        TGLOT_FUZZ_REQUIRE(lines.front() == "utf8", seen + "; utf8 is not first");
    }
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
    tglot_fuzz::DrawDefaultEncoding(input);
    const Call call = DrawCall(input);

    const hostsim::Outcome unfailed = hostsim::callFunction(u"TGlot_Detect", call.parameters);
    const tglot_fuzz::GuardedCall run = tglot_fuzz::CallUnderFailure(
        failure, [&] { return hostsim::callFunction(u"TGlot_Detect", call.parameters); });
    const hostsim::Outcome& outcome = run.outcome;
    const bool failed = run.failed;

    const auto seen = [&] {
        return tglot_fuzz::Show(call.parameters) + " gave " + tglot_fuzz::Show(outcome) +
               (failed ? " with " + failure.show() + " failing, and without it " +
                             tglot_fuzz::Show(unfailed)
                       : "");
    };
    TGLOT_FUZZ_TRACE(seen());
    TGLOT_FUZZ_REQUIRE(run.keptLiveState(), seen() + run.liveStateChange());
    TGLOT_FUZZ_REQUIRE(unfailed.code == 0, seen());
    CheckTheRules(call, unfailed.value, seen());
    if (unfailed.value.kind == Value::Kind::Text && call.form != FormKind::Ranked) {
        std::vector<Value> ranked = call.parameters;
        ranked.resize(3, Value::ofText(u""));
        ranked[2] = Value::ofText(u"ranked");
        const std::vector<std::string> lines =
            LinesOf(hostsim::callFunction(u"TGlot_Detect", ranked).value.text);
        const std::vector<std::string> name = LinesOf(unfailed.value.text);
        TGLOT_FUZZ_REQUIRE(name.empty() ? lines.empty()
                                        : !lines.empty() && lines.front() == name.front(),
                           seen() + "; the name is not the first of ranked");
    }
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
