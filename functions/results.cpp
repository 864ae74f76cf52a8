// The results of the functions. Contract for odd input: an error number is stored as the negative
// number it stands for, replacing whatever the result held; a text of no units is stored as the
// empty text, and no unit is read for it.
#include "results.h"

void SBULong2Data(unsigned long value, fmx::Data& result) {
    // Made with its value: one host call fewer than assigning it after.
    fmx::FixPtAutoPtr number(static_cast<fmx::int32>(static_cast<fmx::uint32>(value)), 16);
    result.SetAsNumber(*number, fmx::Data::kDTNumber);
}

void SBStoreError(fmx::int16 code, fmx::Data& result) {
    SBULong2Data(static_cast<unsigned long>(static_cast<fmx::int32>(code)), result);
}

void SBStoreText(const fmx::Text& text, const fmx::DataVect& parameters, fmx::Data& result) {
    result.SetAsText(text, parameters.At(0).GetLocale(), fmx::Data::kDTText);
}

void SBStoreUnits(const fmx::unichar16* units, fmx::uint32 count, const fmx::DataVect& parameters,
                  fmx::Data& result) {
    static const fmx::unichar16 kNone = 0;
    fmx::TextAutoPtr text;
    text->AssignUnicodeWithLength(count == 0 ? &kNone : units, count);
    SBStoreText(*text, parameters, result);
}
