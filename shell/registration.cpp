// The registration table of the plug-in's external functions, one row per function in the
// order of registration, the walks over it (forward to register, backward to roll back a partial
// registration and to unregister at shutdown), and the one plug-in ID that every walk uses. A
// registration is all or nothing: a refusal or an exception of the host layer part-way leaves no
// function of this attempt registered, unless the host fails or refuses the withdrawal of that
// function twice. The ID is made before the first row and kept from a successful registration
// until shutdown, so that shutdown asks the host for nothing before its first withdrawal.
#include "registration.h"

#include "plugin_id.h"
#include "strings.h"

#include "../functions/bytes.h"
#include "../functions/check.h"
#include "../functions/detect.h"
#include "../functions/encoding_list.h"
#include "../functions/external.h"
#include "../functions/from_bytes.h"
#include "../functions/repair.h"
#include "../functions/transcode.h"
#include "../functions/version.h"

#include <cstddef>
#include <iterator>

fmx::QuadChar* gPlugInID = nullptr;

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
    {10, 1, kNoGreatestCount, TGlot_Detect},
};

constexpr std::size_t kFunctionCount = std::size(gFunctionTable);

fmx::errcode RegisterRow(const fmx::QuadChar& pluginId, const FunctionRow& row) {
    return RegisterExternalFunction(pluginId, row.functionId, row.minArgs, row.maxArgs,
                                    kFunctionTypeFlags, row.handler);
}

fmx::QuadCharAutoPtr MakePluginId() {
    return fmx::QuadCharAutoPtr(kPluginId[0], kPluginId[1], kPluginId[2], kPluginId[3]);
}

// The kept ID, in a holder that releases it, or a new one when none is kept.
fmx::QuadCharAutoPtr TakePluginId() {
    fmx::QuadChar* kept = gPlugInID;
    gPlugInID = nullptr;
    if (kept != nullptr) {
        return fmx::QuadCharAutoPtr(kept);
    }
    return MakePluginId();
}

// True when the host withdrew the function; a refusal and a failure of the host layer alike are
// false.
bool Withdraw(const fmx::QuadChar& pluginId, fmx::int16 functionId) noexcept {
    try {
        return UnRegisterExternalFunction(pluginId, functionId) == 0;
    } catch (...) {
        return false;
    }
}

// Withdraws rows count - 1 down to 0. A withdrawal that fails is asked for once more: a handler
// left registered would outlive the plug-in's module. What the host answers the second time is
// not the caller's concern; neither a rollback nor a shutdown has anyone to report it to.
void WithdrawRows(const fmx::QuadChar& pluginId, std::size_t count) noexcept {
    while (count > 0) {
        --count;
        const fmx::int16 functionId = gFunctionTable[count].functionId;
        if (!Withdraw(pluginId, functionId)) {
            Withdraw(pluginId, functionId);
        }
    }
}

// Registers the rows in order under the ID; false after withdrawing what this attempt registered
// when the host refused a row or the host layer failed part-way.
bool RegisterRows(const fmx::QuadChar& pluginId) noexcept {
    std::size_t registered = 0;
    try {
        while (registered < kFunctionCount &&
               RegisterRow(pluginId, gFunctionTable[registered]) == 0) {
            ++registered;
        }
    } catch (...) {
        // The rows before this one stay counted in `registered` and are rolled back below.
    }
    if (registered == kFunctionCount) {
        return true;
    }
    WithdrawRows(pluginId, registered);
    return false;
}

} // namespace

bool RegisterExternalFunctions() {
    // A repeated initialise registers under the ID that the first one kept, and keeps it for
    // the functions that stay registered whatever this attempt gives.
    if (gPlugInID != nullptr) {
        return RegisterRows(*gPlugInID);
    }
    try {
        fmx::QuadCharAutoPtr pluginId = MakePluginId();
        if (!RegisterRows(*pluginId)) {
            return false; // rolled back; the holder releases the ID
        }
        gPlugInID = pluginId.release();
        return true;
    } catch (...) {
        return false; // no ID could be made, so nothing was registered
    }
}

void UnRegisterExternalFunctions() {
    try {
        fmx::QuadCharAutoPtr pluginId = TakePluginId();
        WithdrawRows(*pluginId, kFunctionCount);
    } catch (...) {
        // No ID was kept and none could be made: there is nothing to withdraw under.
    }
}

fmx::errcode RegisterExternalFunction(const fmx::QuadChar& pluginId, fmx::int16 functionId,
                                      fmx::int16 minArgs, fmx::int16 maxArgs, fmx::uint32 typeFlags,
                                      fmx::ExtPluginType handler) {
    fmx::TextAutoPtr name;
    fmx::TextAutoPtr prototype;
    const fmx::uint32 stringId = static_cast<fmx::uint16>(functionId) + kPrototypeStringBase;
    Do_GetString(stringId, name, true);
    Do_GetString(stringId, prototype, false);
    return fmx::ExprEnv::RegisterExternalFunction(pluginId, functionId, *name, *prototype, minArgs,
                                                  maxArgs, typeFlags, handler);
}

fmx::errcode UnRegisterExternalFunction(const fmx::QuadChar& pluginId, fmx::int16 functionId) {
    return fmx::ExprEnv::UnRegisterExternalFunction(pluginId, functionId);
}
