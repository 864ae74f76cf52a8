// The readings of a piece through the repair's candidates. For a candidate whose single-byte set
// the plug-in knows, the piece's bytes are first made from the set's data, and a candidate whose
// bytes are not valid UTF-8, even read around the losses, costs no host call at all; one whose
// bytes are is written by the host, and read only when the host wrote the bytes predicted (a
// character of U+0080-U+00FF that stands for its own byte in the set, where the host writes
// "?" for it, gets that byte). A candidate that only the host knows is written by the host,
// read back in it and compared, and read when its bytes come back. The bytes, once found
// well-formed UTF-8 here, are read as UTF-8 by the host. Contract for odd input: an empty piece
// has no reading; a piece that holds U+0000 has none either, since no set writes it so that it
// comes back; a reading equal to the piece is none; every host object and buffer is released on
// every way out.
#include "candidate_readings.h"

#include "byte_buffers.h"
#include "errors.h"
#include "round_trips.h"
#include "sequence_forms.h"
#include "single_byte_sets.h"
#include "text_editing.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr fmx::unichar16 kReplacement = 0xFFFD;
constexpr fmx::unichar16 kQuestionMark = u'?';
constexpr fmx::unichar16 kNull = 0x0000;
constexpr char kQuestionByte = '?';
const char kReplacementBytes[] = "\xEF\xBF\xBD";
constexpr std::size_t kReplacementByteCount = 3;
constexpr unsigned char kFirstHighByte = 0x80;
constexpr fmx::unichar16 kFirstOwnByteUnit = 0x80;
constexpr fmx::unichar16 kLastOwnByteUnit = 0xFF;

// A "?" that a reading put for a byte it lost stands for a character the text may never have
// held; a U+FFFD, a loss that is there already, costs little more to stand for a whole sequence.
constexpr SBCost kQuestionLossCost = 16 * 16;
constexpr SBCost kReplacementLossCost = 2 * 16;
// The continuation bytes that a sequence whose lead was lost may leave.
constexpr std::size_t kMostOrphans = 3;

unsigned char Byte(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// The length of the UTF-8 sequence that the byte leads, 0 for a byte that leads none.
std::size_t SequenceLength(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return 2;
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return 3;
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return 4;
    }
    return 0;
}

bool IsContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// The number of bytes just before `end` that begin a sequence cut short there; 0 for none.
std::size_t CutSequenceBefore(const std::string& bytes, std::size_t end) {
    for (std::size_t back = 1; back < 4 && back <= end; ++back) {
        const std::size_t at = end - back;
        if (!IsContinuation(Byte(bytes, at))) {
            return SequenceLength(Byte(bytes, at)) > back ? back : 0;
        }
    }
    return 0;
}

// The continuation bytes from `start`, at most `most`.
std::size_t OrphansFrom(const std::string& bytes, std::size_t start, std::size_t most) {
    std::size_t count = 0;
    while (start + count < bytes.size() && count < most &&
           IsContinuation(Byte(bytes, start + count))) {
        ++count;
    }
    return count;
}

// Whether the bytes hold a whole sequence beyond ASCII that is not a U+FFFD's.
bool HoldsWholeSequence(const std::string& bytes, std::size_t from, std::size_t end) {
    for (std::size_t at = from; at < end; ++at) {
        const std::size_t length = SequenceLength(Byte(bytes, at));
        if (length != 0 && bytes.compare(at, kReplacementByteCount, kReplacementBytes) != 0) {
            return true;
        }
    }
    return false;
}

