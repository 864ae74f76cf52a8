// TGlot_External: has the host evaluate External ( "name" ; "parameter" ) in the calling
// calculation's environment, where the parameter is handed over as its bytes in the chosen
// encoding read as x-mac-roman text, and a text outcome is read back the other way: its
// x-mac-roman bytes read in the chosen encoding. Contract for odd input: a parameter count other
// than 3 gives the error result -50; an encoding name not in the table gives -32764; a text too
// long to size its buffer, or a buffer that cannot be had, gives -108 (for the outcome's bytes
// it replaces the evaluated text). The function name and the converted parameter are written as
// text literals of the calculation language, escaped, so the called function receives exactly
// them, whatever they hold, and nothing but the one External call is evaluated. An empty
// parameter arrives as the empty text; a parameter or outcome whose bytes hold a zero byte is
// cut before it. An outcome that is not text (a number, say) stays as the evaluation left it; a
// text outcome carries the locale of parameter 0. Every failure of the host layer is answered
// with the shell's handler code; every object and buffer of the call is released on every way
// out.
#include "external.h"

#include "encodings.h"
#include "errors.h"
#include "helpers.h"

#include "../shell/guard.h"

#include <memory>

namespace {

// Replaces text by its own bytes in encoding `from`, read in encoding `to`. False, with text
// unchanged, when no buffer for the bytes can be had.
bool Reread(fmx::Text& text, const fmx::Text& source, fmx::int16 from, fmx::int16 to) {
    const fmx::uint32 units = source.GetSize();
    fmx::uint32 size = 0;
    std::unique_ptr<char[]> bytes = SBNewByteBuffer(units, size);
    if (!bytes) {
        return false;
    }
    source.GetBytes(bytes.get(), size, 0, units, from);
    text.AssignWithLength(bytes.get(), SBByteCount(bytes.get(), size), to);
    return true;
}

// Appends value to expression as a text literal that reads back as exactly value. Edits value.
void AppendLiteral(fmx::Text& expression, fmx::Text& value) {
    SBEscapeLiteral(value);
    SBAddQuotes(value);
    expression.AppendText(value, 0, fmx::Text::kSize_End);
}

// The body of one call: leaves the outcome in result and answers kSBNoError, or answers the
// error result to store.
fmx::int16 External(const fmx::ExprEnv& env, const fmx::DataVect& parameters, fmx::Data& result) {
    if (parameters.Size() != 3) {
        return kSBErrParameter;
    }
    fmx::TextAutoPtr encodingName;
    fmx::TextAutoPtr parameter;
    fmx::TextAutoPtr functionName;
    fmx::TextAutoPtr expression;
    encodingName->AppendText(parameters.AtAsText(2), 0, fmx::Text::kSize_End);
    parameter->AppendText(parameters.AtAsText(1), 0, fmx::Text::kSize_End);
    functionName->AppendText(parameters.AtAsText(0), 0, fmx::Text::kSize_End);

    const fmx::int16 encoding = SBFindEnc(*encodingName);
    if (encoding < 0) {
        return encoding;
    }
    if (!Reread(*parameter, *parameter, encoding, kSBEncodingMacRoman)) {
        return kSBErrNoBuffer;
    }

    expression->Assign("External ( ", 0);
    AppendLiteral(*expression, *functionName);
    SBAppend(*expression, " ; ");
    AppendLiteral(*expression, *parameter);
    SBAppend(*expression, " )");

    env.Evaluate(*expression, result);

    if (result.GetNativeType() == fmx::Data::kDTText) {
        fmx::TextAutoPtr outcome;
        if (!Reread(*outcome, result.GetAsText(), kSBEncodingMacRoman, encoding)) {
            return kSBErrNoBuffer;
        }
        result.SetAsText(*outcome, parameters.At(0).GetLocale(), fmx::Data::kDTText);
    }
    return kSBNoError;
}

} // namespace

fmx::errcode TGlot_External(fmx::int16 /*functionId*/, const fmx::ExprEnv& env,
                            const fmx::DataVect& parameters, fmx::Data& result) {
    return GuardHandler([&]() -> fmx::errcode {
        const fmx::int16 error = External(env, parameters, result);
        if (error != kSBNoError) {
            SBStoreError(error, result);
        }
        return 0;
    });
}
