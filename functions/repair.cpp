// TGlot_Repair: undoes layers of UTF-8 that a program read in a wrong single-byte encoding, and
// never harms text that is right. A candidate passes on a text when the host writes the text in it
// and reads the bytes back in it as exactly the text, and those bytes hold a byte of 0x80 or above
// and are valid UTF-8 by the validity test; its outcome is the bytes read as UTF-8. One step tries
// every candidate and takes the outcome that plausibility.h finds most plausible, provided it is
// more plausible than the text (it scores lower and is not refused: no word of two scripts, no new
// C1 control, unassigned or private-use code point or stray mark, no new script outside a word of
// its own); on a tie the earlier candidate wins, and an outcome equal to the text is no step.
// Through a named candidate that the score has no pairs for (none of the default ones), an outcome
// that is shorter, not refused and scores no worse is a step too. The steps repeat on the outcome
// while one is taken, at most eight times; a text that scores 0 costs no round trip. When the whole
// text still scores after its steps, it is cut into lines (carriage returns and line feeds), and a
// line that still scores into runs, between blanks, tabs, ASCII punctuation, U+FFFD and the units
// of characters that no single-byte set writes (U+2E80-U+D7FF and surrogates); each piece is
// repaired alone by the same rules, at most eight steps each, and a piece that is the whole of what
// it was cut from is not repaired again. A run next to a lost byte (U+FFFD or "?") that does not
// repair is tried once more without up to three characters beyond ASCII beside the loss, fewest
// first, which then stay as they are. A piece that no step improves stays exactly as it was, and
// when the repaired pieces together score higher than the whole text after its own steps, the text
// comes back as those left it.
// The candidates are the lines of parameter 1: line ends are carriage returns (U+000D, as the host
// separates the values of a list), and line feeds and CR LF count as line ends too, since no name
// holds either; each line is matched as SBFindEnc matches (case and blanks around it ignored, a
// one-character line selecting "default"); a line that is empty, or of blanks only, is skipped; an
// encoding named twice is tried once, at its first line. Without parameter 1, or when it names no
// encoding, the candidates are default, windows-1252, x-mac-roman, iso-8859-1, windows-1250,
// x-mac-centraleurroman, windows-1251, x-mac-cyrillic, windows-1253, windows-1254 and windows-1257,
// whose order decides ties only. When the candidate is windows-1252 (encoding 3, not "default") and
// the host writes "?" for one of the C1 controls U+0081, U+008D, U+008F, U+0090 and U+009D, which
// stand where another program read the bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D that windows-1252
// leaves undefined, that control stands for its own byte, so that a text repairs the same in a host
// that writes those controls and in one that cannot; no other code point is so treated. Contract
// for odd input: a parameter count of 0 or above 2 gives the error result -50 and reads no
// parameter; a name not in the table gives -32764, before any text is written; a text too long to
// size its byte buffer (4 bytes a code unit), or a buffer that cannot be had (the validity test's
// own memory among them), gives -108; the working copies of the text's units end the call as a
// failure of the host layer does when memory for them cannot be had. An empty text, a text with
// nothing beyond ASCII, a clean text and a text that no step improves come back as given, and so
// does a piece holding U+0000, since its bytes end there and read back short. A number arrives as
// its text and comes back as text. The result carries the locale of parameter 0. It cannot undo
// what was lost when the bytes were read (a U+FFFD, a "?"), nor a mis-read through a multi-byte
// encoding that lost bytes outside its own sequences. Every failure of the host layer is answered
// with the shell's handler code; every object and buffer of the call is released on every way out.
#include "repair.h"

