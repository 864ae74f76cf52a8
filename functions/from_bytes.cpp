// TGlot_FromBytes: reads hexadecimal pairs as bytes and has the host read those bytes as text in
// the named encoding, once the validity test has found them valid there; the inverse of
// TGlot_Bytes for every text that the encoding can write. Contract for odd input: a parameter
// count other than 2 gives the error result -50 and reads no text; an encoding name not in the
// table gives -32764, matched as SBFindEnc matches; hexadecimal digits may be in either case,
// and blanks, tabs, carriage returns and line feeds may stand between pairs, before the first and
// after the last; a character that is none of these, one of these between the two digits of a
// pair, an odd number of digits, or the pair 00 gives -50 (a zero byte ends a text's bytes
// everywhere in this plug-in); bytes that are not valid in a tested encoding give -50, as in
// TGlot_Transcode, and those of an untested one are read as the host reads them. An empty text,
// or one of separators only, gives the empty text. A buffer for the bytes that cannot be had
// gives -108. The result is text with the locale of parameter 0. Every failure of the host layer
// is answered with the shell's handler code; every object and buffer of the call is released on
// every way out.
#include "from_bytes.h"

#include "byte_buffers.h"
#include "hex_pairs.h"
#include "parameters.h"
#include "results.h"
#include "validity.h"

namespace {

// The body of one call: stores the text and answers kSBNoError, or answers the error result to
// store.
fmx::int16 FromBytes(const fmx::DataVect& parameters, fmx::Data& result) {
    fmx::int16 encoding = 0;
    const fmx::int16 error = SBTextAndEncoding(parameters, encoding);
    if (error != kSBNoError) {
        return error;
    }
    const fmx::Text& hex = parameters.AtAsText(0);
    const fmx::uint32 size = hex.GetSize();
    SBBytes bytes;
    if (!bytes.Reserve(SBMostHexPairBytes(size))) {
        return kSBErrNoBuffer;
    }
    fmx::uint32 length = 0;
    if (!SBReadHexPairs(hex, size, bytes.Data(), length)) {
        return kSBErrParameter;
    }
    // The validity test's round trip reads the bytes in the encoding into the text, which is
    // the read-back itself.
    fmx::TextAutoPtr text;
    const int validity =
        SBAssignValidBytes(*text, bytes.Data(), static_cast<int>(length), encoding);
    bytes.Release();
    if (validity != kSBBytesValid) {
        return SBInvalidBytesError(validity);
    }
    SBStoreText(*text, parameters, result);
    return kSBNoError;
}

} // namespace

fmx::errcode TGlot_FromBytes(fmx::int16 /*functionId*/, const fmx::ExprEnv& /*env*/,
                             const fmx::DataVect& parameters, fmx::Data& result) {
    return SBAnswerWith(result, [&] { return FromBytes(parameters, result); });
}