// Whether the word that ends at `end` (the bytes back to the last ASCII one that is no letter or
// digit) holds a whole sequence.
bool LastWordHoldsSequence(const std::string& bytes, std::size_t end) {
    std::size_t start = end;
    while (start > 0) {
        const unsigned char byte = Byte(bytes, start - 1);
        const bool wordByte = byte >= kFirstHighByte || (byte >= '0' && byte <= '9') ||
                              (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        if (!wordByte) {
            break;
        }
        --start;
    }
    return HoldsWholeSequence(bytes, start, end);
}

// Whether the bytes are well-formed UTF-8: no overlong form, no surrogate, nothing beyond
// U+10FFFF, no sequence cut short.
bool IsUtf8(const std::string& bytes) {
    return SBMayBeWellFormed(reinterpret_cast<const unsigned char*>(bytes.data()),
                             static_cast<fmx::uint32>(bytes.size()), kSBEncodingUtf8);
}

bool HoldsHighByte(const std::string& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char byte) {
        return static_cast<unsigned char>(byte) >= kFirstHighByte;
    });
}

// The bytes that the set writes the piece as, by its data; false when it cannot write a unit.
// A U+FFFD is written as "?", as the host writes what a set cannot write.
bool PredictedBytes(const std::u16string& piece, int set, std::string& bytes) {
    bytes.resize(piece.size());
    for (std::size_t at = 0; at < piece.size(); ++at) {
        const char16_t unit = piece[at];
        if (unit == kNull) {
            return false; // no set writes it so that it comes back
        }
        if (unit < kFirstHighByte && kSBDirectWriteRows[unit] == kSBAsciiWriteRow) {
            bytes[at] = static_cast<char>(unit);
            continue;
        }
        if (unit == kReplacement) {
            bytes[at] = kQuestionByte;
            continue;
        }
        const unsigned char byte = SBWrittenByte(unit, set);
        if (byte == 0) {
            return false;
        }
        bytes[at] = static_cast<char>(byte);
    }
    return true;
}

// What a reading of the bytes around the losses gives: the bytes to read as UTF-8, what the
// losses read cost, and how many there were.
struct LossReading {
    std::string bytes;
    SBCost cost = 0;
    int losses = 0;
};

// The bytes of the piece (one a unit) with each marker as itself, or, around losses, with each
// sequence that a marker broke read as the marker alone, and the field's cut last sequence as a
// U+FFFD.
void ReadAroundLosses(const std::u16string& piece, const std::string& bytes, SBLossReading mode,
                      LossReading& reading) {
    reading = LossReading{};
    std::string& out = reading.bytes;
    out.reserve(bytes.size() + kReplacementByteCount);
    for (std::size_t at = 0; at < piece.size();) {
        const std::size_t marker =
            static_cast<std::size_t>(std::find_if(piece.begin() + static_cast<std::ptrdiff_t>(at),
                                                  piece.end(), SBIsLossMarker) -
                                     piece.begin());
        out.append(bytes, at, marker - at);
        at = marker;
        if (at == piece.size()) {
            break;
        }
        const fmx::unichar16 unit = piece[at];
        std::size_t cut = 0;
        std::size_t orphans = 0;
        if (mode == SBLossReading::AroundLosses) {
            cut = CutSequenceBefore(bytes, at);
            const std::size_t most =
                cut != 0 ? SequenceLength(Byte(bytes, at - cut)) - cut - 1 : kMostOrphans;
            orphans = OrphansFrom(bytes, at + 1, most);
        }
        if (cut != 0 || orphans != 0) {
            out.erase(out.size() - cut);
            reading.cost += unit == kQuestionMark ? kQuestionLossCost : kReplacementLossCost;
            ++reading.losses;
        }
        if (unit == kQuestionMark) {
            out += kQuestionByte;
        } else {
            out.append(kReplacementBytes, kReplacementByteCount);
        }
        at += 1 + orphans;
    }
    if (mode != SBLossReading::AroundLosses) {
        return;
    }
    const std::size_t cut = CutSequenceBefore(out, out.size());
    if (cut != 0 && LastWordHoldsSequence(out, out.size() - cut)) {
        out.erase(out.size() - cut);
        out.append(kReplacementBytes, kReplacementByteCount);
        reading.cost += kReplacementLossCost;
        ++reading.losses;
    }
}

// How much room the host gets for a text's bytes: one byte a unit, where the bytes of a
// single-byte set are wanted (a host that writes more has not written the set's bytes), or the
// byte buffer's four.
enum class Room { OneByteAUnit, Full };

