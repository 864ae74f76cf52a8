// The five C1 controls that stand for the bytes windows-1252 leaves undefined. Contract for odd
// input: a count of 0 compares nothing and is true; a unit that differs from its read-back, and
// is not one of the five controls written as "?", is false whatever follows it, including a
// control that came back as a control, a "?" that came back as something else and a control
// whose byte is not "?". Nothing is read beyond count units and count bytes.
#include "undefined_controls.h"

namespace {

constexpr fmx::unichar16 kQuestionUnit = u'?';
constexpr char kQuestionByte = '?';

} // namespace

bool SBIsUndefinedControl(fmx::unichar16 unit) {
    return unit == 0x0081 || unit == 0x008D || unit == 0x008F || unit == 0x0090 || unit == 0x009D;
}

bool SBRestoreUndefinedControls(const fmx::unichar16* text, const fmx::unichar16* back,
                                fmx::uint32 count, char* bytes) {
    for (fmx::uint32 at = 0; at < count; ++at) {
        if (text[at] == back[at]) {
            continue;
        }
        if (!SBIsUndefinedControl(text[at]) || back[at] != kQuestionUnit ||
            bytes[at] != kQuestionByte) {
            return false;
        }
        bytes[at] = static_cast<char>(static_cast<unsigned char>(text[at]));
    }
    return true;
}