#include "byte_buffers.h"
#include "encoding_lists.h"
#include "encodings.h"
#include "plausibility.h"
#include "plausibility_tables.h"
#include "results.h"
#include "round_trips.h"
#include "undefined_controls.h"
#include "validity.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr fmx::uint32 kLeastCount = 1;
constexpr fmx::uint32 kMostCount = 2;
constexpr fmx::uint32 kEncodingsParameter = 1;
constexpr int kMostSteps = 8;
constexpr unsigned char kFirstHighByte = 0x80;
constexpr fmx::unichar16 kCarriageReturn = 0x000D;
constexpr fmx::unichar16 kLineFeed = 0x000A;
constexpr fmx::unichar16 kBlank = 0x0020;
constexpr fmx::unichar16 kTab = 0x0009;
constexpr fmx::unichar16 kReplacementCharacter = 0xFFFD;
constexpr fmx::unichar16 kFirstCjkUnit = 0x2E80;
constexpr fmx::unichar16 kLastHangulUnit = 0xD7FF;
constexpr fmx::unichar16 kFirstSurrogate = 0xD800;
constexpr fmx::unichar16 kLastSurrogate = 0xDFFF;

// The candidates without a list, in the order tried, by their names in gEncTable.
const char* const kDefaultCandidates[] = {
    "default",      "windows-1252",          "x-mac-roman",  "iso-8859-1",
    "windows-1250", "x-mac-centraleurroman", "windows-1251", "x-mac-cyrillic",
    "windows-1253", "windows-1254",          "windows-1257",
};

// The candidate encodings of one call, each once, in the order tried; whether the score knows
// each one's mis-read pairs (the default candidates' it does), and each one's bit among the
// character data's sets (0 for "default" and the sets it does not hold).
struct Candidates {
    fmx::int16 encodings[kSBEncodingCount];
    bool scored[kSBEncodingCount];
    fmx::uint16 setBits[kSBEncodingCount];
    fmx::int16 count;
};

fmx::uint16 SetBitOf(fmx::int16 encoding) {
    for (int set = 0; set < kSBScoredSetCount; ++set) {
        if (std::strcmp(gEncTable[encoding], kSBScoredSets[set]) == 0) {
            return static_cast<fmx::uint16>(1u << set);
        }
    }
    return 0;
}

bool IsDefaultCandidate(fmx::int16 encoding) {
    return std::any_of(
        std::begin(kDefaultCandidates), std::end(kDefaultCandidates),
        [&](const char* name) { return std::strcmp(gEncTable[encoding], name) == 0; });
}

void AddCandidate(Candidates& candidates, fmx::int16 encoding) {
    candidates.scored[candidates.count] = IsDefaultCandidate(encoding);
    candidates.setBits[candidates.count] = SetBitOf(encoding);
    candidates.encodings[candidates.count++] = encoding;
}

void AddDefaultCandidates(Candidates& candidates) {
    for (const char* name : kDefaultCandidates) {
        for (fmx::int16 encoding = 0; encoding < gEncTableSize; ++encoding) {
            if (std::strcmp(gEncTable[encoding], name) == 0) {
                AddCandidate(candidates, encoding);
            }
        }
    }
}

// The candidates that parameter 1 names; none when it names none, and the default ones are then
// added when a step is first tried (AddDefaultsWhenNoneListed), so that a clean text never looks
// them up.
fmx::int16 ReadCandidates(const fmx::DataVect& parameters, Candidates& candidates) {
    candidates.count = 0;
    if (parameters.Size() <= kEncodingsParameter) {
        return kSBNoError;
    }
    SBEncodingList listed{{}, 0};
    const fmx::int16 error = SBReadEncodingList(parameters.AtAsText(kEncodingsParameter), listed);
    for (fmx::int16 at = 0; at < listed.count; ++at) {
        AddCandidate(candidates, listed.encodings[at]);
    }
    return error;
}

void AddDefaultsWhenNoneListed(Candidates& candidates) {
    if (candidates.count == 0) {
        AddDefaultCandidates(candidates);
    }
}

