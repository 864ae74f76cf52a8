// TGlot_Repair: undoes layers of UTF-8 that a program read in a wrong single-byte encoding, and
// never harms text that is right. How plausible a text is, is the model of real text's to say
// (text_model.h: what real words of some 45 languages and the CJK sets hold); a repair is a step
// the model finds clearly more plausible.
//
// A candidate reads a piece of text when the host writes the piece in it exactly, as bytes that
// hold a byte of 0x80 or above and are valid UTF-8; its reading is those bytes read as UTF-8
// (candidate_readings.h). Where a program lost a byte of a sequence and put "?" or U+FFFD in its
// place, the marker and what is left of the sequence beside it are read as the marker alone, and
// a field's last sequence, cut short, is read as one U+FFFD, where the piece holds a whole
// sequence besides; a marker read so costs what a loss costs. One step on a piece takes the
// reading, of all the candidates' readings, that costs least under the model, where a reading is
// judged by the least cost of itself and of what up to two further readings make of it (a layer
// in between may look worse than the text; a further reading counts only where it gains the
// margin on the one before it), and the step goes to that end; on a tie the earlier candidate
// wins. A step is taken when that cost is lower than the piece's by more than the
// margin: 8 bits, 14 when the step decodes a single sequence (it shortens the piece by two units
// or less), and never for a single sequence against a short word of one script (at most three
// letters and nothing else: the model knows too little of such a word to call it a mis-read);
// and when the end is not refused (plausibility.h: no new word of two scripts, no new stranger,
// private-use code point or stray mark). Steps repeat on the piece while one is taken (at most
// 32: each shortens the piece).
//
// The whole text takes its steps first; then each line (lines end at carriage returns and line
// feeds) takes its own, and each run of a line between blanks, tabs, ASCII punctuation other than
// "?" (which may stand for a byte lost from a sequence of the run), U+FFFD and the units that no
// single-byte set writes (U+2E80-U+D7FF and surrogates) is judged alone:
// the runs whose best steps go through one candidate are taken together when their gains add up
// to more than the margin their decoded sequences call for. When the text put together from its
// repaired lines costs more than the text after its own steps, the text comes back as those left
// it. The whole is repeated on its outcome until it no longer changes (at most 8 rounds), so that
// repairing a repaired text changes nothing.
//
// The candidates are the lines of parameter 1 (encoding_lists.h): each line matched as SBFindEnc
// matches, a line of blanks skipped, an encoding named twice tried once. Without parameter 1, or
// when it names no encoding, the candidates are default, windows-1252, x-mac-roman, iso-8859-1,
// windows-1250, x-mac-centraleurroman, windows-1251, x-mac-cyrillic, windows-1253, windows-1254,
// windows-1257 and dos, whose order decides ties only. In a single-byte set, a character of
// U+0080-U+00FF stands for the byte of its own value where the set leaves that byte undefined
// or reads it as that character (a C1 control), also where the host writes "?" for it, as other
// programs' converters read such bytes. Contract for odd input: a parameter count of 0 or above
// 2 gives the error result -50 and reads no parameter; a name not in the table gives -32764,
// before any text is written; a text too long to size its byte buffer (4 bytes a code unit), or
// a buffer that cannot be had (the validity test's own memory among them), gives -108; the
// working copies of the text's units end the call as a failure of the host layer does when
// memory for them cannot be had. An empty text, a text with nothing beyond ASCII and a text that
// no step improves come back as given, and so does a piece holding U+0000, since no set writes
// it so that it comes back. A number arrives as its text and comes back as text. The result
// carries the locale of parameter 0. Every failure of the host layer is answered with the
// shell's handler code; every object and buffer of the call is released on every way out.
#include "repair.h"

#include "byte_buffers.h"
#include "candidate_readings.h"
#include "cost_changes.h"
#include "encoding_lists.h"
#include "encodings.h"
#include "plausibility.h"
#include "results.h"
#include "round_trips.h"
#include "single_byte_sets.h"
#include "text_editing.h"
#include "text_model.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr fmx::uint32 kLeastCount = 1;
constexpr fmx::uint32 kMostCount = 2;
constexpr fmx::uint32 kEncodingsParameter = 1;
constexpr int kMostSteps = 32;
constexpr int kMostRounds = 8;
// The readings beyond a step's own that judge it.
constexpr int kFurtherReadings = 2;

