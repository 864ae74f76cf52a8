// TGlot_Version( { versionFormat } ): "" and "short" give the version (string 3), "long" the
// plug-in's name, one blank and the version, "platform" the name of the platform the build is
// for. The format is compared by the host's text equality alone, untrimmed and unfolded, so
// " short", "version" or the number 1 give the empty text, as does any other word; a string
// that cannot be loaded leaves its piece of the result empty. The result is text with the
// locale of the parameter; the function stores no error numbers and returns the host's code
// for the store, or the shell's failure code when the host layer failed.
#include "version.h"

#include "../shell/guard.h"
#include "../shell/platform.h"
#include "../shell/strings.h"

namespace {

// The buffer loader fills a buffer of this many units for each string the function reads.
constexpr fmx::int32 kVersionBufferCapacity = 256;

constexpr char kFormatDefault[] = "";
constexpr char kFormatLong[] = "long";
constexpr char kFormatPlatform[] = "platform";
constexpr char kFormatShort[] = "short";
constexpr char kNameVersionSeparator[] = " ";

void AssignString(fmx::Text& text, fmx::uint32 stringId) {
    fmx::unichar16 buffer[kVersionBufferCapacity];
    ReadString(buffer, kVersionBufferCapacity, stringId);
    text.AssignUnicode(buffer);
}

bool FormatIs(fmx::Text& comparison, const char* word, const fmx::Text& format) {
    comparison.Assign(word, 0);
    return comparison == format;
}

void AssignLongVersion(fmx::Text& result) {
    AssignString(result, kStringName);
    fmx::TextAutoPtr piece;
    piece->Assign(kNameVersionSeparator, 0);
    result.AppendText(*piece);
    AssignString(*piece, kStringVersion);
    result.AppendText(*piece);
}

// Fills the result by the first format that matches; none leaves it empty.
void ComposeVersion(const fmx::Text& format, fmx::Text& result) {
    fmx::TextAutoPtr comparison;
    if (FormatIs(*comparison, kFormatDefault, format)) {
        AssignString(result, kStringVersion);
    } else if (FormatIs(*comparison, kFormatLong, format)) {
        AssignLongVersion(result);
    } else if (FormatIs(*comparison, kFormatPlatform, format)) {
        result.Assign(gPlatformName, 0);
    } else if (FormatIs(*comparison, kFormatShort, format)) {
        AssignString(result, kStringVersion);
    }
}

// The host declares the function with exactly one parameter. More leave the result text empty,
// stored with the locale of parameter 0; none at all has no locale to store a text with, and
// the result value stays as the host gave it.
fmx::errcode StoreVersion(const fmx::DataVect& parameters, fmx::Data& result) {
    const fmx::uint32 count = parameters.Size();
    if (count == 0) {
        return 0;
    }
    fmx::TextAutoPtr text;
    if (count == 1) {
        ComposeVersion(parameters.AtAsText(0), *text);
    }
    return result.SetAsText(*text, parameters.At(0).GetLocale(), fmx::Data::kDTText);
}

} // namespace

fmx::errcode TGlot_Version(fmx::int16 /*functionId*/, const fmx::ExprEnv& /*environment*/,
                           const fmx::DataVect& parameters, fmx::Data& result) {
    return GuardHandler([&] { return StoreVersion(parameters, result); });
}