// Whether the encoding wrote the text exactly as these bytes: read back in it, they give the
// text, under the rule of the undefined controls for windows-1252.
bool WritesExactly(const fmx::Text& text, fmx::int16 encoding, char* bytes, fmx::uint32 length) {
    fmx::TextAutoPtr back;
    back->AssignWithLength(bytes, length, encoding);
    if (SBFirstChangedCharacter(text, *back) == 0) {
        return true;
    }
    return encoding == kSBEncodingWindows1252 &&
           SBRestoreUndefinedControls(text, *back, bytes, length);
}

bool HoldsHighByte(const char* bytes, fmx::uint32 length) {
    return std::any_of(bytes, bytes + length, [](char byte) {
        return static_cast<unsigned char>(byte) >= kFirstHighByte;
    });
}

// Whether the candidate's bytes pass on the text: it writes the text exactly into the buffer of
// `size` bytes, as bytes that hold a byte of 0x80 or above and are valid UTF-8. The validity
// test's round trip reads them as UTF-8 into `outcome`. An answer of the validity test: 1 or 0,
// or kSBValidityNoMemory when it ran out of memory.
int Passes(const fmx::Text& text, fmx::uint32 units, fmx::int16 encoding, char* buffer,
           fmx::uint32 size, fmx::Text& outcome) {
    text.GetBytes(buffer, size, 0, units, encoding);
    const fmx::uint32 length = SBByteCount(buffer, size);
    if (!WritesExactly(text, encoding, buffer, length) || !HoldsHighByte(buffer, length)) {
        return kSBBytesNotValid;
    }
    return SBAssignValidBytes(outcome, buffer, static_cast<int>(length), kSBEncodingUtf8);
}

// The code units of a host text.
std::u16string UnitsOf(const fmx::Text& text) {
    std::u16string units(text.GetSize(), u'\0');
    if (!units.empty()) {
        text.GetUnicode(reinterpret_cast<fmx::unichar16*>(&units[0]), 0,
                        static_cast<fmx::uint32>(units.size()));
    }
    return units;
}

const fmx::unichar16* Data(const std::u16string& units) {
    return reinterpret_cast<const fmx::unichar16*>(units.data());
}

void Profile(const std::u16string& units, SBTextProfile& profile) {
    SBProfileText(Data(units), static_cast<fmx::uint32>(units.size()), profile);
}

// A piece of text being repaired, with its profile.
struct Reading {
    std::u16string units;
    SBTextProfile profile;
};

bool HoldsUnscored(const Candidates& candidates) {
    return std::find(candidates.scored, candidates.scored + candidates.count, false) !=
           candidates.scored + candidates.count;
}

// Whether the step from the piece to the trial may be taken. The score knows the pairs of the
// default candidates only: through another, named, candidate, an outcome that is not refused and
// holds fewer code units, as a UTF-8 read of several characters makes, is a step too.
bool IsBetterStep(const Reading& piece, const Reading& trial, bool scored) {
    if (SBIsMorePlausible(piece.profile, trial.profile)) {
        return true;
    }
    return !scored && trial.units.size() < piece.units.size() &&
           trial.profile.score <= piece.profile.score &&
           !SBIsRefusedOutcome(piece.profile, trial.profile);
}

// Whether the candidate may write the piece exactly: a single-byte set of the character data
// cannot when the piece holds a character that no such set writes, and then costs no round trip.
bool MayWrite(const SBTextProfile& profile, fmx::uint16 setBit) {
    return setBit == 0 || profile.beyondSingleBytes == 0;
}