// The bytes that the host writes for the text in the encoding, before the first zero byte;
// false when no room could be had.
bool HostBytes(const fmx::Text& text, fmx::uint32 units, fmx::int16 encoding, Room room,
               std::string& bytes) {
    fmx::uint32 size = units + 1;
    if (room == Room::Full && !SBByteBufferSize(units, size)) {
        return false;
    }
    try {
        bytes.assign(size, '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    text.GetBytes(&bytes[0], size, 0, units, encoding);
    bytes.resize(SBByteCount(bytes.data(), size));
    return true;
}

bool StandsForOwnByte(fmx::unichar16 unit, unsigned char predicted) {
    return unit >= kFirstOwnByteUnit && unit <= kLastOwnByteUnit && predicted == unit;
}

// Whether the host wrote the predicted bytes: each the same, or "?" for a character that stands
// for its own byte.
bool WritesAsPredicted(const std::u16string& piece, const std::string& written,
                       const std::string& predicted) {
    if (written.size() != predicted.size()) {
        return false;
    }
    for (std::size_t at = 0; at < written.size(); ++at) {
        if (written[at] != predicted[at] &&
            !(written[at] == kQuestionByte && StandsForOwnByte(piece[at], Byte(predicted, at)))) {
            return false;
        }
    }
    return true;
}

// Whether the bytes read back in the encoding give the text exactly.
bool ComesBack(const fmx::Text& text, const std::string& bytes, fmx::int16 encoding) {
    fmx::TextAutoPtr back;
    back->AssignWithLength(bytes.data(), static_cast<fmx::uint32>(bytes.size()), encoding);
    return SBFirstChangedCharacter(text, *back) == 0;
}

// Code units of the scripts that a multi-byte set reads UTF-8's bytes as: CJK's radicals,
// symbols, Kana, Hangul's letters, unified and compatibility ideographs, Hangul syllables, the
// half-width and full-width forms.
constexpr SBUnitRange kMultiByteReadings[] = {
    {0x2E80, 0x9FFF}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFF00, 0xFFEF}};
constexpr std::size_t kMultiByteReadingRanges =
    sizeof kMultiByteReadings / sizeof *kMultiByteReadings;

bool IsMultiByteReadingUnit(fmx::unichar16 unit) {
    if (unit < kMultiByteReadings[0].first) {
        return false;
    }
    for (const SBUnitRange& range : kMultiByteReadings) {
        if (range.Holds(unit)) {
            return true;
        }
    }
    return false;
}

bool HoldsMultiByteReading(const char16_t* units, std::size_t count) {
    const auto* const each = reinterpret_cast<const fmx::unichar16*>(units);
    const auto end = static_cast<fmx::uint32>(count);
    for (fmx::uint32 at = SBNextHighUnit(each, 0, end); at < end;
         at = SBNextHighUnit(each, at + 1, end)) {
        if (IsMultiByteReadingUnit(each[at])) {
            return true;
        }
    }
    return false;
}

// The sets that the candidates' readings are tried in: each known set, every set for "default"
// until the host is asked which it writes as.
SBSetMask CandidateSets(const SBRepairCandidates& candidates) {
    SBSetMask sets = 0;
    for (fmx::int16 at = 0; at < candidates.count; ++at) {
        const bool host = candidates.encodings[at] == kSBEncodingDefault;
        const int set = host ? candidates.defaultSet : candidates.sets[at];
        sets |=
            set >= 0 ? SBSetMask{1} << set : (host && !candidates.defaultAsked ? kSBEverySet : 0);
    }
    return sets;
}

// Whether a candidate that only the host knows may be among them: one without a set, or
// "default" before the host is asked.
bool HasHostOnlyCandidate(const SBRepairCandidates& candidates) {
    for (fmx::int16 at = 0; at < candidates.count; ++at) {
        const bool host = candidates.encodings[at] == kSBEncodingDefault;
        if ((host ? candidates.defaultSet : candidates.sets[at]) < 0) {
            return true;
        }
    }
    return false;
}

// The characters that a set reads its high bytes as and writes back as them, in byte order, with
// those bytes.
struct SetCharacters {
    std::u16string units;
    std::string bytes;
};

// Every set's characters, read from the sets' data once.
const SetCharacters& CharactersOfSet(int set) {
    static const std::vector<SetCharacters> sets = [] {
        std::vector<SetCharacters> each(kSBSingleByteSetCount);
        for (int one = 0; one < kSBSingleByteSetCount; ++one) {
            for (int at = 0; at < kSBHighByteCount; ++at) {
                const fmx::uint16 unit = kSBHighBytesRead[one][at];
                const auto byte = static_cast<unsigned char>(kFirstHighByte + at);
                if (unit != 0 && SBWrittenByte(unit, one) == byte) {
                    each[one].units += static_cast<char16_t>(unit);
                    each[one].bytes += static_cast<char>(byte);
                }
            }
        }
        return each;
    }();
    return sets[set];
}

// How many of the set's characters the host's own encoding writes as the set's own byte, each
// where the set has it.
fmx::int16 CharactersWrittenAsSet(int set, std::size_t& agreeing) {
    const std::u16string& units = CharactersOfSet(set).units;
    const std::string& bytes = CharactersOfSet(set).bytes;
    fmx::TextAutoPtr text;
    text->AssignUnicodeWithLength(reinterpret_cast<const fmx::unichar16*>(units.data()),
                                  static_cast<fmx::uint32>(units.size()));
    std::string written;
    if (!HostBytes(*text, static_cast<fmx::uint32>(units.size()), kSBEncodingDefault,
                   Room::OneByteAUnit, written)) {
        return kSBErrNoBuffer;
    }
    agreeing = 0;
    for (std::size_t at = 0; at < written.size() && at < bytes.size(); ++at) {
        agreeing += written[at] == bytes[at] ? 1 : 0;
    }
    return kSBNoError;
}

// A host's own encoding is taken to be a set when it writes all but one in kMostDisagreeing of
// the set's characters as the set's own bytes: a host's converter may map a few characters
// otherwise than the set's table (the Windows builds' host does so for four of x-mac-roman's),
// and a reading predicted from the table is made by the host before it is taken, which checks
// every byte. No set agrees so with another's host.
constexpr std::size_t kMostDisagreeing = 16;

bool AgreesWithSet(std::size_t agreeing, int set) {
    const std::size_t characters = CharactersOfSet(set).units.size();
    return characters != 0 && (characters - agreeing) * kMostDisagreeing < characters;
}

// Asks the host once which set its own encoding writes as: the set, of the candidates' in their
// order and then of the sets' own, whose characters the host writes all as the set's own bytes,
// or else the one of which it writes the most so where that is all but a few (AgreesWithSet);
// -1 where none is (a host's own encoding that writes a character as more than one byte, or
// another set).
fmx::int16 AskDefaultSet(SBRepairCandidates& candidates) {
    candidates.defaultAsked = true;
    candidates.defaultSet = -1;
    SBSetMask asked = 0;
    std::size_t mostAgreeing = 0;
    bool exact = false;
    auto ask = [&](int set) -> fmx::int16 {
        if (set < 0 || (asked & (SBSetMask{1} << set)) != 0) {
            return kSBNoError;
        }
        asked |= SBSetMask{1} << set;
        std::size_t agreeing = 0;
        const fmx::int16 error = CharactersWrittenAsSet(set, agreeing);
        exact = error == kSBNoError && agreeing == CharactersOfSet(set).units.size();
        if (error == kSBNoError && agreeing > mostAgreeing && AgreesWithSet(agreeing, set)) {
            mostAgreeing = agreeing;
            candidates.defaultSet = set;
        }
        return error;
    };
    for (fmx::int16 at = 0; at < candidates.count && !exact; ++at) {
        const fmx::int16 error = ask(candidates.sets[at]);
        if (error != kSBNoError) {
            return error;
        }
    }
    for (int set = 0; set < kSBSingleByteSetCount && !exact; ++set) {
        const fmx::int16 error = ask(set);
        if (error != kSBNoError) {
            return error;
        }
    }
    return kSBNoError;
}

// The units that well-formed UTF-8 reads as. Room for one unit a byte is reserved, so that the
// text is never made again as it grows, and the units are made a piece at a time on the stack
// and appended, so that only the room they fill is touched.
std::u16string DecodeUtf8(const std::string& bytes) {
    std::u16string units;
    units.reserve(bytes.size());
    char16_t piece[kSBPieceUnits];
    std::size_t made = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        if (made + 2 > kSBPieceUnits) {
            units.append(piece, made);
            made = 0;
        }
        const unsigned char lead = Byte(bytes, at);
        if (lead < kFirstHighByte) {
            piece[made++] = static_cast<char16_t>(lead);
            ++at;
            continue;
        }
        const std::size_t length = SequenceLength(lead);
        fmx::uint32 point = lead & (0x7Fu >> length);
        for (std::size_t next = 1; next < length; ++next) {
            point = (point << 6) | (Byte(bytes, at + next) & 0x3Fu);
        }
        if (point >= 0x10000) {
            point -= 0x10000;
            piece[made++] = static_cast<char16_t>(0xD800 + (point >> 10));
            piece[made++] = static_cast<char16_t>(0xDC00 + (point & 0x3FF));
        } else {
            piece[made++] = static_cast<char16_t>(point);
        }
        at += length;
    }
    units.append(piece, made);
    return units;
}