// Costs of the model, in units of 1/16 bit (text_model.h).
constexpr SBCost kMargin = 8 * 16;
constexpr SBCost kSingleSequenceMargin = 6 * 16;
constexpr SBCost kNoStep = std::numeric_limits<SBCost>::max();
// A step that shortens a piece by this many units or fewer decodes a single sequence.
constexpr std::size_t kSingleSequenceUnits = 2;

constexpr fmx::unichar16 kCarriageReturn = 0x000D;
constexpr fmx::unichar16 kLineFeed = 0x000A;
constexpr fmx::unichar16 kBlank = 0x0020;
constexpr fmx::unichar16 kTab = 0x0009;
constexpr fmx::unichar16 kFirstHighUnit = 0x80;
constexpr fmx::unichar16 kFirstCjkUnit = 0x2E80;
constexpr fmx::unichar16 kLastSurrogate = 0xDFFF;

// The candidates without a list, in the order tried, by their names in gEncTable.
const char* const kDefaultCandidates[] = {
    "default",      "windows-1252",          "x-mac-roman",  "iso-8859-1",
    "windows-1250", "x-mac-centraleurroman", "windows-1251", "x-mac-cyrillic",
    "windows-1253", "windows-1254",          "windows-1257", "dos",
};

void AddCandidate(SBRepairCandidates& candidates, fmx::int16 encoding) {
    candidates.sets[candidates.count] = SBSingleByteSetOf(encoding);
    candidates.encodings[candidates.count++] = encoding;
}

constexpr std::size_t kDefaultCandidateCount =
    sizeof kDefaultCandidates / sizeof *kDefaultCandidates;

// The default candidates' encoding numbers, looked up by their names once.
const std::array<fmx::int16, kDefaultCandidateCount>& DefaultEncodings() {
    static const std::array<fmx::int16, kDefaultCandidateCount> numbers = [] {
        std::array<fmx::int16, kDefaultCandidateCount> found{};
        for (std::size_t at = 0; at < kDefaultCandidateCount; ++at) {
            for (fmx::int16 encoding = 0; encoding < gEncTableSize; ++encoding) {
                if (std::strcmp(gEncTable[encoding], kDefaultCandidates[at]) == 0) {
                    found[at] = encoding;
                }
            }
        }
        return found;
    }();
    return numbers;
}

void AddDefaultCandidates(SBRepairCandidates& candidates) {
    for (const fmx::int16 encoding : DefaultEncodings()) {
        AddCandidate(candidates, encoding);
    }
}

// The candidates that parameter 1 names, or the default ones when it names none.
fmx::int16 ReadCandidates(const fmx::DataVect& parameters, SBRepairCandidates& candidates) {
    SBStartCandidates(candidates);
    fmx::int16 error = kSBNoError;
    if (parameters.Size() > kEncodingsParameter) {
        SBEncodingList listed{{}, 0};
        error = SBReadEncodingList(parameters.AtAsText(kEncodingsParameter), listed);
        for (fmx::int16 at = 0; at < listed.count; ++at) {
            AddCandidate(candidates, listed.encodings[at]);
        }
    }
    if (error == kSBNoError && candidates.count == 0) {
        AddDefaultCandidates(candidates);
    }
    return error;
}

const fmx::unichar16* Data(const std::u16string& units) {
    return reinterpret_cast<const fmx::unichar16*>(units.data());
}

fmx::uint32 Size(const std::u16string& units) {
    return static_cast<fmx::uint32>(units.size());
}

// What one call judges by: its candidates, and the costs of the stretches it has scored.
struct Judge {
    SBRepairCandidates& candidates;
    SBStretchCosts costs;
};

// Readings one after the other from a piece, and what the last changes against the piece.
struct Chain {
    std::vector<SBReading> readings;
    SBChange change;
};

bool DecodesOneSequence(std::size_t before, std::size_t after) {
    return before - after <= kSingleSequenceUnits;
}

// The gain that a step must exceed: kNoStep for a single sequence against a short word.
SBCost MarginFor(bool oneSequence, bool shortWord) {
    if (oneSequence && shortWord) {
        return kNoStep;
    }
    return kMargin + (oneSequence ? kSingleSequenceMargin : 0);
}

