// The string loaders of the Mac OS X build. Each string stands in the bundle's "Localizable"
// table under the key "String<number>". A text is copied only when it and its zero leave at
// least one unit of the buffer free; a longer one, or one the table lacks, is not supplied at
// all, never cut. Both the key and the looked-up string are released on every path.
#include "mac_strings.h"

#include "../../shell/entry.h"
#include "../../shell/platform.h"

namespace {

CFStringRef MakeKey(fmx::uint32 stringId) {
    return CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("String%d"),
                                    static_cast<int>(stringId));
}

// The looked-up string fits when its length is less than capacity - 1, compared signed.
fmx::int32 CopyIfShorter(CFStringRef text, fmx::unichar16* buffer, fmx::int32 capacity) {
    const CFIndex length = CFStringGetLength(text);
    if (length >= static_cast<CFIndex>(capacity) - 1) {
        return 0;
    }
    CFStringGetCharacters(text, CFRangeMake(0, length), reinterpret_cast<UniChar*>(buffer));
    buffer[length] = 0;
    return static_cast<fmx::int32>(length);
}

// The lookup gives back the key object itself, retained, when the table has no entry; like
// any string it gets, it is the caller's to release.
fmx::int32 CopyLocalizedString(fmx::uint32 stringId, fmx::unichar16* buffer, fmx::int32 capacity) {
    CFBundleRef bundle = GetPluginBundle();
    CFStringRef key = bundle != nullptr ? MakeKey(stringId) : nullptr;
    if (key == nullptr) {
        return 0;
    }
    CFStringRef text = CFBundleCopyLocalizedString(bundle, key, key, CFSTR("Localizable"));
    fmx::int32 copied = 0;
    if (text != nullptr && text != key) {
        copied = CopyIfShorter(text, buffer, capacity);
    }
    if (text != nullptr) {
        CFRelease(text);
    }
    CFRelease(key);
    return copied;
}

} // namespace

CFBundleRef GetPluginBundle() {
    return static_cast<CFBundleRef>(gModuleRef);
}

void ReadString(fmx::unichar16* buffer, fmx::int32 capacity, fmx::uint32 stringId) {
    if (buffer == nullptr || capacity < 1) {
        return;
    }
    buffer[0] = 0;
    CopyLocalizedString(stringId, buffer, capacity);
}

fmx::int32 Sub_OSXLoadString(fmx::uint32 stringId, fmx::unichar16* buffer, fmx::int32 capacity) {
    if (buffer == nullptr || capacity < 2) {
        return 0;
    }
    return CopyLocalizedString(stringId, buffer, capacity);
}

fmx::int32 Do_GetString(fmx::uint32 stringId, fmx::int32 /*unused*/, fmx::int32 capacity,
                        fmx::unichar16* buffer) {
    return Sub_OSXLoadString(stringId, buffer, capacity);
}