// The units the host reads the bytes as, in the encoding.
std::u16string HostRead(const std::string& bytes, fmx::int16 encoding) {
    fmx::TextAutoPtr outcome;
    outcome->AssignWithLength(bytes.data(), static_cast<fmx::uint32>(bytes.size()), encoding);
    return SBReadUnitString(*outcome);
}

// What becomes of a reading's predicted bytes once the host has made it: kept while the readings
// of a piece are being gathered (they tell one candidate's reading from another's), let go when a
// step makes its reading, so that a long text's bytes are not held twice.
enum class Predicted { Kept, LetGo };

// Reads the bytes that the host wrote for the piece as the reading predicted them, the losses
// read as the reading reads them; `same` says whether the host's reading is the predicted one.
void ReadWritten(const std::u16string& piece, std::string written, Predicted predicted,
                 SBReading& reading, bool& same) {
    same = false;
    if (!WritesAsPredicted(piece, written, reading.written)) {
        return; // the host's set is not the one the data describes: it decides
    }
    written = std::string();
    LossReading read;
    ReadAroundLosses(piece, reading.written, reading.losses, read);
    if (predicted == Predicted::LetGo) {
        reading.written = std::string();
    }
    std::u16string units = HostRead(read.bytes, kSBEncodingUtf8);
    read = LossReading{};
    same = units == reading.units;
    reading.units = std::move(units);
    reading.made = true;
}

