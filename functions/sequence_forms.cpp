// The forms of the checked encodings' byte sequences, from their published definitions: UTF-8's
// well-formed sequences; Shift_JIS, EUC-JP, EUC-KR, Johab, Big5 and EUC-CN (GB 2312) by their
// lead and trail byte ranges, with the single bytes that Apple's Mac OS sets add (a backslash,
// a no-break space, a copyright sign, a trade mark, an ellipsis and the like). Where a set's
// assigned characters fill only part of a range (GB 2312's leads end at F7, Big5's at F9, EUC-KR's
// trails in Apple's pairs begin at A1 in most rows), the form takes the range whole: it must
// never refuse what a host reads. The evidence of the forms is worked out from the same ranges.
// Contract for odd input: no bytes are well formed in every encoding; a sequence cut by the end of
// the bytes is not, and is no evidence; every byte is read once, nothing beyond count.
#include "sequence_forms.h"

#include "encodings.h"
#include "validity.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int kByteValues = 256;
constexpr unsigned char kFirstHighByte = 0x80;
constexpr fmx::int16 kFirstMultiByteEncoding = 6; // x-mac-japanese; 6 to 14 in the host's order
constexpr int kMultiByteEncodings = 9;

struct ByteRange {
    unsigned char first;
    unsigned char last;
};

// What a byte may be at the start of a sequence.
enum ByteRole : unsigned char { kNeverFirst = 0, kAlone, kLeadOfTwo, kLeadOfThree };

// One encoding's forms over every byte value: its role at a sequence's start, and whether it may
// follow a lead.
struct Forms {
    ByteRole roles[kByteValues];
    bool trails[kByteValues];
};

constexpr void SetRole(Forms& forms, std::initializer_list<ByteRange> ranges, ByteRole role) {
    for (const ByteRange& range : ranges) {
        for (int byte = range.first; byte <= range.last; ++byte) {
            forms.roles[byte] = role;
        }
    }
}

// ASCII stands alone in every one of these encodings.
constexpr Forms MakeForms(std::initializer_list<ByteRange> alone,
                          std::initializer_list<ByteRange> leads,
                          std::initializer_list<ByteRange> trails,
                          std::initializer_list<ByteRange> leadsOfThree = {}) {
    Forms forms{};
    SetRole(forms, {{0x00, 0x7F}}, kAlone);
    SetRole(forms, alone, kAlone);
    SetRole(forms, leads, kLeadOfTwo);
    SetRole(forms, leadsOfThree, kLeadOfThree);
    for (const ByteRange& range : trails) {
        for (int byte = range.first; byte <= range.last; ++byte) {
            forms.trails[byte] = true;
        }
    }
    return forms;
}