// One step on the piece: the most plausible outcome of every candidate that passes, the earlier
// candidate on a tie; `taken` false when none is more plausible than the piece. The candidates
// write into one buffer in turn. kSBErrNoBuffer when it cannot be had, or when the validity test
// runs out of memory.
fmx::int16 Step(const Reading& piece, const Candidates& candidates, Reading& best, bool& taken) {
    fmx::TextAutoPtr text;
    const auto units = static_cast<fmx::uint32>(piece.units.size());
    text->AssignUnicodeWithLength(Data(piece.units), units);
    fmx::uint32 size = 0;
    std::unique_ptr<char[]> buffer = SBNewByteBuffer(units, size);
    if (!buffer) {
        return kSBErrNoBuffer;
    }
    taken = false;
    fmx::TextAutoPtr outcome;
    Reading trial;
    for (fmx::int16 at = 0; at < candidates.count; ++at) {
        if (!MayWrite(piece.profile, candidates.setBits[at])) {
            continue;
        }
        const int validity =
            Passes(*text, units, candidates.encodings[at], buffer.get(), size, *outcome);
        if (validity == kSBValidityNoMemory) {
            return kSBErrNoBuffer;
        }
        if (validity != kSBBytesValid) {
            continue;
        }
        trial.units = UnitsOf(*outcome);
        Profile(trial.units, trial.profile);
        if (IsBetterStep(piece, trial, candidates.scored[at]) &&
            (!taken || trial.profile.score < best.profile.score)) {
            std::swap(best, trial);
            taken = true;
        }
    }
    return kSBNoError;
}

// Repairs the piece alone: steps while one is taken, at most kMostSteps. A piece that scores 0
// costs no round trip.
fmx::int16 RepairPiece(Reading& piece, const Candidates& candidates) {
    const bool anyUnscored = HoldsUnscored(candidates);
    Reading best;
    for (int step = 0; step < kMostSteps && (piece.profile.score > 0 || anyUnscored); ++step) {
        bool taken = false;
        const fmx::int16 error = Step(piece, candidates, best, taken);
        if (error != kSBNoError) {
            return error;
        }
        if (!taken) {
            break;
        }
        std::swap(piece, best);
    }
    return kSBNoError;
}

bool IsLineEnd(fmx::unichar16 unit) {
    return unit == kCarriageReturn || unit == kLineFeed;
}

// The levels at which a text is cut into pieces, each piece repaired alone, when it is not
// repaired whole: lines, then runs between blanks and ASCII punctuation.
enum class Level { Whole, Lines, Runs };

bool IsLossMarker(char16_t unit) {
    return unit == kReplacementCharacter || unit == u'?';
}

bool IsAsciiPunctuation(char16_t unit) {
    return (unit >= u'!' && unit <= u'/') || (unit >= u':' && unit <= u'@') ||
           (unit >= u'[' && unit <= u'`') || (unit >= u'{' && unit <= u'~');
}

// Units of characters that no single-byte candidate writes, which a run of mis-read Latin may
// touch without a blank between: the CJK and Hangul ranges, and both halves of every character
// beyond U+FFFF (emoji among them).
bool IsUnwritableBySingleBytes(char16_t unit) {
    return (unit >= kFirstCjkUnit && unit <= kLastHangulUnit) ||
           (unit >= kFirstSurrogate && unit <= kLastSurrogate);
}

// Whether the unit separates the pieces of the level below `level`.
bool SeparatesPieces(Level level, char16_t unit) {
    if (level == Level::Whole) {
        return IsLineEnd(unit);
    }
    return unit == kBlank || unit == kTab || IsAsciiPunctuation(unit) || IsLossMarker(unit) ||
           IsUnwritableBySingleBytes(unit);
}

fmx::int16 RepairAt(Level level, const std::u16string& units, const Candidates& candidates,
                    std::u16string& repaired);

// A run that does not repair and touches a lost byte may hold the rest of the sequence whose byte
// was lost: up to kMostOrphans characters beyond ASCII next to the marker. They are kept as they
// are, and what is between them repaired, fewest kept first.
constexpr std::size_t kMostOrphans = 3;

std::size_t BeyondAsciiAtEdge(const std::u16string& run, bool atEnd) {
    std::size_t count = 0;
    while (count < std::min(kMostOrphans, run.size())) {
        const char16_t unit = atEnd ? run[run.size() - 1 - count] : run[count];
        if (unit < kFirstHighByte) {
            break;
        }
        ++count;
    }
    return count;
}