// Makes a predicted reading of the piece (held by the host as `text`) through the host: the
// bytes the host writes the piece as in the encoding must be the predicted ones, and the host
// then reads the reading's bytes as UTF-8. `same` says whether all came out as predicted.
fmx::int16 MakeReading(const fmx::Text& text, const std::u16string& piece, fmx::int16 encoding,
                       SBReading& reading, bool& same) {
    std::string written;
    if (!HostBytes(text, static_cast<fmx::uint32>(piece.size()), encoding, Room::OneByteAUnit,
                   written)) {
        return kSBErrNoBuffer;
    }
    ReadWritten(piece, std::move(written), Predicted::Kept, reading, same);
    return kSBNoError;
}

// The readings of one call on one piece, as they are made.
class Reader {
public:
    Reader(const std::u16string& piece, SBRepairCandidates& candidates, SBLossReading losses,
           SBReadingsBy by, std::vector<SBReading>& readings)
        : piece_(piece), candidates_(candidates), losses_(losses), by_(by), readings_(readings) {}

    fmx::int16 ReadAll() {
        readings_.clear();
        if (piece_.empty()) {
            return kSBNoError;
        }
        readable_ = SBSetsThatMayRead(reinterpret_cast<const fmx::unichar16*>(piece_.data()),
                                      Units(), CandidateSets(candidates_), losses_);
        for (fmx::int16 at = 0; at < candidates_.count; ++at) {
            const fmx::int16 error = ReadCandidate(at);
            if (error != kSBNoError) {
                return error;
            }
        }
        return kSBNoError;
    }

private:
    // The set of a candidate: its own, or for "default" the one it was found to write as.
    int SetOf(fmx::int16 at) const {
        return candidates_.encodings[at] == kSBEncodingDefault ? candidates_.defaultSet
                                                               : candidates_.sets[at];
    }

