// The reading of a list of encoding names, one a line. Contract for odd input: an empty text adds
// nothing; blanks around a name are ignored and a tab is part of it, as SBFindEnc has it; the
// text is read in pieces onto the stack, so a list of any length costs no copy of itself.
#include "encoding_lists.h"

#include "errors.h"
#include "round_trips.h"

#include <algorithm>

namespace {

constexpr fmx::unichar16 kCarriageReturn = 0x000D;
constexpr fmx::unichar16 kLineFeed = 0x000A;
constexpr fmx::unichar16 kBlank = 0x0020;

bool IsLineEnd(fmx::unichar16 unit) {
    return unit == kCarriageReturn || unit == kLineFeed;
}

// Adds the encoding that the line of `length` units at `start` of the text names; the not-found
// code when it names none.
fmx::int16 AddNamedEncoding(const fmx::Text& text, fmx::uint32 start, fmx::uint32 length,
                            SBEncodingList& list) {
    fmx::TextAutoPtr name;
    name->AppendText(text, start, length);
    const fmx::int16 encoding = SBFindEnc(*name);
    if (encoding < 0) {
        return encoding;
    }
    SBAddToEncodingList(list, encoding);
    return kSBNoError;
}

} // namespace

void SBAddToEncodingList(SBEncodingList& list, fmx::int16 encoding) {
    fmx::int16* const end = list.encodings + list.count;
    if (std::find(list.encodings, end, encoding) == end) {
        list.encodings[list.count++] = encoding;
    }
}

fmx::int16 SBReadEncodingList(const fmx::Text& text, SBEncodingList& list) {
    const fmx::uint32 size = text.GetSize();
    fmx::unichar16 units[kSBPieceUnits];
    fmx::uint32 lineStart = 0;
    bool lineHoldsName = false;
    for (fmx::uint32 at = 0; at < size;) {
        const fmx::uint32 count = std::min(kSBPieceUnits, size - at);
        text.GetUnicode(units, at, count);
        for (fmx::uint32 i = 0; i < count; ++i) {
            const fmx::uint32 position = at + i;
            if (!IsLineEnd(units[i])) {
                lineHoldsName = lineHoldsName || units[i] != kBlank;
                continue;
            }
            if (lineHoldsName) {
                const fmx::int16 error =
                    AddNamedEncoding(text, lineStart, position - lineStart, list);
                if (error != kSBNoError) {
                    return error;
                }
            }
            lineStart = position + 1;
            lineHoldsName = false;
        }
        at += count;
    }
    if (!lineHoldsName) {
        return kSBNoError;
    }
    return AddNamedEncoding(text, lineStart, size - lineStart, list);
}
