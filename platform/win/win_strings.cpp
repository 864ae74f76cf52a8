// The string loaders of the Windows builds: the DLL's string table, read with LoadStringW from
// the module that the most recent entry call named. LoadStringW copies at most capacity - 1 units
// and a zero, so a longer text is cut, never refused; a number the table lacks gives the empty
// string. Without a module reference nothing is loaded: a null instance handle would make
// LoadStringW read the host program's own table.
#include "../../shell/entry.h"
#include "../../shell/platform.h"

#include <windows.h>

namespace {

HINSTANCE PluginModule() {
    return static_cast<HINSTANCE>(gModuleRef);
}

// Loads into a buffer of at least one unit; returns the units copied. The buffer is the
// caller's: it is written only when there is a module to load from.
fmx::int32 LoadFromTable(fmx::uint32 stringId, fmx::unichar16* buffer, fmx::int32 capacity) {
    HINSTANCE module = PluginModule();
    if (module == nullptr) {
        return 0;
    }
    return LoadStringW(module, stringId, reinterpret_cast<LPWSTR>(buffer), capacity);
}

} // namespace

void ReadString(fmx::unichar16* buffer, fmx::int32 capacity, fmx::uint32 stringId) {
    // A capacity of 0 would ask LoadStringW for a pointer into the resource instead of a copy.
    if (buffer == nullptr || capacity < 1) {
        return;
    }
    buffer[0] = 0;
    LoadFromTable(stringId, buffer, capacity);
}

fmx::int32 Do_GetString(fmx::uint32 stringId, fmx::int32 /*unused*/, fmx::int32 capacity,
                        fmx::unichar16* buffer) {
    if (buffer == nullptr || capacity < 1) {
        return 0;
    }
    return LoadFromTable(stringId, buffer, capacity);
}