    bool MultiByte() {
        if (multiByte_ < 0) {
            multiByte_ = HoldsMultiByteReading(piece_.data(), piece_.size()) ? 1 : 0;
        }
        return multiByte_ == 1;
    }

    fmx::int16 ReadCandidate(fmx::int16 at) {
        const bool host = candidates_.encodings[at] == kSBEncodingDefault;
        if (host && !candidates_.defaultAsked) {
            if (readable_ == 0 && !MultiByte()) {
                return kSBNoError; // no single-byte set reads the piece, and no other set would
            }
            const fmx::int16 error = AskDefaultSet(candidates_);
            if (error != kSBNoError) {
                return error;
            }
        }
        const int set = SetOf(at);
        if (set >= 0) {
            const SBSetMask bit = SBSetMask{1} << set;
            std::string predicted;
            if ((readable_ & bit) == 0 || (tried_ & bit) != 0 ||
                !PredictedBytes(piece_, set, predicted)) {
                return kSBNoError;
            }
            tried_ |= bit; // a set is read once, through the first candidate that names it
            return ReadPredicted(at, predicted);
        }
        if (!MultiByte()) {
            return kSBNoError;
        }
        return ReadHostSet(at);
    }

    const fmx::Text& HostPiece() {
        if (!made_) {
            text_->AssignUnicodeWithLength(reinterpret_cast<const fmx::unichar16*>(piece_.data()),
                                           Units());
            made_ = true;
        }
        return *text_;
    }

    fmx::uint32 Units() const { return static_cast<fmx::uint32>(piece_.size()); }

    // Whether an earlier candidate wrote the piece as the same bytes: its reading is this one's.
    bool Seen(const std::string& bytes) {
        for (const SBReading& each : readings_) {
            if (each.written == bytes) {
                return true;
            }
        }
        for (const std::string& each : unread_) {
            if (each == bytes) {
                return true;
            }
        }
        return false;
    }

    // A candidate whose bytes the plug-in knows: read around the losses and checked as UTF-8;
    // made by the host when every reading is, otherwise kept as predicted.
    fmx::int16 ReadPredicted(fmx::int16 at, const std::string& predicted) {
        if (!HoldsHighByte(predicted) || Seen(predicted)) {
            return kSBNoError;
        }
        LossReading reading;
        ReadAroundLosses(piece_, predicted, losses_, reading);
        if (!IsUtf8(reading.bytes) ||
            (reading.losses != 0 && !HoldsWholeSequence(reading.bytes, 0, reading.bytes.size()))) {
            unread_.push_back(predicted);
            return kSBNoError;
        }
        SBReading made{DecodeUtf8(reading.bytes), at, reading.cost, losses_, predicted, false};
        reading.bytes.clear();
        reading.bytes.shrink_to_fit();
        if (made.units == piece_) {
            unread_.push_back(predicted);
            return kSBNoError;
        }
        if (by_ == SBReadingsBy::Host) {
            bool same = false;
            const fmx::int16 error =
                MakeReading(HostPiece(), piece_, candidates_.encodings[at], made, same);
            if (error != kSBNoError || (!same && !made.made)) {
                return error;
            }
        }
        readings_.push_back(std::move(made));
        return kSBNoError;
    }

