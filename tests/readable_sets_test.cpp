// Tests of the pass that finds which single-byte sets may read a text as UTF-8, linked into this
// program with the stand-in host: named texts in both ways of taking losses, the count, and the
// runs of one pass.
#include "functions/readable_sets.h"

#include "functions/encodings.h"
#include "functions/single_byte_sets.h"
#include "functions_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const fmx::unichar16* Data(const std::u16string& text) {
    return reinterpret_cast<const fmx::unichar16*>(text.data());
}

SBSetMask MayRead(const std::u16string& text, SBSetMask sets, SBLossReading losses) {
    return SBSetsThatMayRead(Data(text), static_cast<fmx::uint32>(text.size()), sets, losses);
}

int SetNamed(const char* name) {
    for (fmx::int16 encoding = 0; encoding < gEncTableSize; ++encoding) {
        if (std::string(gEncTable[encoding]) == name) {
            return SBSingleByteSetOf(encoding);
        }
    }
    ADD_FAILURE() << name << " is not an encoding";
    return -1;
}

SBSetMask Bit(const char* name) {
    return SBSetMask{1} << SetNamed(name);
}

std::string Names(SBSetMask sets) {
    std::string names;
    for (int set = 0; set < kSBSingleByteSetCount; ++set) {
        if ((sets >> set) & 1u) {
            names +=
                std::string(names.empty() ? "" : " ") + gEncTable[kSBSingleByteSetEncodings[set]];
        }
    }
    return "{" + names + "}";
}

TEST(SBSetsThatMayRead, LeavesInTheSetsWhoseBytesMayBeUtf8) {
    const SBSetMask windows1252 = Bit("windows-1252");
    const SBSetMask macRoman = Bit("x-mac-roman");
    const SBSetMask windows1257 = Bit("windows-1257");
    const SBSetMask windows1251 = Bit("windows-1251");
    const struct {
        const char* what;
        std::u16string text;
        SBSetMask sets;
        SBLossReading losses;
        SBSetMask readable;
    } rows[] = {
        {"the empty text", u"", kSBEverySet, SBLossReading::AroundLosses, 0},
        {"ASCII alone holds no byte of 0x80 or above", u"plain text", windows1252,
         SBLossReading::Strict, 0},
        {"a mis-read é, also x-mac-roman's CC A9", u"caf\u00C3\u00A9",
         windows1252 | macRoman | windows1251, SBLossReading::Strict, windows1252 | macRoman},
        {"a mis-read Ж", u"\u00D0\u2013", windows1252 | windows1251, SBLossReading::Strict,
         windows1252},
        {"a lead whose trail byte became \"?\"", u"caf\u00C3?", windows1252, SBLossReading::Strict,
         0},
        {"the same, around losses", u"caf\u00C3?", windows1252, SBLossReading::AroundLosses,
         windows1252},
        {"continuation bytes whose lead was lost", u"\uFFFD\u00A9 ok", windows1252,
         SBLossReading::AroundLosses, windows1252},
        {"four of them are more than a lost lead leaves", u"?\u00A9\u00A9\u00A9\u00A9", windows1252,
         SBLossReading::AroundLosses, 0},
        {"the end cuts the last sequence", u"r\u00C3\u00A9sum\u00C3", windows1252,
         SBLossReading::AroundLosses, windows1252},
        {"which strictly is no UTF-8", u"r\u00C3\u00A9sum\u00C3", windows1252,
         SBLossReading::Strict, 0},
        {"U+FFFD that stands for itself", u"\u00C3\u00A9\uFFFD", windows1252, SBLossReading::Strict,
         windows1252},
        {"U+FFFD alone holds no byte of the set's", u"\uFFFD", windows1252, SBLossReading::Strict,
         0},
        {"a unit the set cannot write", u"\u00C3\u00A9\u0416", windows1252, SBLossReading::Strict,
         0},
        {"a character that stands for its own undefined byte", u"\u0106\u00A1", windows1257,
         SBLossReading::Strict, windows1257},
        {"after E0 the second byte is A0 or above", u"\u00E0\u20AC\u00A9", windows1252,
         SBLossReading::Strict, 0},
        {"after ED no surrogate", u"\u00ED\u00A0\u20AC", windows1252, SBLossReading::Strict, 0},
        {"a four-byte sequence", u"\u00F0\u0178\u02DC\u20AC", windows1252, SBLossReading::Strict,
         windows1252},
        {"beyond U+10FFFF", u"\u00F4\u0090\u20AC\u20AC", windows1252, SBLossReading::Strict, 0},
        {"a lone surrogate is written by no set", u"\u00C3\u00A9\xD83D", windows1252,
         SBLossReading::Strict, 0},
        {"only the sets asked", u"caf\u00C3\u00A9", macRoman, SBLossReading::Strict, macRoman},
        {"none of them", u"caf\u00C3\u00A9", windows1251 | windows1257, SBLossReading::Strict, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Names(MayRead(row.text, row.sets, row.losses)), Names(row.readable));
    }
}

