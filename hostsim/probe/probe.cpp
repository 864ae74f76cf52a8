// The probe plug-in: a test instrument for the stand-in host, with plug-in ID "PRBE" and three
// functions that make a value's way through the host visible: Probe_Echo gives its parameter
// back unchanged, Probe_Hex shows its UTF-16 code units in hex, Probe_Number gives its length
// in code units as a number. It answers the initialise, shutdown and get-string messages, and
// no exception leaves any of its entries.
#include "../../shell/host/fmx.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char kPluginId[] = "PRBE";
constexpr const char* kName = "Transglot Probe Plug-In";
constexpr const char* kDescription =
    "Test instrument of the stand-in host: echoes its parameter, shows its code units in hex "
    "and counts them.";
constexpr const char* kOptions = "PRBE1nnYnnn";

constexpr int32_t kInitialised = 51;
constexpr int32_t kRegistrationRefused = -2;
// What a handler answers when a host call failed under it: the calculation fails.
constexpr fmx::errcode kHandlerFailed = -1;
constexpr uint32_t kFunctionFlags = 0xFF01;
constexpr fmx::int16 kParameters = 1;
constexpr fmx::int32 kNumberPrecision = 16;

using Units = std::vector<fmx::unichar16>;

Units unitsOfAscii(const char* ascii) {
    Units units;
    for (const char* c = ascii; *c != '\0'; ++c) {
        units.push_back(static_cast<fmx::unichar16>(static_cast<unsigned char>(*c)));
    }
    return units;
}

void assignUnits(fmx::Text& text, const Units& units) {
    text.AssignUnicodeWithLength(units.data(), static_cast<fmx::uint32>(units.size()));
}

Units unitsOf(const fmx::Text& text) {
    const fmx::uint32 size = text.GetSize();
    Units units(size + 1u, 0);
    if (size > 0) {
        text.GetUnicode(units.data(), 0, size);
    }
    units.resize(size);
    return units;
}

// Runs a handler's body; a host failure under it fails the calculation instead of escaping.
template <typename Body>
fmx::errcode guarded(Body body) {
    try {
        return body();
    } catch (...) {
        return kHandlerFailed;
    }
}

fmx::errcode Echo(fmx::int16, const fmx::ExprEnv&, const fmx::DataVect& parameters,
                  fmx::Data& result) {
    return guarded([&] {
        const fmx::Data& parameter = parameters.At(0);
        return result.SetAsText(parameter.GetAsText(), parameter.GetLocale());
    });
}

Units hexOf(const Units& units) {
    std::string hex;
    char digits[8];
    for (fmx::unichar16 unit : units) {
        std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unit));
        if (!hex.empty()) {
            hex.push_back(' ');
        }
        hex += digits;
    }
    return unitsOfAscii(hex.c_str());
}

fmx::errcode Hex(fmx::int16, const fmx::ExprEnv&, const fmx::DataVect& parameters,
                 fmx::Data& result) {
    return guarded([&] {
        const fmx::Data& parameter = parameters.At(0);
        fmx::TextAutoPtr hex;
        assignUnits(*hex, hexOf(unitsOf(parameter.GetAsText())));
        return result.SetAsText(*hex, parameter.GetLocale());
    });
}

fmx::errcode Number(fmx::int16, const fmx::ExprEnv&, const fmx::DataVect& parameters,
                    fmx::Data& result) {
    return guarded([&] {
        const fmx::uint32 length = parameters.AtAsText(0).GetSize();
        fmx::FixPtAutoPtr number(static_cast<fmx::int32>(length), kNumberPrecision);
        return result.SetAsNumber(*number);
    });
}

struct FunctionRow {
    fmx::int16 id;
    const char* name;
    const char* prototype;
    fmx::ExtPluginType handler;
};

constexpr FunctionRow kFunctions[] = {
    {1, "Probe_Echo", "Probe_Echo( text )", Echo},
    {2, "Probe_Hex", "Probe_Hex( text )", Hex},
    {3, "Probe_Number", "Probe_Number( text )", Number},
};
constexpr int kFunctionCount = sizeof kFunctions / sizeof kFunctions[0];

fmx::QuadCharAutoPtr pluginId() {
    return fmx::QuadCharAutoPtr(kPluginId[0], kPluginId[1], kPluginId[2], kPluginId[3]);
}

bool registerRow(const fmx::QuadChar& id, const FunctionRow& row) {
    fmx::TextAutoPtr name;
    fmx::TextAutoPtr prototype;
    assignUnits(*name, unitsOfAscii(row.name));
    assignUnits(*prototype, unitsOfAscii(row.prototype));
    return fmx::ExprEnv::RegisterExternalFunction(id, row.id, *name, *prototype, kParameters,
                                                  kParameters, kFunctionFlags, row.handler) == 0;
}

// Unregisters the first `count` rows, last first.
void unregisterRows(int count) {
    fmx::QuadCharAutoPtr id = pluginId();
    for (int i = count - 1; i >= 0; --i) {
        try {
            fmx::ExprEnv::UnRegisterExternalFunction(*id, kFunctions[i].id);
        } catch (...) {
            // Keep going: every other row must still be taken out.
        }
    }
}

// Registers every row in order; on a refusal or failure, rolls back what it registered.
bool registerAll() {
    int registered = 0;
    try {
        fmx::QuadCharAutoPtr id = pluginId();
        for (; registered < kFunctionCount; ++registered) {
            if (!registerRow(*id, kFunctions[registered])) {
                break;
            }
        }
    } catch (...) {
    }
    if (registered == kFunctionCount) {
        return true;
    }
    unregisterRows(registered);
    return false;
}

// Copies a string into the host's buffer, cut to what fits with its terminating zero.
void provideString(const FMX_ExternCallStruct& block, const char* ascii) {
    auto* buffer = reinterpret_cast<fmx::unichar16*>(block.resultOrBuffer);
    if (buffer == nullptr || block.bufferCapacity == 0) {
        return;
    }
    const Units units = unitsOfAscii(ascii);
    std::size_t count = units.size();
    if (count > block.bufferCapacity - 1u) {
        count = block.bufferCapacity - 1u;
    }
    for (std::size_t i = 0; i < count; ++i) {
        buffer[i] = units[i];
    }
    buffer[count] = 0;
}

void provideRequestedString(const FMX_ExternCallStruct& block) {
    switch (block.stringKind) {
    case FMX_StringKindName:
        provideString(block, kName);
        break;
    case FMX_StringKindPreferences:
        provideString(block, kDescription);
        break;
    case FMX_StringKindOptions:
        provideString(block, kOptions);
        break;
    default:
        break;
    }
}

void dispatch(FMX_ExternCallStruct& block) {
    switch (block.messageCode) {
    case FMX_MessageInit:
        block.resultOrBuffer = registerAll() ? kInitialised : kRegistrationRefused;
        break;
    case FMX_MessageShutdown:
        unregisterRows(kFunctionCount);
        break;
    case FMX_MessageGetString:
        provideRequestedString(block);
        break;
    default:
        break;
    }
}

} // namespace

extern "C" FMX_PLUGIN_EXPORT void FMExternCallProc(FMX_ExternCallStruct* block) {
    if (block == nullptr) {
        return;
    }
    try {
        dispatch(*block);
    } catch (...) {
        // Nothing leaves the plug-in: a message that failed leaves the block as it was.
    }
}
