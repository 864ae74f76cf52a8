// TGlot_Detect: names, among candidate encodings, the one in which bytes given as hexadecimal
// pairs read as the most plausible text. The pairs are read by TGlot_FromBytes's rule
// (hex_pairs.h). A candidate reads the bytes validly: in utf8 and the Japanese, Korean and
// Chinese encodings, when they are made of the encoding's sequences (sequence_forms.h) and pass
// the validity test, which reads them through the host; in a single-byte set, when none of them
// is a byte that the set leaves undefined (single_byte_sets.h; its table holds one code unit a
// byte, so a byte that the host reads as several, x-mac-hebrew's 81, C0 and DE, counts as
// undefined too), or else, when no candidate at all reads them so, with U+FFFD for such a byte as
// the host reads it; in "default", the host's own encoding, whose character set only the host
// knows, when the host reads them and writes them back as the same bytes. Of the candidates that
// read the bytes validly, the answer is the one of the first group whose reading scores least,
// the earlier candidate on a tie. The groups, in order (readings that no writer would have
// chosen the encoding for come later): a reading that gives the bytes back, holds nothing that
// real text never holds and holds a letter of its encoding's script or none beyond ASCII; one
// whose letters beyond ASCII are all of other scripts (encoding_scripts.h); one that holds what
// real text never holds (plausibility.h's refusals: a word of two scripts, a stranger such as a
// C1 control, a private-use code point, a stray mark); one that the set would write back as
// other bytes (x-mac-arabic and x-mac-hebrew write the ASCII blank and some signs as bytes of
// their own). A reading's score is its cost by
// SBTextCost (text_model.h), less, for a checked encoding, the evidence of its forms: the chance
// that random high bytes would form its sequences, in the same units (SBFormsEvidence); readings
// alike in several checked encodings share the strongest evidence among them, so that they tie.
// A single-byte set's reading is made from its table, the others' by the host. Two rules come
// first: bytes of ASCII alone, and bytes that begin with a UTF-8 byte order mark (EF BB BF) and
// read validly in utf8, answer utf8 whenever utf8 is a candidate; when it is not, they are judged
// as any others. Bytes that no candidate reads validly answer the empty text.
// The candidates are the lines of parameter 1, read by SBReadEncodingList: one name a line, CR,
// LF or CR LF between, letter case and blanks around a name ignored, a one-character line
// "default", lines of blanks skipped, a name given twice tried once, at its first line. Without
// parameter 1, or when it names none, the candidates are the 36 encodings after "default" in the
// host's numbering, the order of TGlot_Encodings ( "" ). Parameter 2 chooses the form of the
// answer: "" (the default) the name, as gEncTable spells it ("default" for the host's own);
// "ranked" the name of every candidate that reads the bytes validly, most plausible first (utf8
// first where the two rules answer it), one a line, carriage returns between and none after the
// last, the empty text when there is none. The form is compared by the host's text equality
// alone, untrimmed and unfolded, as TGlot_Encodings compares its kind.
// Contract for odd input: a parameter count of 0 (which the host's declaration of the function
// never lets through) or above 3 gives the error result -50; so does a form other than "" and
// "ranked", before any name is looked up; a name not in the table gives -32764, before the pairs
// are read; pairs that TGlot_FromBytes refuses (an odd digit, a separator inside a pair, any
// other character, the pair 00) give -50. An empty hex, or one of separators only, gives the empty
// text in either form. A buffer that cannot be had, for the bytes, a reading's units or the
// answer, gives -108, and so does the validity test when it runs out of memory. The result is text
// with the locale of parameter 0. Every failure of the host layer is answered with the shell's
// handler code; every object and buffer of the call is released on every way out.
// What it costs: a first pass with no host call notes which bytes of 0x80 and above the bytes
// hold, from which every single-byte set is judged, and reads the bytes against the forms of each
// checked candidate; then the host reads once each checked candidate that passed and the
// "default" candidate (the validity test or the round trip). Readings are looked at and scored by
// the stretches that hold a high byte, each different stretch once for the readings that read it
// alike (reading_stretches.h); none when there is only one reader. For the name alone, readers of a
// later group than the best one's are not scored, a reading is given up once what it has cost
// exceeds the least score known, and bytes that the two rules answer utf8 are not scored. The
// name of ASCII bytes costs no host call.
#include "detect.h"