SBCost MarginFor(const std::u16string& piece, const std::u16string& end) {
    return MarginFor(DecodesOneSequence(piece.size(), end.size()),
                     SBIsShortWordOfOneScript(Data(piece), Size(piece)));
}

// What up to `depth` further strict readings make of `from` (a reading of the piece, which
// changes it by `fromChange`) that is more plausible still: `tail`, the readings from `from` on
// to the most plausible end, each taken only where it gains the margin on the reading before it
// (empty when none is), and `change`, that end's change from the piece.
fmx::int16 BestTail(const std::u16string& piece, const std::u16string& from,
                    const SBChange& fromChange, int depth, Judge& judge, SBReadingsBy by,
                    std::vector<SBReading>& tail, SBChange& change) {
    tail.clear();
    change = fromChange;
    if (depth == 0) {
        return kSBNoError;
    }
    std::vector<SBReading> further;
    fmx::int16 error =
        SBReadThroughCandidates(from, judge.candidates, SBLossReading::Strict, by, further);
    for (std::size_t at = 0; error == kSBNoError && at < further.size(); ++at) {
        SBChange readingChange;
        SBChangeBetween(piece, further[at].units, judge.costs, readingChange);
        std::vector<SBReading> deeper;
        SBChange deeperChange;
        error = BestTail(piece, further[at].units, readingChange, depth - 1, judge, by, deeper,
                         deeperChange);
        if (error == kSBNoError && deeperChange.cost + kMargin < change.cost) {
            tail.clear();
            tail.push_back(std::move(further[at]));
            std::move(deeper.begin(), deeper.end(), std::back_inserter(tail));
            change = deeperChange;
        }
    }
    return error;
}

// The best step on a piece: where it leads, through which candidate, and how much it gains.
struct Step {
    bool found = false;
    fmx::int16 candidate = 0;
    SBCost gain = 0;
    Chain chain;

    const std::u16string& End() const { return chain.readings.back().units; }
};

// The reading of the piece, and where it leads, that costs least, and less than the piece, and
// is not refused.
fmx::int16 BestStep(const std::u16string& piece, Judge& judge, SBReadingsBy by, Step& step) {
    step = Step{};
    std::vector<SBReading> readings;
    fmx::int16 error =
        SBReadThroughCandidates(piece, judge.candidates, SBLossReading::AroundLosses, by, readings);
    if (error != kSBNoError) {
        return error;
    }
    SBCost best = 0;
    for (SBReading& reading : readings) {
        SBChange change;
        SBChangeBetween(piece, reading.units, judge.costs, change);
        std::vector<SBReading> tail;
        SBChange endChange;
        error =
            BestTail(piece, reading.units, change, kFurtherReadings, judge, by, tail, endChange);
        if (error != kSBNoError) {
            return error;
        }
        const SBCost cost = endChange.cost + reading.lossCost;
        if (cost < best && !SBIsRefusedOutcome(endChange.before, endChange.after)) {
            best = cost;
            step.found = true;
            step.candidate = reading.candidate;
            step.chain.readings.clear();
            step.chain.readings.push_back(std::move(reading));
            std::move(tail.begin(), tail.end(), std::back_inserter(step.chain.readings));
            step.chain.change = endChange;
        }
    }
    step.gain = -best;
    return kSBNoError;
}

// Makes the step's readings through the host. `same` is false when one came out otherwise than
// predicted: the step must then be judged again on the host's own readings.
fmx::int16 MakeStep(const std::u16string& piece, Judge& judge, Step& step, bool& same) {
    same = true;
    const std::u16string* input = &piece;
    for (SBReading& reading : step.chain.readings) {
        const fmx::int16 error = SBMakeThroughHost(*input, judge.candidates, reading, same);
        if (error != kSBNoError || !same) {
            return error;
        }
        input = &reading.units;
    }
    return kSBNoError;
}

// Whether a step is taken: found, gaining more than its margin, and not to the piece itself.
bool IsTaken(const std::u16string& piece, const Step& step) {
    return step.found && step.gain > MarginFor(piece, step.End()) && step.End() != piece;
}