// A count shorter than the buffer: the units beyond it, which would change the answer either
// way, are not read.
TEST(SBSetsThatMayRead, ReadsNothingBeyondTheCount) {
    const SBSetMask windows1252 = Bit("windows-1252");
    const std::u16string cutShort = u"caf\u00C3\u00A9\u00C3";
    const std::u16string readable = u"caf\u00C3\u00A9\u00A9";
    EXPECT_EQ(MayRead(cutShort, windows1252, SBLossReading::Strict), 0u);
    EXPECT_EQ(SBSetsThatMayRead(Data(cutShort), 5, windows1252, SBLossReading::Strict),
              windows1252);
    EXPECT_EQ(MayRead(readable, windows1252, SBLossReading::Strict), 0u);
    EXPECT_EQ(SBSetsThatMayRead(Data(readable), 5, windows1252, SBLossReading::Strict),
              windows1252);
}

// The separators of the runs that TGlot_Repair judges alone (blanks, tabs and ASCII punctuation
// but "?"); the units that readings other than the sets' need.
bool SeparatesAsRepair(fmx::unichar16 unit) {
    const bool punctuation = unit > u' ' && unit < 0x7F && !(unit >= u'0' && unit <= u'9') &&
                             !(unit >= u'A' && unit <= u'Z') && !(unit >= u'a' && unit <= u'z');
    return unit == u' ' || unit == u'\t' || (punctuation && unit != u'?');
}

bool IsHan(fmx::unichar16 unit) {
    return unit >= 0x4E00 && unit <= 0x9FFF;
}

std::string Describe(const std::vector<SBReadableRun>& runs) {
    std::string described;
    for (const SBReadableRun& run : runs) {
        described += "[" + std::to_string(run.start) + "+" + std::to_string(run.length) + " " +
                     Names(run.sets) + (run.holdsOtherUnits ? " other" : "") + "]";
    }
    return described;
}

TEST(SBReadableRuns, ListTheRunsThatSomeSetMayRead) {
    const std::u16string text = u"ok caf\u00C3\u00A9, \u00C3\u00A9t\u00C3? caf\u00E9s \u4E2D";
    std::vector<SBReadableRun> runs;
    SBReadableRuns(Data(text), static_cast<fmx::uint32>(text.size()), Bit("windows-1252"),
                   SeparatesAsRepair, IsHan, runs);
    EXPECT_EQ(Describe(runs), "[3+5 {windows-1252}][10+5 {windows-1252}][22+1 {} other]");
    SBReadableRuns(Data(text), static_cast<fmx::uint32>(text.size()), Bit("windows-1251"),
                   SeparatesAsRepair, nullptr, runs);
    EXPECT_EQ(Describe(runs), "");
}

TEST(SBReadableRuns, ClearsTheRunsOfAnEarlierText) {
    std::vector<SBReadableRun> runs{{0, 1, kSBEverySet, true}};
    const std::u16string text = u"plain text";
    SBReadableRuns(Data(text), static_cast<fmx::uint32>(text.size()), kSBEverySet,
                   SeparatesAsRepair, IsHan, runs);
    EXPECT_TRUE(runs.empty());
}

} // namespace