#include "byte_buffers.h"
#include "character_data.h"
#include "encoding_lists.h"
#include "encoding_scripts.h"
#include "encodings.h"
#include "hex_pairs.h"
#include "reading_stretches.h"
#include "results.h"
#include "sequence_forms.h"
#include "single_byte_sets.h"
#include "text_model.h"
#include "validity.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

namespace {

constexpr fmx::uint32 kLeastCount = 1;
constexpr fmx::uint32 kMostCount = 3;
constexpr fmx::uint32 kEncodingsParameter = 1;
constexpr fmx::uint32 kFormParameter = 2;
constexpr char kFormName[] = "";
constexpr char kFormRanked[] = "ranked";
constexpr fmx::unichar16 kListSeparator = 0x000D;
constexpr fmx::unichar16 kReplacementCharacter = 0xFFFD;
constexpr int kFirstHighByte = 0x80;
constexpr int kByteValues = 256;
constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

enum class Form { Name, Ranked };

// The form that parameter 2 asks for, the name without it; false for any other word.
bool ChooseForm(const fmx::DataVect& parameters, Form& form) {
    form = Form::Name;
    if (parameters.Size() <= kFormParameter) {
        return true;
    }
    const fmx::Text& given = parameters.AtAsText(kFormParameter);
    fmx::TextAutoPtr comparison;
    comparison->Assign(kFormName, 0);
    if (*comparison == given) {
        return true;
    }
    comparison->Assign(kFormRanked, 0);
    if (*comparison == given) {
        form = Form::Ranked;
        return true;
    }
    return false;
}

// The candidates that parameter 1 names, or, when it names none, every encoding after "default".
fmx::int16 ReadCandidates(const fmx::DataVect& parameters, SBEncodingList& candidates) {
    candidates.count = 0;
    if (parameters.Size() > kEncodingsParameter) {
        const fmx::int16 error =
            SBReadEncodingList(parameters.AtAsText(kEncodingsParameter), candidates);
        if (error != kSBNoError) {
            return error;
        }
    }
    if (candidates.count == 0) {
        for (fmx::int16 encoding = kSBEncodingUtf8; encoding < gEncTableSize; ++encoding) {
            candidates.encodings[candidates.count++] = encoding;
        }
    }
    return kSBNoError;
}

bool Lists(const SBEncodingList& candidates, fmx::int16 encoding) {
    const fmx::int16* const end = candidates.encodings + candidates.count;
    return std::find(candidates.encodings, end, encoding) != end;
}

// Which byte values the bytes hold, noted in one pass and listed: every single-byte set is judged
// from them, at a cost of the values held and not of the bytes.
struct HeldBytes {
    unsigned char high[kSBHighByteCount]; // the high values held, less 0x80, in order
    int highCount;
    unsigned char ascii[kFirstHighByte]; // the ASCII values held that some set writes otherwise
    int asciiCount;
};

void NoteBytes(const unsigned char* bytes, fmx::uint32 length, HeldBytes& held) {
    bool holds[kByteValues] = {};
    for (fmx::uint32 at = 0; at < length; ++at) {
        holds[bytes[at]] = true;
    }
    held.asciiCount = 0;
    for (int byte = 0; byte < kFirstHighByte; ++byte) {
        if (holds[byte] && kSBDirectWriteRows[byte] != kSBAsciiWriteRow) {
            held.ascii[held.asciiCount++] = static_cast<unsigned char>(byte);
        }
    }
    held.highCount = 0;
    for (int byte = kFirstHighByte; byte < kByteValues; ++byte) {
        if (holds[byte]) {
            held.high[held.highCount++] = static_cast<unsigned char>(byte - kFirstHighByte);
        }
    }
}

bool LeavesAByteUndefined(int set, const HeldBytes& held) {
    return std::any_of(held.high, held.high + held.highCount,
                       [set](unsigned char byte) { return kSBHighBytesRead[set][byte] == 0; });
}

// Whether the set writes what it reads one of the bytes as with another byte: its reading of them
// does not give the bytes back (x-mac-arabic and x-mac-hebrew write the ASCII blank and
// punctuation as bytes of their own, and read those of ASCII as the same characters).
bool WritesAByteOtherwise(int set, const HeldBytes& held) {
    const bool high = std::any_of(held.high, held.high + held.highCount, [set](unsigned char byte) {
        const fmx::uint16 unit = kSBHighBytesRead[set][byte];
        return unit != 0 && SBWrittenByte(unit, set) != kFirstHighByte + byte;
    });
    return high || std::any_of(held.ascii, held.ascii + held.asciiCount, [set](unsigned char byte) {
               return SBWrittenByte(byte, set) != byte;
           });
}

bool StartsWithByteOrderMark(const unsigned char* bytes, fmx::uint32 length) {
    return length >= sizeof kByteOrderMark &&
           std::memcmp(bytes, kByteOrderMark, sizeof kByteOrderMark) == 0;
}

// What the first pass, which makes no host call, finds of a candidate.
enum class Standing {
    RuledOut,   // a checked encoding whose forms the bytes do not fit
    Undefined,  // a single-byte set that leaves one of the bytes undefined
    ReadsThem,  // a single-byte set that reads every one of them
    AskTheHost, // a checked encoding whose forms they fit, or "default": the host decides
};

Standing FirstPass(fmx::int16 encoding, const unsigned char* bytes, fmx::uint32 length,
                   const HeldBytes& held) {
    const int set = SBSingleByteSetOf(encoding);
    if (set >= 0) {
        return LeavesAByteUndefined(set, held) ? Standing::Undefined : Standing::ReadsThem;
    }
    if (encoding == kSBEncodingDefault || SBMayBeWellFormed(bytes, length, encoding)) {
        return Standing::AskTheHost;
    }
    return Standing::RuledOut;
}

// The set of a reader that the host read, whose reading is no set's table.
constexpr int kReadByTheHost = -1;

// A candidate that reads the bytes validly: its encoding, its single-byte set (kReadByTheHost
// when the host read it), whether its reading writes back as other bytes, whether it holds what
// real text never holds (plausibility.h), whether its letters beyond ASCII are all of scripts
// other than the encoding's (encoding_scripts.h), the evidence of its forms and its score, the
// model's cost of its reading less that evidence.
struct Reader {
    fmx::int16 encoding;
    int set;
    bool writesOtherwise;
    bool refused;
    bool foreign;
    SBCost evidence;
    SBCost score;
};

// What the host read for a reader that it read, kept until the readings are scored.
struct HostReading {
    std::unique_ptr<fmx::unichar16[]> units;
    fmx::uint32 count = 0;
};

// The readers of one call, in the candidates' order until they are ranked, with the host's
// readings by reader.
struct Readers {
    Reader readers[kSBEncodingCount];
    HostReading readings[kSBEncodingCount];
    fmx::int16 count = 0;
};

// A reader as found, before its readings are looked at beyond the bytes held.
void AddReader(Readers& readers, fmx::int16 encoding, int set, bool writesOtherwise, bool foreign) {
    readers.readers[readers.count++] = {encoding, set, writesOtherwise, false, foreign, 0, 0};
}

// Whether a single-byte set reads the high bytes held as letters of other scripts than its own
// only.
bool ReadsForeignLetters(int set, fmx::int16 encoding, const HeldBytes& held) {
    const unsigned char script = SBScriptOfEncoding(encoding);
    SBLettersSeen seen;
    for (int at = 0; at < held.highCount; ++at) {
        SBNoteLetter(kSBHighBytesRead[set][held.high[at]], script, seen);
    }
    return SBOnlyForeignLetters(seen);
}

// Whether what the host read in the encoding holds letters beyond ASCII of other scripts only;
// the reading is looked at until a letter of the encoding's own script.
bool ReadsForeignLetters(const fmx::unichar16* units, fmx::uint32 count, fmx::int16 encoding) {
    const unsigned char script = SBScriptOfEncoding(encoding);
    SBLettersSeen seen;
    for (fmx::uint32 at = 0; script != 0 && !seen.own && at < count;) {
        const fmx::uint32 codePoint = SBNextCodePoint(units, count, at);
        if (codePoint >= kFirstHighByte) {
            SBNoteLetter(codePoint, script, seen);
        }
    }
    return SBOnlyForeignLetters(seen);
}

// Keeps what the host read into the text as the last reader's reading; kSBErrNoBuffer without
// room for its units.
fmx::int16 KeepReading(const fmx::Text& text, Readers& readers) {
    HostReading& reading = readers.readings[readers.count - 1];
    reading.count = text.GetSize();
    reading.units.reset(new (std::nothrow) fmx::unichar16[std::max<fmx::uint32>(reading.count, 1)]);
    if (!reading.units) {
        return kSBErrNoBuffer;
    }
    if (reading.count > 0) {
        text.GetUnicode(reading.units.get(), 0, reading.count);
    }
    return kSBNoError;
}

// The host's verdict on a candidate that the first pass left to it, the text holding what it
// read: the validity test of a checked encoding, the round trip of "default".
int AskHost(fmx::Text& text, const unsigned char* bytes, fmx::uint32 length, fmx::int16 encoding) {
    const auto* const chars = reinterpret_cast<const char*>(bytes);
    const auto count = static_cast<int>(length);
    if (encoding == kSBEncodingDefault) {
        return SBAssignBytesThatComeBack(text, chars, count, encoding);
    }
    return SBAssignValidBytes(text, chars, count, encoding);
}

// The readers among the candidates, in their order: the host asked about each candidate that
// the first pass left to it, its reading kept when `keep` (it is to be scored); the single-byte
// sets that read every byte, and when there are no readers so far, those that leave some
// undefined.
fmx::int16 FindReaders(const unsigned char* bytes, fmx::uint32 length, const HeldBytes& held,
                       const SBEncodingList& candidates, bool keep, Readers& readers) {
    Standing standings[kSBEncodingCount];
    fmx::TextAutoPtr text;
    for (fmx::int16 at = 0; at < candidates.count; ++at) {
        const fmx::int16 encoding = candidates.encodings[at];
        const int set = SBSingleByteSetOf(encoding);
        standings[at] = FirstPass(encoding, bytes, length, held);
        if (standings[at] == Standing::ReadsThem) {
            AddReader(readers, encoding, set, WritesAByteOtherwise(set, held),
                      ReadsForeignLetters(set, encoding, held));
        }
        if (standings[at] != Standing::AskTheHost) {
            continue;
        }
        const int validity = AskHost(*text, bytes, length, encoding);
        if (validity == kSBValidityNoMemory) {
            return kSBErrNoBuffer;
        }
        if (validity != kSBBytesValid) {
            continue;
        }
        AddReader(readers, encoding, kReadByTheHost, false, false);
        if (keep && KeepReading(*text, readers) != kSBNoError) {
            return kSBErrNoBuffer;
        }
        if (keep) {
            const HostReading& reading = readers.readings[readers.count - 1];
            readers.readers[readers.count - 1].foreign =
                ReadsForeignLetters(reading.units.get(), reading.count, encoding);
        }
    }
    const bool noReaders = readers.count == 0;
    for (fmx::int16 at = 0; noReaders && at < candidates.count; ++at) {
        if (standings[at] == Standing::Undefined) {
            const fmx::int16 encoding = candidates.encodings[at];
            const int set = SBSingleByteSetOf(encoding);
            AddReader(readers, encoding, set, false, ReadsForeignLetters(set, encoding, held));
        }
    }
    return kSBNoError;
}

// How a single-byte set reads the high bytes held: as the set's table has them, U+FFFD where the
// table leaves one undefined, as the host reads it.
void ReadHeldBytesInSet(int set, const HeldBytes& held, SBByteReading& reading) {
    for (int at = 0; at < held.highCount; ++at) {
        const fmx::uint16 unit = kSBHighBytesRead[set][held.high[at]];
        reading.high[held.high[at]] = unit != 0 ? unit : kReplacementCharacter;
    }
}

bool SameReading(const HostReading& one, const HostReading& other) {
    return one.count == other.count &&
           std::equal(one.units.get(), one.units.get() + one.count, other.units.get());
}

// The readers' groups by the rules that rank before the score: first those whose reading gives
// the bytes back, holds nothing that real text never holds and holds a letter of its encoding's
// script (or none beyond ASCII); after them those whose letters are all of other scripts; after
// them those whose reading holds what real text never holds; last those whose reading does not
// give the bytes back.
int GroupOf(const Reader& reader) {
    return (reader.writesOtherwise ? 4 : 0) + (reader.refused ? 2 : 0) + (reader.foreign ? 1 : 0);
}

// What the scores are sought for: every reader's exact score (the ranked form), or only those that
// can come first (the name): readers of a later group than the best one's are not scored, and a
// reader is given up once it scores more than the least score known, which it then exceeds.
struct Scoring {
    bool leastOnly;
    int bestGroup;
    SBCost least = kSBNoCostLimit;