    // A candidate that only the host knows: the host writes the piece, and what comes back is
    // read whole.
    fmx::int16 ReadHostSet(fmx::int16 at) {
        const fmx::int16 encoding = candidates_.encodings[at];
        std::string written;
        if (!HostBytes(HostPiece(), Units(), encoding, Room::Full, written)) {
            return kSBErrNoBuffer;
        }
        if (!HoldsHighByte(written) || Seen(written) || !IsUtf8(written) ||
            !ComesBack(HostPiece(), written, encoding)) {
            unread_.push_back(std::move(written));
            return kSBNoError;
        }
        std::u16string units = HostRead(written, kSBEncodingUtf8);
        if (units != piece_) {
            readings_.push_back({std::move(units), at, 0, losses_, std::move(written), true});
        } else {
            unread_.push_back(std::move(written));
        }
        return kSBNoError;
    }

    const std::u16string& piece_;
    SBRepairCandidates& candidates_;
    SBLossReading losses_;
    SBReadingsBy by_;
    std::vector<SBReading>& readings_;
    SBSetMask readable_ = 0;
    SBSetMask tried_ = 0;
    int multiByte_ = -1;
    fmx::TextAutoPtr text_;
    bool made_ = false;
    // The bytes of candidates tried that gave no reading.
    std::vector<std::string> unread_;
};

} // namespace

fmx::int16 SBReadThroughCandidates(const std::u16string& piece, SBRepairCandidates& candidates,
                                   SBLossReading losses, SBReadingsBy by,
                                   std::vector<SBReading>& readings) {
    return Reader(piece, candidates, losses, by, readings).ReadAll();
}

void SBStartCandidates(SBRepairCandidates& candidates) {
    candidates.count = 0;
    candidates.defaultSet = -1;
    candidates.defaultAsked = false;
}

void SBRunsThatMayBeRead(const fmx::unichar16* units, fmx::uint32 count,
                         const SBRepairCandidates& candidates, const SBRunBreaks& breaks,
                         SBRunsWanted wanted, std::vector<SBReadableRun>& runs) {
    SBReadableRuns(units, count, CandidateSets(candidates), breaks, kMultiByteReadings,
                   HasHostOnlyCandidate(candidates) ? kMultiByteReadingRanges : 0, wanted, runs);
}

bool SBHostAloneMayRead(const fmx::unichar16* units, fmx::uint32 count,
                        const SBRepairCandidates& candidates) {
    return HasHostOnlyCandidate(candidates) &&
           HoldsMultiByteReading(reinterpret_cast<const char16_t*>(units), count);
}

fmx::int16 SBAskDefaultSetOnce(SBRepairCandidates& candidates) {
    for (fmx::int16 at = 0; at < candidates.count; ++at) {
        if (candidates.encodings[at] == kSBEncodingDefault && !candidates.defaultAsked) {
            return AskDefaultSet(candidates);
        }
    }
    return kSBNoError;
}

fmx::int16 SBMakeThroughHost(const std::u16string& piece, const SBRepairCandidates& candidates,
                             SBReading& reading, bool& same) {
    same = true;
    if (reading.made) {
        return kSBNoError;
    }
    // The host's copy of the piece lives only while the host writes it.
    std::string written;
    {
        fmx::TextAutoPtr text;
        text->AssignUnicodeWithLength(reinterpret_cast<const fmx::unichar16*>(piece.data()),
                                      static_cast<fmx::uint32>(piece.size()));
        if (!HostBytes(*text, static_cast<fmx::uint32>(piece.size()),
                       candidates.encodings[reading.candidate], Room::OneByteAUnit, written)) {
            return kSBErrNoBuffer;
        }
    }
    ReadWritten(piece, std::move(written), Predicted::LetGo, reading, same);
    return kSBNoError;
}