fmx::int16 RepairAroundLoss(const std::u16string& run, bool lossBefore, bool lossAfter,
                            const Candidates& candidates, std::u16string& repaired) {
    const std::size_t mostHead = lossBefore ? BeyondAsciiAtEdge(run, false) : 0;
    const std::size_t mostTail = lossAfter ? BeyondAsciiAtEdge(run, true) : 0;
    for (std::size_t kept = 1; kept <= mostHead + mostTail; ++kept) {
        for (std::size_t head = 0; head <= std::min(kept, mostHead); ++head) {
            const std::size_t tail = kept - head;
            if (tail > mostTail || head + tail >= run.size()) {
                continue;
            }
            Reading middle;
            middle.units = run.substr(head, run.size() - head - tail);
            Profile(middle.units, middle.profile);
            const fmx::uint32 before = middle.profile.score;
            const fmx::int16 error = RepairPiece(middle, candidates);
            if (error != kSBNoError) {
                return error;
            }
            if (middle.profile.score < before) {
                repaired += run.substr(0, head) + middle.units + run.substr(run.size() - tail);
                return kSBNoError;
            }
        }
    }
    repaired += run;
    return kSBNoError;
}

// Repairs each piece of the units at the level below `level`, keeping the separators; a piece
// that is the whole of the units is not cut again.
fmx::int16 RepairPieces(Level level, const std::u16string& units, const Candidates& candidates,
                        std::u16string& repaired) {
    const Level next = level == Level::Whole ? Level::Lines : Level::Runs;
    for (std::size_t at = 0; at < units.size();) {
        std::size_t end = at;
        while (end < units.size() && !SeparatesPieces(level, units[end])) {
            ++end;
        }
        if (end == at) {
            repaired += units[at++];
            continue;
        }
        if (end - at == units.size()) {
            // Nothing to cut at this level: the units were tried whole; lines go on to runs.
            if (next == Level::Lines) {
                return RepairPieces(Level::Lines, units, candidates, repaired);
            }
            repaired += units;
            return kSBNoError;
        }
        const std::u16string piece = units.substr(at, end - at);
        fmx::int16 error = kSBNoError;
        if (next == Level::Runs) {
            const bool lossBefore = at > 0 && IsLossMarker(units[at - 1]);
            const bool lossAfter = end < units.size() && IsLossMarker(units[end]);
            std::u16string run;
            error = RepairAt(next, piece, candidates, run);
            if (error == kSBNoError && run == piece && (lossBefore || lossAfter)) {
                error = RepairAroundLoss(piece, lossBefore, lossAfter, candidates, repaired);
            } else {
                repaired += run;
            }
        } else {
            error = RepairAt(next, piece, candidates, repaired);
        }
        if (error != kSBNoError) {
            return error;
        }
        at = end;
    }
    return kSBNoError;
}

// Repairs the units as one piece, then, while they still score, piece by piece at the level
// below.
fmx::int16 RepairAt(Level level, const std::u16string& units, const Candidates& candidates,
                    std::u16string& repaired) {
    Reading piece;
    piece.units = units;
    Profile(piece.units, piece.profile);
    const fmx::int16 error = RepairPiece(piece, candidates);
    if (error != kSBNoError) {
        return error;
    }
    if (piece.profile.score == 0 || level == Level::Runs) {
        repaired += piece.units;
        return kSBNoError;
    }
    return RepairPieces(level, piece.units, candidates, repaired);
}

bool HoldsBeyondAscii(const std::u16string& units) {
    return std::any_of(units.begin(), units.end(),
                       [](char16_t unit) { return unit >= kFirstHighByte; });
}

