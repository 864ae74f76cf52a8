// The get-string message and the text loader, shared by both builds. The platform layer loads
// the units; this file decides which string goes where and cuts a function's name out of its
// prototype.
#include "strings.h"

#include "entry.h"
#include "platform.h"
#include "plugin_id.h"

#include <cstdint>
#include <limits>

namespace {

// The option characters that follow the plug-in ID in the options string.
constexpr char kOptionFlags[] = "1YnYnnn";
constexpr fmx::uint32 kOptionsUnits = sizeof(kPluginId) + sizeof(kOptionFlags); // with its zero

// The host states capacities as unsigned numbers; the loaders take them signed. A capacity
// beyond the signed range still holds any of the plug-in's strings.
fmx::int32 LoaderCapacity(fmx::uint32 hostCapacity) {
    constexpr fmx::uint32 greatest = std::numeric_limits<fmx::int32>::max();
    return static_cast<fmx::int32>(hostCapacity > greatest ? greatest : hostCapacity);
}

fmx::unichar16* HostBuffer(const FMX_ExternCallStruct* pb) {
    return reinterpret_cast<fmx::unichar16*>(pb->resultOrBuffer);
}

void CutBeforeOpeningParenthesis(fmx::Text& text) {
    fmx::TextAutoPtr parenthesis;
    parenthesis->Assign("(", 0);
    const fmx::uint32 length = text.GetSize();
    const fmx::uint32 position = text.Find(*parenthesis, 0);
    if (position < length) {
        text.DeleteText(position, length - position);
    }
}

} // namespace

void Do_PluginGetString() {
    const FMX_ExternCallStruct* pb = gFMX_ExternCallPtr;
    fmx::unichar16* buffer = HostBuffer(pb);
    const fmx::int32 capacity = LoaderCapacity(pb->bufferCapacity);
    switch (pb->stringKind) {
    case FMX_StringKindName:
        ProvideNameString(buffer, capacity);
        break;
    case FMX_StringKindPreferences:
        ProvidePreferencesString(buffer, capacity);
        break;
    case FMX_StringKindOptions:
        ProvideConfigString(buffer, capacity);
        break;
    default:
        break;
    }
}

void ProvideNameString(fmx::unichar16* buffer, fmx::int32 capacity) {
    ReadString(buffer, capacity, kStringName);
}

void ProvidePreferencesString(fmx::unichar16* buffer, fmx::int32 capacity) {
    ReadString(buffer, capacity, kStringDescription);
}

void ProvideConfigString(fmx::unichar16* buffer, fmx::int32 capacity) {
    if (buffer == nullptr || capacity < static_cast<fmx::int32>(kOptionsUnits)) {
        return;
    }
    fmx::uint32 unit = 0;
    for (char c : kPluginId) {
        buffer[unit++] = static_cast<fmx::unichar16>(c);
    }
    for (char c : kOptionFlags) { // includes the terminating zero
        buffer[unit++] = static_cast<fmx::unichar16>(c);
    }
    static_assert(kOptionsUnits == 12, "the options string is 11 characters and a zero");
}

void Do_GetString(fmx::uint32 stringId, fmx::TextAutoPtr& text, bool nameOnly) {
    fmx::unichar16 buffer[kTextLoaderCapacity] = {};
    Do_GetString(stringId, 0, kTextLoaderCapacity, buffer);
    text->AssignUnicode(buffer);
    if (nameOnly) {
        CutBeforeOpeningParenthesis(*text);
    }
}