// By encoding number from x-mac-japanese (6) to gb2312 (14).
constexpr Forms kMultiByteForms[kMultiByteEncodings] = {
    // x-mac-japanese: Shift_JIS, with Apple's 80, A0 and FD-FF alone beside the half-width
    // katakana A1-DF.
    MakeForms({{0x80, 0x80}, {0xA0, 0xDF}, {0xFD, 0xFF}}, {{0x81, 0x9F}, {0xE0, 0xFC}},
              {{0x40, 0x7E}, {0x80, 0xFC}}),
    // euc-jp: JIS X 0208 as two bytes of A1-FE, half-width katakana after 8E, JIS X 0212 as two
    // such bytes after 8F.
    MakeForms({}, {{0x8E, 0x8E}, {0xA1, 0xFE}}, {{0xA1, 0xFE}}, {{0x8F, 0x8F}}),
    // x-mac-korean: EUC-KR, with Apple's 80-84 and FF alone and its pairs' trails from 41.
    MakeForms({{0x80, 0x84}, {0xFF, 0xFF}}, {{0xA1, 0xFE}}, {{0x41, 0x7E}, {0x81, 0xFE}}),
    // euc-kr: KS X 1001 as two bytes of A1-FE.
    MakeForms({}, {{0xA1, 0xFE}}, {{0xA1, 0xFE}}),
    // johab: Hangul leads 84-D3 (trails 41-7E, 81-FE), symbol and Hanja leads D8-DE and E0-F9
    // (trails 31-7E, 91-FE).
    MakeForms({}, {{0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}, {{0x31, 0x7E}, {0x81, 0xFE}}),
    // x-mac-chinesetrad: Big5, with Apple's 80-82, A0 and FD-FF alone.
    MakeForms({{0x80, 0x82}, {0xA0, 0xA0}, {0xFD, 0xFF}}, {{0xA1, 0xFC}},
              {{0x40, 0x7E}, {0xA1, 0xFE}}),
    // big5: leads 81-FE as its extensions use them, 80 and FF alone.
    MakeForms({{0x80, 0x80}, {0xFF, 0xFF}}, {{0x81, 0xFE}}, {{0x40, 0x7E}, {0xA1, 0xFE}}),
    // x-mac-chinesesimp: EUC-CN, with Apple's 80-82, A0 and FD-FF alone.
    MakeForms({{0x80, 0x82}, {0xA0, 0xA0}, {0xFD, 0xFF}}, {{0xA1, 0xFC}}, {{0xA1, 0xFE}}),
    // gb2312: EUC-CN, GB 2312 as two bytes of A1-FE.
    MakeForms({}, {{0xA1, 0xFE}}, {{0xA1, 0xFE}}),
};

bool IsFollowedBy(const unsigned char* bytes, fmx::uint32 count, fmx::uint32 at, fmx::uint32 trails,
                  const bool* isTrail) {
    if (count - at <= trails) {
        return false;
    }
    for (fmx::uint32 next = at + 1; next <= at + trails; ++next) {
        if (!isTrail[bytes[next]]) {
            return false;
        }
    }
    return true;
}

bool IsMadeOfForms(const unsigned char* bytes, fmx::uint32 count, const Forms& forms) {
    for (fmx::uint32 at = 0; at < count;) {
        fmx::uint32 trails = 0;
        switch (forms.roles[bytes[at]]) {
        case kAlone:
            break;
        case kLeadOfTwo:
            trails = 1;
            break;
        case kLeadOfThree:
            trails = 2;
            break;
        default:
            return false;
        }
        if (trails > 0 && !IsFollowedBy(bytes, count, at, trails, forms.trails)) {
            return false;
        }
        at += 1 + trails;
    }
    return true;
}

// A UTF-8 lead byte's sequence: how many bytes follow it, and the range of the first of them
// (overlong forms, surrogates and what lies beyond U+10FFFF are cut off there); the others are
// 80-BF. No bytes follow a byte that leads no sequence.
struct Utf8Lead {
    fmx::uint32 trails;
    unsigned char firstLow;
    unsigned char firstHigh;
};

constexpr unsigned char kTrailLow = 0x80;
constexpr unsigned char kTrailHigh = 0xBF;

constexpr Utf8Lead Utf8LeadOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {1, kTrailLow, kTrailHigh};
    }
    if (lead == 0xE0) {
        return {2, 0xA0, kTrailHigh};
    }
    if (lead == 0xED) {
        return {2, kTrailLow, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {2, kTrailLow, kTrailHigh};
    }
    if (lead == 0xF0) {
        return {3, 0x90, kTrailHigh};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {3, kTrailLow, kTrailHigh};
    }
    if (lead == 0xF4) {
        return {3, kTrailLow, 0x8F};
    }
    return {0, 0, 0};
}

bool IsInRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

bool IsWellFormedUtf8(const unsigned char* bytes, fmx::uint32 count) {
    for (fmx::uint32 at = 0; at < count;) {
        if (bytes[at] < kFirstHighByte) {
            ++at;
            continue;
        }
        const Utf8Lead lead = Utf8LeadOf(bytes[at]);
        if (lead.trails == 0 || count - at <= lead.trails ||
            !IsInRange(bytes[at + 1], lead.firstLow, lead.firstHigh)) {
            return false;
        }
        for (fmx::uint32 next = at + 2; next <= at + lead.trails; ++next) {
            if (!IsInRange(bytes[next], kTrailLow, kTrailHigh)) {
                return false;
            }
        }
        at += 1 + lead.trails;
    }
    return true;
}

