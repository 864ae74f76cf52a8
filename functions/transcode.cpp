// TGlot_Transcode: has the host write a text as bytes in the intermediate encoding ("default"
// unless a third parameter names another) and read those bytes back in the new encoding, once
// the validity test has found them valid there. Contract for odd input: a parameter count other
// than 2 or 3 gives the error result -50 and reads no parameter; an encoding name not in the
// table gives -32764 (the intermediate name is looked up first); bytes not valid in a tested new
// encoding give -50; a text too long to size its buffer, or a buffer that cannot be had, gives
// -108. An empty text gives the empty text; a text holding U+0000 is cut before it; a number
// arrives as its text and comes back as text. The result carries the locale of parameter 0. The
// parameters are never changed. Every failure of the host layer is answered with the shell's
// handler code; every object and buffer of the call is released on every way out.
#include "transcode.h"

#include "byte_buffers.h"
#include "encodings.h"
#include "errors.h"
#include "results.h"
#include "validity.h"

#include "../shell/guard.h"

namespace {

// The body of one call: stores the re-read text and answers kSBNoError, or answers the error
// result to store.
fmx::int16 Transcode(const fmx::DataVect& parameters, fmx::Data& result) {
    const fmx::uint32 count = parameters.Size();
    if (count != 2 && count != 3) {
        return kSBErrParameter;
    }
    // The lookups leave the names as they are, so they read the parameters themselves; without
    // a third parameter the intermediate encoding is "default", which needs no lookup.
    const fmx::int16 intermediate =
        count == 3 ? SBFindEnc(parameters.AtAsText(2)) : fmx::int16{kSBEncodingDefault};
    if (intermediate < 0) {
        return intermediate;
    }
    const fmx::int16 target = SBFindEnc(parameters.AtAsText(1));
    if (target < 0) {
        return target;
    }
    // The text is written as bytes straight from parameter 0, which it would be a copy of; its
    // own text is the one read back from those bytes.
    const fmx::Text& source = parameters.AtAsText(0);

    const fmx::uint32 units = source.GetSize();
    SBBytes bytes;
    if (!bytes.ReserveForText(units)) {
        return kSBErrNoBuffer;
    }
    source.GetBytes(bytes.Data(), bytes.Size(), 0, units, intermediate);
    const fmx::uint32 length = SBByteCount(bytes.Data(), bytes.Size());
    // The validity test's round trip reads the bytes in the new encoding into the text, which
    // is the read-back itself.
    fmx::TextAutoPtr text;
    const int validity = SBAssignValidBytes(*text, bytes.Data(), static_cast<int>(length), target);
    bytes.Release();
    if (validity != kSBBytesValid) {
        return SBInvalidBytesError(validity);
    }

    result.SetAsText(*text, parameters.At(0).GetLocale(), fmx::Data::kDTText);
    return kSBNoError;
}

} // namespace

fmx::errcode TGlot_Transcode(fmx::int16 /*functionId*/, const fmx::ExprEnv& /*env*/,
                             const fmx::DataVect& parameters, fmx::Data& result) {
    return GuardHandler([&]() -> fmx::errcode {
        const fmx::int16 error = Transcode(parameters, result);
        if (error != kSBNoError) {
            SBStoreError(error, result);
        }
        return 0;
    });
}