// The best step on the piece, made through the host when it is taken; judged again on the host's
// own readings when a prediction did not hold. `taken` says whether it is.
fmx::int16 TakeStep(const std::u16string& piece, Judge& judge, Step& step, bool& taken) {
    fmx::int16 error = BestStep(piece, judge, SBReadingsBy::Prediction, step);
    taken = error == kSBNoError && IsTaken(piece, step);
    if (!taken) {
        return error;
    }
    bool same = true;
    error = MakeStep(piece, judge, step, same);
    if (error != kSBNoError || same) {
        return error;
    }
    error = BestStep(piece, judge, SBReadingsBy::Host, step);
    taken = error == kSBNoError && IsTaken(piece, step);
    return error;
}

// Steps on the piece while one is taken; `changed` says whether one was.
fmx::int16 RepairPiece(std::u16string& piece, Judge& judge, bool& changed) {
    changed = false;
    for (int steps = 0; steps < kMostSteps; ++steps) {
        Step step;
        bool taken = false;
        const fmx::int16 error = TakeStep(piece, judge, step, taken);
        if (error != kSBNoError || !taken) {
            return error;
        }
        piece = std::move(step.chain.readings.back().units);
        changed = true;
    }
    return kSBNoError;
}

fmx::int16 RepairPiece(std::u16string& piece, Judge& judge) {
    bool changed = false;
    return RepairPiece(piece, judge, changed);
}

constexpr bool IsAsciiPunctuation(char16_t unit) {
    return (unit >= u'!' && unit <= u'/') || (unit >= u':' && unit <= u'@') ||
           (unit >= u'[' && unit <= u'`') || (unit >= u'{' && unit <= u'~');
}

constexpr bool IsLineEnd(char16_t unit) {
    return unit == kCarriageReturn || unit == kLineFeed;
}

// Units that a run of a line ends at: blanks, tabs, ASCII punctuation but "?", which may stand
// for bytes that a sequence of the run lost, U+FFFD, and the units of characters that no
// single-byte set writes, which a run of mis-read Latin may touch without a blank between: the
// CJK and Hangul ranges and both halves of every character beyond U+FFFF. Over a whole text, line
// ends end runs too, and U+FFFD does not, around which a line may be read.
constexpr SBRunBreaks RunBreaks(bool overText) {
    SBRunBreaks breaks{{0, 0}, !overText, {kFirstCjkUnit, kLastSurrogate}};
    for (char16_t unit = 0; unit < kFirstHighUnit; ++unit) {
        const bool ends = unit == kBlank || unit == kTab ||
                          (IsAsciiPunctuation(unit) && unit != u'?') ||
                          (overText && IsLineEnd(unit));
        if (ends) {
            breaks.ascii[unit >> 6] |= std::uint64_t{1} << (unit & 63u);
        }
    }
    return breaks;
}
constexpr SBRunBreaks kLineRunBreaks = RunBreaks(false);
constexpr SBRunBreaks kTextRunBreaks = RunBreaks(true);

// One run of a line and its best step.
struct RunStep {
    std::size_t start;
    std::size_t length;
    Step step;
};

// Makes a run's step, taken with its candidate's others, through the host, judged again on the
// host's own readings where a prediction did not hold, and repairs what it leads to further.
// `repaired` is the run as it then is.
fmx::int16 MakeRunStep(const std::u16string& run, Judge& judge, Step& step,
                       std::u16string& repaired) {
    bool same = true;
    fmx::int16 error = MakeStep(run, judge, step, same);
    if (error == kSBNoError && !same) {
        error = BestStep(run, judge, SBReadingsBy::Host, step);
    }
    if (error != kSBNoError) {
        return error;
    }
    repaired = step.found ? step.End() : run;
    return RepairPiece(repaired, judge);
}