// The evidence of the forms: how unlikely the bytes' sequences of two bytes or more would be if
// every byte of 80 and above were drawn at random from 80-FF, the bytes below 80 staying as they
// are. The chance of one sequence is that of its lead's value falling among those that lead
// sequences of its shape, times, for each byte after it that is 80 or above, that of falling among
// those that may stand there (a byte below 80 stands where it stands for certain). A byte that
// stands alone is no evidence: a single-byte set reads any byte alone.

constexpr int kHighByteValues = kByteValues - kFirstHighByte;
// SBCost counts sixteenths of a bit (text_model.h).
constexpr double kCostUnitsPerBit = 16;
// A lead has at most three trails, each of 80 or above or not.
constexpr fmx::uint32 kMostTrails = 3;
constexpr int kTrailPatterns = 1 << kMostTrails;

// The high byte values that lead sequences of one shape: how many of 80-FF they are, how many
// bytes follow them, and how many of 80-FF may stand first after them and how many later.
struct LeadShape {
    int values;
    fmx::uint32 trails;
    int firstValues;
    int laterValues;
};

// An encoding's shapes (at most the seven of UTF-8's leads), and the shape that each byte leads,
// -1 for a byte that leads none.
constexpr int kMostShapes = 7;
struct Shapes {
    LeadShape shapes[kMostShapes];
    int count;
    int shapeOf[kByteValues];
};

constexpr int HighValues(const bool (&holds)[kByteValues]) {
    int values = 0;
    for (int byte = kFirstHighByte; byte < kByteValues; ++byte) {
        values += holds[byte] ? 1 : 0;
    }
    return values;
}

constexpr Shapes ShapesOfForms(const Forms& forms) {
    const int trails = HighValues(forms.trails);
    Shapes shapes{{{0, 1, trails, trails}, {0, 2, trails, trails}}, 2, {}};
    for (int byte = 0; byte < kByteValues; ++byte) {
        const ByteRole role = forms.roles[byte];
        const bool leads = byte >= kFirstHighByte && (role == kLeadOfTwo || role == kLeadOfThree);
        shapes.shapeOf[byte] = leads ? (role == kLeadOfTwo ? 0 : 1) : -1;
        shapes.shapes[0].values += leads && role == kLeadOfTwo ? 1 : 0;
        shapes.shapes[1].values += leads && role == kLeadOfThree ? 1 : 0;
    }
    return shapes;
}

// UTF-8's leads by the shape of what follows them: C2-DF, E0, E1-EC and EE-EF, ED, F0, F1-F3, F4.
constexpr Shapes ShapesOfUtf8() {
    Shapes shapes{};
    unsigned char firstLows[kMostShapes] = {};
    for (int byte = 0; byte < kByteValues; ++byte) {
        const Utf8Lead form = Utf8LeadOf(static_cast<unsigned char>(byte));
        shapes.shapeOf[byte] = -1;
        if (form.trails == 0) {
            continue;
        }
        const int first = form.firstHigh - form.firstLow + 1;
        int same = 0;
        while (same < shapes.count &&
               !(shapes.shapes[same].trails == form.trails &&
                 shapes.shapes[same].firstValues == first && firstLows[same] == form.firstLow)) {
            ++same;
        }
        if (same == shapes.count) {
            firstLows[shapes.count] = form.firstLow;
            shapes.shapes[shapes.count++] = {0, form.trails, first, kTrailHigh - kTrailLow + 1};
        }
        ++shapes.shapes[same].values;
        shapes.shapeOf[byte] = same;
    }
    return shapes;
}

constexpr Shapes kUtf8Shapes = ShapesOfUtf8();