    bool Seeks(const Reader& reader) const { return !leastOnly || GroupOf(reader) == bestGroup; }
    // The most that a reading may cost for a reader of this evidence to score the least.
    SBCost LimitOf(SBCost evidence) const {
        return !leastOnly || least == kSBNoCostLimit ? kSBNoCostLimit : least + evidence;
    }
};

Scoring ScoringFor(Form form, const Readers& readers) {
    int best = GroupOf(readers.readers[0]);
    for (fmx::int16 at = 1; at < readers.count; ++at) {
        best = std::min(best, GroupOf(readers.readers[at]));
    }
    return {form == Form::Name, best};
}

// Which earlier reader the host read alike with each reader that the host read, and the evidence
// of the narrower forms among those that read the bytes alike, which stands for all of them.
void FindAlikeReadings(const unsigned char* bytes, fmx::uint32 length, Readers& readers,
                       fmx::int16* firstAlike) {
    for (fmx::int16 at = 0; at < readers.count; ++at) {
        Reader& reader = readers.readers[at];
        if (reader.set != kReadByTheHost) {
            continue;
        }
        reader.evidence = SBFormsEvidence(bytes, length, reader.encoding);
        firstAlike[at] = at;
        for (fmx::int16 earlier = 0; earlier < at; ++earlier) {
            if (readers.readers[earlier].set == kReadByTheHost &&
                SameReading(readers.readings[earlier], readers.readings[at])) {
                firstAlike[at] = firstAlike[earlier];
                break;
            }
        }
        Reader& first = readers.readers[firstAlike[at]];
        first.evidence = std::max(first.evidence, reader.evidence);
    }
}

// Scores the readers that the host read. A reading that an earlier reader read too is scored
// once, with the evidence that stands for all who read it so, so that they tie.
fmx::int16 ScoreHostReadings(const unsigned char* bytes, fmx::uint32 length,
                             const SBStretches& stretches, SBStretchScoring& stretchScoring,
                             Scoring& scoring, Readers& readers) {
    fmx::int16 firstAlike[kSBEncodingCount];
    FindAlikeReadings(bytes, length, readers, firstAlike);
    for (fmx::int16 at = 0; at < readers.count; ++at) {
        Reader& reader = readers.readers[at];
        if (reader.set != kReadByTheHost) {
            continue;
        }
        const Reader& first = readers.readers[firstAlike[at]];
        reader.evidence = first.evidence;
        reader.score = kSBNoCostLimit;
        if (!scoring.Seeks(reader)) {
            continue;
        }
        // A reader that reads the bytes as an earlier one that is scored scores as it does; the
        // earlier one may be of a later group (its letters of other scripts than its encoding's).
        if (firstAlike[at] != at && scoring.Seeks(first)) {
            reader.score = first.score;
            continue;
        }
        const HostReading& reading = readers.readings[at];
        SBCost cost = 0;
        if (!SBCostOfReading(bytes, length, stretches, reading.units.get(), reading.count,
                             scoring.LimitOf(reader.evidence), stretchScoring, cost)) {
            return kSBErrNoBuffer;
        }
        reader.score = cost - reader.evidence;
        scoring.least = std::min(scoring.least, reader.score);
    }
    return kSBNoError;
}

// The single-byte readers' readings of the bytes held, made from their tables, and the reader
// of each.
struct SetReadings {
    std::unique_ptr<SBByteReading[]> readings;
    fmx::int16 of[kSBSingleByteSetCount];
    int count = 0;
};

bool ReadInSets(const HeldBytes& held, const Readers& readers, SetReadings& sets) {
    sets.readings.reset(new (std::nothrow) SBByteReading[kSBSingleByteSetCount]);
    if (!sets.readings) {
        return false;
    }
    for (fmx::int16 at = 0; at < readers.count; ++at) {
        if (readers.readers[at].set != kReadByTheHost) {
            ReadHeldBytesInSet(readers.readers[at].set, held, sets.readings[sets.count]);
            sets.of[sets.count++] = at;
        }
    }
    return true;
}

// Notes which readers' readings hold what real text never holds.
fmx::int16 NoteRefusals(const unsigned char* bytes, fmx::uint32 length,
                        const SBStretches& stretches, const SetReadings& sets,
                        SBStretchScoring& scoring, Readers& readers) {
    bool refused[kSBSingleByteSetCount];
    if (!SBRefusedByteReadings(bytes, stretches, sets.readings.get(), sets.count, refused)) {
        return kSBErrNoBuffer;
    }
    for (int set = 0; set < sets.count; ++set) {
        readers.readers[sets.of[set]].refused = refused[set];
    }
    for (fmx::int16 at = 0; at < readers.count; ++at) {
        const HostReading& reading = readers.readings[at];
        if (readers.readers[at].set == kReadByTheHost) {
            readers.readers[at].refused = SBRefusedReading(
                bytes, length, stretches, reading.units.get(), reading.count, scoring);
        }
    }
    return kSBNoError;
}

// Scores the single-byte readers' readings, those sought moved to the front of the sets'.
fmx::int16 ScoreSetReadings(const unsigned char* bytes, const SBStretches& stretches,
                            SetReadings& sets, Scoring& scoring, Readers& readers) {
    int count = 0;
    for (int set = 0; set < sets.count; ++set) {
        Reader& reader = readers.readers[sets.of[set]];
        reader.score = kSBNoCostLimit;
        if (scoring.Seeks(reader)) {
            sets.readings[count] = sets.readings[set];
            sets.of[count++] = sets.of[set];
        }
    }
    sets.count = count;
    SBCost costs[kSBSingleByteSetCount];
    if (!SBCostsOfByteReadings(bytes, stretches, sets.readings.get(), count, scoring.leastOnly,
                               scoring.least, costs)) {
        return kSBErrNoBuffer;
    }
    for (int set = 0; set < count; ++set) {
        readers.readers[sets.of[set]].score = costs[set];
        scoring.least = std::min(scoring.least, costs[set]);
    }
    return kSBNoError;
}

bool HasReader(const Readers& readers, fmx::int16 encoding) {
    return std::any_of(readers.readers, readers.readers + readers.count,
                       [encoding](const Reader& reader) { return reader.encoding == encoding; });
}

fmx::int16 ScoreReaders(const unsigned char* bytes, fmx::uint32 length, const HeldBytes& held,
                        Form form, Readers& readers) {
    SBStretches stretches;
    SBStretchScoring stretchScoring;
    SetReadings sets;
    if (!SBFindStretches(bytes, length, stretches) ||
        !SBPrepareStretchScoring(stretches, stretchScoring) || !ReadInSets(held, readers, sets)) {
        return kSBErrNoBuffer;
    }
    fmx::int16 error = NoteRefusals(bytes, length, stretches, sets, stretchScoring, readers);
    if (error != kSBNoError) {
        return error;
    }
    // The readings likeliest to score least go first, so that the others are given up soonest:
    // utf8's, whose forms are the strongest evidence, when it reads the bytes; else the sets'.
    Scoring scoring = ScoringFor(form, readers);
    if (HasReader(readers, kSBEncodingUtf8)) {
        error = ScoreHostReadings(bytes, length, stretches, stretchScoring, scoring, readers);
        return error != kSBNoError ? error
                                   : ScoreSetReadings(bytes, stretches, sets, scoring, readers);
    }
    error = ScoreSetReadings(bytes, stretches, sets, scoring, readers);
    return error != kSBNoError
               ? error
               : ScoreHostReadings(bytes, length, stretches, stretchScoring, scoring, readers);
}

// Ranks the readers, most plausible first: by group (GroupOf), each by score, the earlier
// candidate on a tie; utf8 first when it is preferred.
void Rank(bool prefersUtf8, Readers& readers) {
    Reader* const begin = readers.readers;
    Reader* const end = begin + readers.count;
    std::stable_sort(begin, end, [](const Reader& one, const Reader& other) {
        if (GroupOf(one) != GroupOf(other)) {
            return GroupOf(one) < GroupOf(other);
        }
        return one.score < other.score;
    });
    Reader* const utf8 = std::find_if(
        begin, end, [](const Reader& reader) { return reader.encoding == kSBEncodingUtf8; });
    if (prefersUtf8 && utf8 != end) {
        std::rotate(begin, utf8, utf8 + 1);
    }
}

// The readers of the bytes, ranked; for the name, only the first. The name of ASCII bytes among
// candidates that hold utf8 is known before any host call, and a lone candidate or reader needs
// no score.
fmx::int16 Judge(const unsigned char* bytes, fmx::uint32 length, const SBEncodingList& candidates,
                 Form form, Readers& readers) {
    HeldBytes held;
    NoteBytes(bytes, length, held);
    if (form == Form::Name && held.highCount == 0 && Lists(candidates, kSBEncodingUtf8)) {
        AddReader(readers, kSBEncodingUtf8, kReadByTheHost, false, false);
        return kSBNoError;
    }
    fmx::int16 error = FindReaders(bytes, length, held, candidates, candidates.count > 1, readers);
    const bool prefersUtf8 = held.highCount == 0 || StartsWithByteOrderMark(bytes, length);
    const bool utf8Answers = prefersUtf8 && HasReader(readers, kSBEncodingUtf8);
    if (error == kSBNoError && readers.count > 1 && !(form == Form::Name && utf8Answers)) {
        error = ScoreReaders(bytes, length, held, form, readers);
    }
    if (error != kSBNoError) {
        return error;
    }
    Rank(prefersUtf8, readers);
    if (form == Form::Name) {
        readers.count = std::min<fmx::int16>(readers.count, 1);
    }
    return kSBNoError;
}

// Stores the readers' names, one a line with carriage returns between; the empty text for none.
fmx::int16 StoreNames(const Readers& readers, const fmx::DataVect& parameters, fmx::Data& result) {
    fmx::uint32 count = 0;
    for (fmx::int16 at = 0; at < readers.count; ++at) {
        count += (at > 0 ? 1 : 0) +
                 static_cast<fmx::uint32>(std::strlen(gEncTable[readers.readers[at].encoding]));
    }
    std::unique_ptr<fmx::unichar16[]> units(new (std::nothrow)
                                                fmx::unichar16[std::max<fmx::uint32>(count, 1)]);
    if (!units) {
        return kSBErrNoBuffer;
    }
    fmx::unichar16* out = units.get();
    for (fmx::int16 at = 0; at < readers.count; ++at) {
        if (at > 0) {
            *out++ = kListSeparator;
        }
        // The names are ASCII: each character is its own code unit.
        for (const char* name = gEncTable[readers.readers[at].encoding]; *name != '\0'; ++name) {
            *out++ = static_cast<fmx::unichar16>(*name);
        }
    }
    SBStoreUnits(units.get(), count, parameters, result);
    return kSBNoError;
}

// The body of one call: stores the answer and answers kSBNoError, or answers the error result to
// store.
fmx::int16 Detect(const fmx::DataVect& parameters, fmx::Data& result) {
    const fmx::uint32 count = parameters.Size();
    if (count < kLeastCount || count > kMostCount) {
        return kSBErrParameter;
    }
    Form form = Form::Name;
    if (!ChooseForm(parameters, form)) {
        return kSBErrParameter;
    }
    SBEncodingList candidates;
    fmx::int16 error = ReadCandidates(parameters, candidates);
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
    Readers readers;
    if (length > 0) {
        error = Judge(reinterpret_cast<const unsigned char*>(bytes.Data()), length, candidates,
                      form, readers);
        if (error != kSBNoError) {
            return error;
        }
    }
    return StoreNames(readers, parameters, result);
}

} // namespace

fmx::errcode TGlot_Detect(fmx::int16 /*functionId*/, const fmx::ExprEnv& /*env*/,
                          const fmx::DataVect& parameters, fmx::Data& result) {
    return SBAnswerWith(result, [&] { return Detect(parameters, result); });
}
