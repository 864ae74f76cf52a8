// Reading an old-style strings file: the bytes of the whole file in, its entries out, or the
// reason why the file is not a strings file. Pure: no files are opened and nothing is printed.
//
// Text: UTF-16 after a byte-order mark (FF FE little-endian, FE FF big-endian), otherwise UTF-8
// (a mark EF BB BF is dropped). Entries: `"key" = "value";`, or `"key";` whose value is the key.
// Between tokens: white space, /* ... */ and // comments to the end of the line. Strings are
// quoted with " or ', or unquoted runs of letters, digits and _ . - $ : (a key or a value).
// Escapes in quoted strings: \" \' \\ \n \t \r \a \b \f \v, \u or \U with one to four hex
// digits (one UTF-16 code unit), \ and one to three octal digits (the character with that code),
// and \ before any other character stands for that character. A later entry for a key replaces
// an earlier one.
#ifndef TGLOT_HOSTSIM_COREFOUNDATION_STRINGS_FILE_H
#define TGLOT_HOSTSIM_COREFOUNDATION_STRINGS_FILE_H

#include <string>
#include <string_view>
#include <unordered_map>

namespace hostsim::cf {

using StringsTable = std::unordered_map<std::u16string, std::u16string>;

struct StringsFile {
    StringsTable entries; // empty when the file is malformed
    std::string error;    // empty when the file was read; else "line N: what is wrong"
    bool ok() const { return error.empty(); }
};

StringsFile parseStringsFile(std::string_view bytes);

} // namespace hostsim::cf

#endif // TGLOT_HOSTSIM_COREFOUNDATION_STRINGS_FILE_H
