// Host texts and the host's conversions for the reference models; see host_text.h.
#include "host_text.h"

#include <cstring>
#include <string>

namespace tglot_fuzz {
namespace {

constexpr std::uint32_t kBytesPerUnit = 4;

const fmx::unichar16* UnitPointer(const std::u16string& units) {
    static const fmx::unichar16 kNone = 0;
    return units.empty() ? &kNone : reinterpret_cast<const fmx::unichar16*>(units.data());
}

} // namespace

void SetUnits(fmx::Text& text, const std::u16string& units) {
    text.AssignUnicodeWithLength(UnitPointer(units), static_cast<fmx::uint32>(units.size()));
}

std::u16string Units(const fmx::Text& text) {
    std::u16string units(text.GetSize(), u'\0');
    if (!units.empty()) {
        text.GetUnicode(reinterpret_cast<fmx::unichar16*>(units.data()), 0,
                        static_cast<fmx::uint32>(units.size()));
    }
    return units;
}

std::string HostBytes(const std::u16string& units, int encoding, std::uint32_t capacity) {
    fmx::TextAutoPtr text;
    SetUnits(*text, units);
    std::string buffer(capacity, '\0');
    if (capacity > 0) {
        text->GetBytes(buffer.data(), capacity, 0, static_cast<fmx::uint32>(units.size()),
                       encoding);
    }
    return buffer.substr(0, buffer.find('\0'));
}

std::u16string HostRead(const std::string& bytes, int encoding) {
    static const char kNoBytes = 0;
    fmx::TextAutoPtr text;
    text->AssignWithLength(bytes.empty() ? &kNoBytes : bytes.data(),
                           static_cast<fmx::uint32>(bytes.size()), encoding);
    return Units(*text);
}

std::u16string HostLowercase(const std::u16string& units) {
    fmx::TextAutoPtr text;
    SetUnits(*text, units);
    text->Lowercase();
    return Units(*text);
}

std::u16string Widened(const char* ascii) {
    return std::u16string(ascii, ascii + std::strlen(ascii));
}

std::uint32_t ByteBufferCapacity(const std::u16string& units) {
    return kBytesPerUnit * static_cast<std::uint32_t>(units.size()) + 1;
}

} // namespace tglot_fuzz
