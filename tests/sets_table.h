// Whether the host writes a text in a single-byte encoding as the sets' table does: the table that
// TGlot_Repair predicts its readings from, made from ICU's tables and the same in every build. A
// system's own converter may write a character otherwise (the Windows builds' host, whose code
// pages are Wine's, reads x-mac-roman's BD as U+2126, where the table has U+03A9), and a mis-read
// that holds such a character is one that the repair leaves as it is there: the tests of the
// repair's rules hold it to mis-reads that the host and the table write alike.
#ifndef TGLOT_TESTS_SETS_TABLE_H
#define TGLOT_TESTS_SETS_TABLE_H

#include <string>

namespace tglot_test {

// Whether the host writes every unit of the text in the encoding (the host's number) as the sets'
// table does; true for an encoding that is no single-byte set.
bool HostWritesAsTheSetsTable(const std::u16string& text, int encoding);

} // namespace tglot_test

#endif // TGLOT_TESTS_SETS_TABLE_H
