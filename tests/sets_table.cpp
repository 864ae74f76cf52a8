// The host's writing of a text held to the sets' table, unit by unit (sets_table.h).
#include "sets_table.h"

#include "functions_support.h"

#include "functions/single_byte_sets.h"

#include <set>

namespace tglot_test {

namespace {

constexpr char16_t kFirstHighUnit = 0x80;
constexpr char kQuestionMark = '?';

// Whether the host writes the unit as the table does: the table's byte, or, where the table has
// none, no byte that reads back as the unit. A unit of U+0080-U+00FF stands in the table for its
// own byte where the set leaves that byte undefined, which the host writes as "?".
bool AgreesOnUnit(char16_t unit, int encoding, int set) {
    const std::string written = HostBytes(std::u16string(1, unit), encoding);
    const unsigned char byte = SBWrittenByte(unit, set);
    if (byte == 0) {
        return HostText(written, encoding) != std::u16string(1, unit);
    }
    const bool ownByte = byte == unit && written == std::string(1, kQuestionMark);
    return ownByte || written == std::string(1, static_cast<char>(byte));
}

} // namespace

bool HostWritesAsTheSetsTable(const std::u16string& text, int encoding) {
    const int set = SBSingleByteSetOf(static_cast<fmx::int16>(encoding));
    if (set < 0) {
        return true;
    }
    std::set<char16_t> seen;
    for (const char16_t unit : text) {
        if (unit >= kFirstHighUnit && seen.insert(unit).second &&
            !AgreesOnUnit(unit, encoding, set)) {
            return false;
        }
    }
    return true;
}

} // namespace tglot_test