// Repairs the runs of the line: each run's best step, taken with the others through the same
// candidate when together they gain more than their margin. `repaired` is the line as the runs
// leave it, or empty when they leave it as it is.
fmx::int16 RepairRuns(const std::u16string& line, Judge& judge, std::u16string& repaired) {
    std::vector<SBReadableRun> readable;
    SBRunsThatMayBeRead(Data(line), Size(line), judge.candidates, kLineRunBreaks,
                        SBRunsWanted::Every, readable);
    std::vector<RunStep> runs;
    for (const SBReadableRun& each : readable) {
        RunStep run{each.start, each.length, Step{}};
        const fmx::int16 error = BestStep(line.substr(each.start, each.length), judge,
                                          SBReadingsBy::Prediction, run.step);
        if (error != kSBNoError) {
            return error;
        }
        if (run.step.found) {
            runs.push_back(std::move(run));
        }
    }
    std::vector<bool> taken(runs.size(), false);
    for (fmx::int16 candidate = 0; candidate < judge.candidates.count; ++candidate) {
        SBCost gain = 0;
        std::size_t decoded = 0;
        bool shortWordsOnly = true;
        for (const RunStep& run : runs) {
            if (run.step.candidate == candidate) {
                gain += run.step.gain;
                decoded += run.length - run.step.End().size();
                shortWordsOnly = shortWordsOnly &&
                                 SBIsShortWordOfOneScript(Data(line) + run.start,
                                                          static_cast<fmx::uint32>(run.length));
            }
        }
        if (gain > MarginFor(decoded <= kSingleSequenceUnits, shortWordsOnly)) {
            for (std::size_t at = 0; at < runs.size(); ++at) {
                taken[at] = taken[at] || runs[at].step.candidate == candidate;
            }
        }
    }
    repaired.clear();
    std::size_t copied = 0;
    for (std::size_t at = 0; at < runs.size(); ++at) {
        if (!taken[at]) {
            continue;
        }
        std::u16string run;
        const fmx::int16 error =
            MakeRunStep(line.substr(runs[at].start, runs[at].length), judge, runs[at].step, run);
        if (error != kSBNoError) {
            return error;
        }
        repaired.append(line, copied, runs[at].start - copied);
        repaired += run;
        copied = runs[at].start + runs[at].length;
    }
    if (copied != 0) {
        repaired.append(line, copied, std::u16string::npos);
    }
    return kSBNoError;
}

// The text's steps, then each line's and its runs'; the text as its own steps left it when the
// lines together cost more. `stepsChanged` says whether the text's own steps changed it,
// `linesChanged` whether the lines then changed what they left.
fmx::int16 RepairWhole(std::u16string& text, Judge& judge, bool& stepsChanged, bool& linesChanged) {
    linesChanged = false;
    fmx::int16 error = RepairPiece(text, judge, stepsChanged);
    if (error != kSBNoError) {
        return error;
    }
    std::u16string lines;
    std::size_t copied = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && !IsLineEnd(text[end])) {
            ++end;
        }
        if (std::any_of(text.begin() + at, text.begin() + end,
                        [](char16_t unit) { return unit >= kFirstHighUnit; })) {
            // A line that is the whole text has taken the text's steps already.
            const bool whole = end - at == text.size();
            std::u16string line = whole ? std::u16string() : text.substr(at, end - at);
            if (!whole) {
                error = RepairPiece(line, judge);
            }
            std::u16string repaired;
            if (error == kSBNoError) {
                error = RepairRuns(whole ? text : line, judge, repaired);
            }
            if (error != kSBNoError) {
                return error;
            }
            const std::u16string& result = repaired.empty() ? (whole ? text : line) : repaired;
            if (result.size() != end - at || result.compare(0, result.size(), text, at, end - at)) {
                lines.append(text, copied, at - copied);
                lines += result;
                copied = end;
            }
        }
        at = end;
        while (at < text.size() && IsLineEnd(text[at])) {
            ++at;
        }
    }
    if (copied == 0) {
        return kSBNoError;
    }
    lines.append(text, copied, std::u16string::npos);
    SBChange change;
    SBChangeBetween(text, lines, judge.costs, change);
    if (change.cost <= 0) {
        text = std::move(lines);
        linesChanged = true;
    }
    return kSBNoError;
}

// Rounds of the whole until the text no longer changes: a round whose lines changed nothing
// ended on a text on which its own steps found no step, and so would the next.
fmx::int16 RepairText(std::u16string& text, Judge& judge, bool& changed) {
    changed = false;
    for (int round = 0; round < kMostRounds; ++round) {
        bool linesChanged = false;
        bool stepsChanged = false;
        const fmx::int16 error = RepairWhole(text, judge, stepsChanged, linesChanged);
        changed = changed || stepsChanged || linesChanged;
        if (error != kSBNoError || !linesChanged) {
            return error;
        }
    }
    return kSBNoError;
}

