// The look-ups over the single-byte sets' generated data. Contract for odd input: a number that
// is no single-byte set gives -1; a unit that no set writes, a surrogate half among them, gives
// the row of a character that no set writes.
#include "single_byte_sets.h"

#include <algorithm>

int SBSingleByteSetOf(fmx::int16 encoding) {
    const fmx::int16* const end = kSBSingleByteSetEncodings + kSBSingleByteSetCount;
    const fmx::int16* const found = std::find(kSBSingleByteSetEncodings, end, encoding);
    return found == end ? -1 : static_cast<int>(found - kSBSingleByteSetEncodings);
}

const SBWriteRow& SBSortedWriteRowOfUnit(fmx::unichar16 unit) {
    const SBWriteRowOf* const end = kSBSortedWriteRows + kSBSortedWriteRowCount;
    const SBWriteRowOf* const found = std::lower_bound(
        kSBSortedWriteRows, end, unit,
        [](const SBWriteRowOf& each, fmx::unichar16 key) { return each.unit < key; });
    if (found == end || found->unit != unit) {
        return kSBWriteRows[0];
    }
    return kSBWriteRows[found->row];
}
