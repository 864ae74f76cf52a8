// Tests of the rule of the five C1 controls that stand for the bytes windows-1252 leaves
// undefined, linked into this program: the stand-in host writes those controls as their own
// bytes in every build, so the plug-in's restoring of a "?" that a host without them writes is
// met here, on units and bytes as such a host would give them.
#include "functions/undefined_controls.h"

#include "functions_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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

TEST(SBRestoreUndefinedControls, GivesAControlWrittenAsAQuestionMarkItsOwnByte) {
    const struct {
        const char* what;
        std::u16string text;
        std::u16string back; // what the host read back from `written`
        std::string written;
        bool restored;
        std::string bytes; // the bytes afterwards
    } rows[] = {
        {"a text that came back", u"a\u00E9", u"a\u00E9", "a\xE9", true, "a\xE9"},
        {"each control written as ?", u"\u0081\u008D\u008F\u0090\u009D", u"?????", "?????", true,
         "\x81\x8D\x8F\x90\x9D"},
        {"a ? of the text stays", u"?\u0081?", u"???", "???", true, "?\x81?"},
        {"a control that the host wrote itself", u"\u00C3\u0081", u"\u00C3\u0081", "\xC3\x81", true,
         "\xC3\x81"},
        {"another control written as ?", u"\u0080", u"?", "?", false, "?"},
        {"a control read back as something else", u"\u0081", u"\uFFFD", "?", false, "?"},
        {"a control whose byte is not ?", u"\u0081", u"?", "\x1A", false, "\x1A"},
        {"a character that did not come back, after a control", u"\u0081\u65E5", u"??", "??", false,
         "\x81?"},
        {"nothing", u"", u"", "", true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(row.text.size(), row.back.size());
        ASSERT_EQ(row.text.size(), row.written.size());
        std::string bytes = row.written;
        EXPECT_EQ(
            SBRestoreUndefinedControls(reinterpret_cast<const fmx::unichar16*>(row.text.data()),
                                       reinterpret_cast<const fmx::unichar16*>(row.back.data()),
                                       static_cast<fmx::uint32>(row.text.size()), bytes.data()),
            row.restored);
        EXPECT_EQ(bytes, row.bytes);
    }
}

} // namespace
