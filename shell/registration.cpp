// The registration table of the plug-in's external functions, one row per function in the
// order of registration, and the walks over it: forward to register, backward to roll back a
// partial registration and to unregister at shutdown. A registration is all or nothing: a
// refusal or an exception of the host layer part-way leaves no function of this attempt
// registered.
#include "registration.h"

#include "plugin_id.h"
#include "strings.h"

#include "../functions/bytes.h"
#include "../functions/check.h"
#include "../functions/encoding_list.h"
#include "../functions/external.h"
#include "../functions/from_bytes.h"
#include "../functions/repair.h"
#include "../functions/transcode.h"
#include "../functions/version.h"

#include <cstddef>
#include <iterator>

namespace {

struct FunctionRow {
    fmx::int16 functionId;
    fmx::int16 minArgs;
    fmx::int16 maxArgs;
    fmx::ExtPluginType handler;
};

// One row per function, in the order of registration. Name and prototype come from the string
// resource numbered functionId + 100.
const FunctionRow gFunctionTable[] = {
    {1, 1, 1, TGlot_Version},
    {3, 0, kNoGreatestCount, TGlot_Transcode},
    {4, 0, kNoGreatestCount, TGlot_External},
    {5, 0, kNoGreatestCount, TGlot_Bytes},
    {6, 0, kNoGreatestCount, TGlot_FromBytes},
    {7, 0, kNoGreatestCount, TGlot_Check},
    {8, 1, 1, TGlot_Encodings},
    {9, 1, kNoGreatestCount, TGlot_Repair},
};

constexpr std::size_t kFunctionCount = std::size(gFunctionTable);

fmx::errcode RegisterRow(const FunctionRow& row) {
    return RegisterExternalFunction(row.functionId, row.minArgs, row.maxArgs, kFunctionTypeFlags,
                                    row.handler);
}

// Withdraws rows count - 1 down to 0. Used after a failed attempt, whose own failure is what
// the caller reports: neither the host's answers nor a failure of the host layer here count.
void RollBack(std::size_t count) noexcept {
    while (count > 0) {
        --count;
        try {
            UnRegisterExternalFunction(gFunctionTable[count].functionId);
        } catch (...) {
        }
    }
}

} // namespace

bool RegisterExternalFunctions() {
    std::size_t registered = 0;
    try {
        while (registered < kFunctionCount && RegisterRow(gFunctionTable[registered]) == 0) {
            ++registered;
        }
    } catch (...) {
        // The rows before this one stay counted in `registered` and are rolled back below.
    }
    if (registered == kFunctionCount) {
        return true;
    }
    RollBack(registered);
    return false;
}

void UnRegisterExternalFunctions() {
    fmx::QuadCharAutoPtr pluginId(kPluginId[0], kPluginId[1], kPluginId[2], kPluginId[3]);
    for (std::size_t row = kFunctionCount; row > 0; --row) {
        // Each function is asked for even when an earlier one failed in the host layer: a
        // handler left registered would outlive the plug-in's module.
        try {
            fmx::ExprEnv::UnRegisterExternalFunction(*pluginId, gFunctionTable[row - 1].functionId);
        } catch (...) {
        }
    }
}

fmx::errcode RegisterExternalFunction(fmx::int16 functionId, fmx::int16 minArgs, fmx::int16 maxArgs,
                                      fmx::uint32 typeFlags, fmx::ExtPluginType handler) {
    fmx::QuadCharAutoPtr pluginId(kPluginId[0], kPluginId[1], kPluginId[2], kPluginId[3]);
    fmx::TextAutoPtr name;
    fmx::TextAutoPtr prototype;
    const fmx::uint32 stringId = static_cast<fmx::uint16>(functionId) + kPrototypeStringBase;
    Do_GetString(stringId, name, true);
    Do_GetString(stringId, prototype, false);
    return fmx::ExprEnv::RegisterExternalFunction(*pluginId, functionId, *name, *prototype, minArgs,
                                                  maxArgs, typeFlags, handler);
}

fmx::errcode UnRegisterExternalFunction(fmx::int16 functionId) {
    fmx::QuadCharAutoPtr pluginId(kPluginId[0], kPluginId[1], kPluginId[2], kPluginId[3]);
    return fmx::ExprEnv::UnRegisterExternalFunction(*pluginId, functionId);
}
