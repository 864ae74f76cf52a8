// Tests of the rule of the five C1 controls that stand for the bytes windows-1252 leaves
// undefined, linked into this program with the stand-in host. The stand-in writes those
// controls as their own bytes in every build, so the read-backs and bytes of a host that writes
// them as "?" are made here, as such a host would give them, in host texts; long ones place the
// controls at the edges of the pieces in which the texts are read.
#include "functions/undefined_controls.h"

#include "functions_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tglot_test::SetUnits;

TEST(SBIsUndefinedControl, HoldsExactlyTheFiveControls) {
    for (fmx::unichar16 unit = 0; unit < 0x0100; ++unit) {
        SCOPED_TRACE(unit);
        const bool five =
            unit == 0x81 || unit == 0x8D || unit == 0x8F || unit == 0x90 || unit == 0x9D;
        EXPECT_EQ(SBIsUndefinedControl(unit), five);
    }
    EXPECT_FALSE(SBIsUndefinedControl(0x0181));
    EXPECT_FALSE(SBIsUndefinedControl(0xFF81));
}

// The text with `control` put at each of the positions, the rest filled with "a".
std::u16string WithAt(std::size_t size, char16_t control, std::initializer_list<std::size_t> at) {
    std::u16string text(size, u'a');
    for (const std::size_t position : at) {
        text[position] = control;
    }
    return text;
}

std::string Bytes(const std::u16string& units) {
    return std::string(units.begin(), units.end());
}

struct RestoreRow {
    const char* what;
    std::u16string text;
    std::u16string back; // what the host read back from `written`
    std::string written;
    bool restored;
    std::string bytes; // the bytes afterwards
};

TEST(SBRestoreUndefinedControls, GivesAControlWrittenAsAQuestionMarkItsOwnByte) {
    const std::size_t kLong = 3000; // the texts are read 1024 units at a time
    const std::u16string longText = WithAt(kLong, u'\u0090', {0, 1023, 1024, 2047, 2048, 2999});
    const std::u16string longBack = WithAt(kLong, u'?', {0, 1023, 1024, 2047, 2048, 2999});
    const RestoreRow rows[] = {
        {"a text that came back", u"a\u00E9", u"a\u00E9", "a\xE9", true, "a\xE9"},
        {"each control written as ?", u"\u0081\u008D\u008F\u0090\u009D", u"?????", "?????", true,
         "\x81\x8D\x8F\x90\x9D"},
        {"a ? of the text stays", u"?\u0081?", u"???", "???", true, "?\x81?"},
        {"a control that the host wrote itself", u"\u00C3\u0081", u"\u00C3\u0081", "\xC3\x81", true,
         "\xC3\x81"},
        {"controls at the edges of the pieces", longText, longBack, Bytes(longBack), true,
         Bytes(longText)},
        {"another control written as ?", u"\u0080", u"?", "?", false, "?"},
        {"a control read back as something else", u"\u0081", u"\uFFFD", "?", false, "?"},
        {"a control whose byte is not ?", u"\u0081", u"?", "\x1A", false, "\x1A"},
        {"a character that did not come back, after a control", u"\u0081\u65E5", u"??", "??", false,
         "\x81?"},
        {"a character that did not come back, in the last piece", longText + u"\u65E5",
         longBack + u"?", Bytes(longBack) + "?", false, Bytes(longText) + "?"},
        {"a read-back of another length", u"\u0081a", u"?", "?a", false, "?a"},
        {"bytes of another length, as for a pair written as one ?", u"\U0001F600", u"??", "?",
         false, "?"},
        {"nothing", u"", u"", "", true, ""},
    };
    for (const RestoreRow& row : rows) {
        SCOPED_TRACE(row.what);
        fmx::TextAutoPtr text;
        fmx::TextAutoPtr back;
        SetUnits(*text, row.text);
        SetUnits(*back, row.back);
        std::string bytes = row.written + '\0';
        EXPECT_EQ(SBRestoreUndefinedControls(*text, *back, bytes.data(),
                                             static_cast<fmx::uint32>(row.written.size())),
                  row.restored);
        EXPECT_EQ(bytes, row.bytes + '\0');
    }
}

} // namespace