// The cheap test on the host text itself, read in pieces onto the stack, each piece after the
// first led by the last unit of the one before, so that no neighbouring pair is missed: false
// when the text surely scores 0. No copy of a clean text is made.
bool MayScoreInPieces(const fmx::Text& text) {
    const fmx::uint32 size = text.GetSize();
    fmx::unichar16 units[kSBPieceUnits + 1];
    for (fmx::uint32 at = 0; at < size;) {
        const fmx::uint32 lead = at == 0 ? 0 : 1;
        const fmx::uint32 count = std::min(kSBPieceUnits, size - at);
        text.GetUnicode(units + lead, at, count);
        if (SBMayScore(units, count + lead)) {
            return true;
        }
        units[0] = units[lead + count - 1];
        at += count;
    }
    return false;
}

// Whether a step may be taken on the units at all: they hold a character beyond ASCII and score,
// or a named candidate steps without the score.
bool MayNeedRepair(const std::u16string& units, const Candidates& candidates) {
    if (HoldsUnscored(candidates)) {
        return HoldsBeyondAscii(units);
    }
    SBTextProfile profile;
    Profile(units, profile);
    return profile.score > 0;
}

// Whether the text put together from its repaired pieces scores higher than the whole did: pieces
// are judged alone, and a character kept beside a loss, or a neighbour across a cut, can make a
// pair with a repaired one that neither piece held.
bool IsWorse(const Reading& whole, const std::u16string& pieces) {
    SBTextProfile after;
    Profile(pieces, after);
    return after.score > whole.profile.score;
}

// The whole text repaired: its own steps, then, while it still scores, its pieces; when the pieces
// together score higher, the text as its own steps left it.
fmx::int16 RepairWhole(const std::u16string& units, const Candidates& candidates,
                       std::u16string& repaired) {
    Reading whole;
    whole.units = units;
    Profile(whole.units, whole.profile);
    fmx::int16 error = RepairPiece(whole, candidates);
    if (error != kSBNoError || whole.profile.score == 0) {
        repaired = std::move(whole.units);
        return error;
    }
    std::u16string pieces;
    error = RepairPieces(Level::Whole, whole.units, candidates, pieces);
    const bool worse = error == kSBNoError && pieces != whole.units && IsWorse(whole, pieces);
    repaired = worse ? std::move(whole.units) : std::move(pieces);
    return error;
}

// The body of one call: stores the repaired text and answers kSBNoError, or answers the error
// result to store.
fmx::int16 Repair(const fmx::DataVect& parameters, fmx::Data& result) {
    const fmx::uint32 count = parameters.Size();
    if (count < kLeastCount || count > kMostCount) {
        return kSBErrParameter;
    }
    Candidates candidates;
    const fmx::int16 error = ReadCandidates(parameters, candidates);
    if (error != kSBNoError) {
        return error;
    }
    const fmx::Text& text = parameters.AtAsText(0);
    fmx::uint32 bufferSize = 0;
    if (!SBByteBufferSize(text.GetSize(), bufferSize)) {
        return kSBErrNoBuffer;
    }
    // The one pass that a clean text costs, with no copy of it.
    if (!HoldsUnscored(candidates) && !MayScoreInPieces(text)) {
        SBStoreText(text, parameters, result);
        return kSBNoError;
    }
    const std::u16string units = UnitsOf(text);
    if (!MayNeedRepair(units, candidates)) {
        SBStoreText(text, parameters, result);
        return kSBNoError;
    }
    AddDefaultsWhenNoneListed(candidates);
    std::u16string repaired;
    const fmx::int16 repairError = RepairWhole(units, candidates, repaired);
    if (repairError != kSBNoError) {
        return repairError;
    }
    if (repaired == units) {
        SBStoreText(text, parameters, result);
    } else {
        SBStoreUnits(Data(repaired), static_cast<fmx::uint32>(repaired.size()), parameters, result);
    }
    return kSBNoError;
}

} // namespace

fmx::errcode TGlot_Repair(fmx::int16 /*functionId*/, const fmx::ExprEnv& /*env*/,
                          const fmx::DataVect& parameters, fmx::Data& result) {
    return SBAnswerWith(result, [&] { return Repair(parameters, result); });
}