// Whether the host text holds a unit beyond ASCII: read in pieces onto the stack, so that a text
// of ASCII alone is never copied.
bool TextHoldsBeyondAscii(const fmx::Text& text) {
    const fmx::uint32 size = text.GetSize();
    fmx::unichar16 units[kSBPieceUnits];
    for (fmx::uint32 at = 0; at < size;) {
        const fmx::uint32 count = std::min(kSBPieceUnits, size - at);
        text.GetUnicode(units, at, count);
        if (std::any_of(units, units + count,
                        [](fmx::unichar16 unit) { return unit >= kFirstHighUnit; })) {
            return true;
        }
        at += count;
    }
    return false;
}

// Whether any piece of the text may have a reading: a run of it that some candidate may read
// (a line's or the whole text's reading makes readable runs of it), or a unit that a candidate
// only the host knows reads. One pass, no host call.
bool MayHaveReading(const fmx::unichar16* units, fmx::uint32 count,
                    const SBRepairCandidates& candidates) {
    std::vector<SBReadableRun> runs;
    SBRunsThatMayBeRead(units, count, candidates, kTextRunBreaks, SBRunsWanted::First, runs);
    return !runs.empty() || SBHostAloneMayRead(units, count, candidates);
}

// MayHaveReading of the host text, read in pieces onto the stack so that a text with no reading
// is never copied. Each piece but the last ends at its last break, so that no run is split; a
// piece with no break at all is taken to have a reading, which the whole text's repair then
// looks for.
bool TextMayHaveReading(const fmx::Text& text, const SBRepairCandidates& candidates) {
    const fmx::uint32 size = text.GetSize();
    fmx::unichar16 units[kSBPieceUnits];
    for (fmx::uint32 at = 0; at < size;) {
        const fmx::uint32 count = std::min(kSBPieceUnits, size - at);
        text.GetUnicode(units, at, count);
        fmx::uint32 whole = count;
        if (at + count < size) {
            while (whole > 0 && !kTextRunBreaks.Ends(units[whole - 1])) {
                --whole;
            }
            if (whole == 0) {
                return true;
            }
        }
        if (MayHaveReading(units, whole, candidates)) {
            return true;
        }
        at += whole;
    }
    return false;
}

// The body of one call: stores the repaired text and answers kSBNoError, or answers the error
// result to store.
fmx::int16 Repair(const fmx::DataVect& parameters, fmx::Data& result) {
    const fmx::uint32 count = parameters.Size();
    if (count < kLeastCount || count > kMostCount) {
        return kSBErrParameter;
    }
    SBRepairCandidates candidates;
    const fmx::int16 error = ReadCandidates(parameters, candidates);
    if (error != kSBNoError) {
        return error;
    }
    const fmx::Text& text = parameters.AtAsText(0);
    fmx::uint32 bufferSize = 0;
    if (!SBByteBufferSize(text.GetSize(), bufferSize)) {
        return kSBErrNoBuffer;
    }
    if (!TextHoldsBeyondAscii(text)) {
        SBStoreText(text, parameters, result);
        return kSBNoError;
    }
    // Over a text longer than a piece, the pass first learns the host's own set: while it may
    // be any set, x-mac-arabic's and x-mac-hebrew's high blanks, digits and punctuation make every
    // blank a place to look.
    if (text.GetSize() > kSBPieceUnits) {
        const fmx::int16 askError = SBAskDefaultSetOnce(candidates);
        if (askError != kSBNoError) {
            return askError;
        }
    }
    if (!TextMayHaveReading(text, candidates)) {
        SBStoreText(text, parameters, result);
        return kSBNoError;
    }
    std::u16string repaired = SBReadUnitString(text);
    Judge judge{candidates, SBStretchCosts{}};
    bool changed = false;
    const fmx::int16 repairError = RepairText(repaired, judge, changed);
    if (repairError != kSBNoError) {
        return repairError;
    }
    if (changed) {
        SBStoreUnits(Data(repaired), Size(repaired), parameters, result);
    } else {
        SBStoreText(text, parameters, result);
    }
    return kSBNoError;
}

} // namespace

fmx::errcode TGlot_Repair(fmx::int16 /*functionId*/, const fmx::ExprEnv& /*env*/,
                          const fmx::DataVect& parameters, fmx::Data& result) {
    return SBAnswerWith(result, [&] { return Repair(parameters, result); });
}