constexpr Shapes kMultiByteShapes[kMultiByteEncodings] = {
    ShapesOfForms(kMultiByteForms[0]), ShapesOfForms(kMultiByteForms[1]),
    ShapesOfForms(kMultiByteForms[2]), ShapesOfForms(kMultiByteForms[3]),
    ShapesOfForms(kMultiByteForms[4]), ShapesOfForms(kMultiByteForms[5]),
    ShapesOfForms(kMultiByteForms[6]), ShapesOfForms(kMultiByteForms[7]),
    ShapesOfForms(kMultiByteForms[8]),
};

// log2 of a positive number, by the series of atanh on its mantissa: the C library's log2 and log
// are versioned anew in glibc 2.29, which the Linux plug-in must not need.
double Log2(double value) {
    constexpr double kLn2 = 0.69314718055994530942;
    constexpr int kTerms = 40;
    int exponent = 0;
    while (value >= 2) {
        value /= 2;
        ++exponent;
    }
    while (value < 1) {
        value *= 2;
        --exponent;
    }
    // ln(m) = 2 atanh((m - 1) / (m + 1)), with (m - 1) / (m + 1) below a third for m in [1, 2).
    const double y = (value - 1) / (value + 1);
    double power = y;
    double sum = 0;
    for (int term = 0; term < kTerms; ++term) {
        sum += power / (2 * term + 1);
        power *= y * y;
    }
    return exponent + 2 * sum / kLn2;
}

// The bits of one sequence's chance: its shape, and which of its trails are 80 or above (bit t - 1
// for trail t).
double BitsOfSequence(const LeadShape& shape, int highTrails) {
    double chance = static_cast<double>(shape.values) / kHighByteValues;
    for (fmx::uint32 trail = 1; trail <= shape.trails; ++trail) {
        if ((highTrails >> (trail - 1)) & 1) {
            const int values = trail == 1 ? shape.firstValues : shape.laterValues;
            chance *= static_cast<double>(values) / kHighByteValues;
        }
    }
    return -Log2(chance);
}

SBCost EvidenceOfShapes(const unsigned char* bytes, fmx::uint32 count, const Shapes& shapes) {
    // How many sequences of each shape and pattern of high trails the bytes hold.
    fmx::uint32 sequences[kMostShapes][kTrailPatterns] = {};
    for (fmx::uint32 at = 0; at < count;) {
        const int shape = shapes.shapeOf[bytes[at]];
        if (shape < 0) {
            ++at;
            continue;
        }
        const fmx::uint32 trails = shapes.shapes[shape].trails;
        if (count - at <= trails) {
            break;
        }
        int highTrails = 0;
        for (fmx::uint32 trail = 1; trail <= trails; ++trail) {
            highTrails |= bytes[at + trail] >= kFirstHighByte ? 1 << (trail - 1) : 0;
        }
        ++sequences[shape][highTrails];
        at += 1 + trails;
    }
    double bits = 0;
    for (int shape = 0; shape < shapes.count; ++shape) {
        for (int highTrails = 0; highTrails < kTrailPatterns; ++highTrails) {
            if (sequences[shape][highTrails] > 0) {
                bits +=
                    sequences[shape][highTrails] * BitsOfSequence(shapes.shapes[shape], highTrails);
            }
        }
    }
    return static_cast<SBCost>(std::llround(bits * kCostUnitsPerBit));
}

} // namespace

bool SBMayBeWellFormed(const unsigned char* bytes, fmx::uint32 count, fmx::int16 encoding) {
    if (!SBIsTestedEncoding(encoding)) {
        return true;
    }
    if (encoding == kSBEncodingUtf8) {
        return IsWellFormedUtf8(bytes, count);
    }
    return IsMadeOfForms(bytes, count, kMultiByteForms[encoding - kFirstMultiByteEncoding]);
}

SBCost SBFormsEvidence(const unsigned char* bytes, fmx::uint32 count, fmx::int16 encoding) {
    if (!SBIsTestedEncoding(encoding)) {
        return 0;
    }
    if (encoding == kSBEncodingUtf8) {
        return EvidenceOfShapes(bytes, count, kUtf8Shapes);
    }
    return EvidenceOfShapes(bytes, count, kMultiByteShapes[encoding - kFirstMultiByteEncoding]);
}
