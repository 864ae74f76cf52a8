// Writes the plug-in's constant data on the host's 26 single-byte character sets
// (functions/single_byte_sets_data.cpp) from the stand-in host's own converters, which are ICU's
// and Encode's mapping data (hostsim/fmwrapper/codecs.h), so that the plug-in's cheap filters
// predict exactly what the host's conversions do. Run by scripts/generate/check.sh, which compares
// its output with the committed file; never part of a build of the plug-in.
//
// Usage: dump_single_byte_sets > functions/single_byte_sets_data.cpp
//
// What comes out, for every set in the host's numbering:
// - the character that each byte 0x80-0xFF reads as by itself, strictly, or 0 where the set
//   leaves the byte undefined;
// - for every code point that some set writes as a byte other than its own value (every
//   character beyond ASCII that a set writes, and the few ASCII characters that a set writes as
//   a copy at 0xA0-0xFF), a row of the byte that each set writes it as, 0 where the set cannot
//   write it exactly (the host writes "?" for it, or a byte that reads back as another
//   character); the rows of the code points below U+0800 indexed directly, the rest sorted. A
//   character of U+0080-U+00FF stands for the byte of its own value in a set that leaves that
//   byte undefined (the host writes "?" for it, and the plug-in puts the byte in its place);
// - for each row, the sets whose byte is of each class that the UTF-8 automaton tells apart.
#include "hostsim/fmwrapper/codecs.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char32_t kDirectRows = 0x0800;
constexpr char16_t kFirstSurrogate = 0xD800;
constexpr char16_t kLastSurrogate = 0xDFFF;

std::vector<int> SingleByteSets() {
    std::vector<int> sets;
    for (int encoding = 1; encoding < hostsim::codecs::kEncodingCount; ++encoding) {
        bool single = true;
        for (int byte = 0x80; byte <= 0xFF && single; ++byte) {
            const std::string bytes{static_cast<char>(byte)};
            const std::u16string read = hostsim::codecs::decode(encoding, bytes);
            single = read.size() == 1 && read[0] != 0xFFFD;
        }
        // A set with undefined single bytes is single-byte still when no pair of bytes reads as
        // one character: the multi-byte sets all read some lead byte with its trail.
        if (!single) {
            single = true;
            for (int lead = 0x80; lead <= 0xFF && single; ++lead) {
                for (int trail = 0x40; trail <= 0xFF && single; ++trail) {
                    const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
                    const auto read = hostsim::codecs::decodeStrict(encoding, bytes);
                    single = !(read && read->size() == 1);
                }
            }
        }
        if (single) {
            sets.push_back(encoding);
        }
    }
    return sets;
}

// The character that the byte reads as by itself in the set, or 0.
char16_t ReadByte(int encoding, int byte) {
    const std::string bytes{static_cast<char>(byte)};
    const auto read = hostsim::codecs::decodeStrict(encoding, bytes);
    if (!read || read->size() != 1) {
        return 0;
    }
    return (*read)[0];
}

// The byte that the set writes the unit as when it reads back as the unit, or 0.
unsigned WriteUnitExactly(int encoding, char16_t unit) {
    const std::u16string text(1, unit);
    const std::string bytes = hostsim::codecs::encode(encoding, text, 8);
    if (bytes.size() != 1 || (bytes[0] == '?' && unit != u'?')) {
        return 0;
    }
    const auto back = hostsim::codecs::decodeStrict(encoding, bytes);
    if (!back || *back != text) {
        return 0;
    }
    return static_cast<unsigned char>(bytes[0]);
}

// WriteUnitExactly, and for a unit of U+0080-U+00FF that the set does not write, the byte of
// the same value where the set leaves that byte undefined: other programs' converters read such a
// byte as the same-numbered character, which then stands for it.
unsigned WriteUnit(int encoding, char16_t unit) {
    const unsigned byte = WriteUnitExactly(encoding, unit);
    if (byte == 0 && unit >= 0x80 && unit <= 0xFF && ReadByte(encoding, unit) == 0) {
        return unit;
    }
    return byte;
}

// The classes of a byte that the UTF-8 automaton tells apart; the order is that of
// SBByteClass in functions/single_byte_sets.h.
enum ByteClass {
    kAscii,
    kTrail80,
    kTrail90,
    kTrailA0,
    kLead2,
    kLeadE0,
    kLead3,
    kLeadED,
    kLeadF0,
    kLead4,
    kLeadF4,
    kNever,
    kUnwritten,
    kClassCount
};

const char* const kClassNames[kClassCount] = {
    "ASCII", "80-8F", "90-9F", "A0-BF", "C2-DF",       "E0",          "E1-EC EE-EF",
    "ED",    "F0",    "F1-F3", "F4",    "C0 C1 F5-FF", "not written",
};

ByteClass ClassOf(unsigned byte, bool written) {
    if (!written)
        return kUnwritten;
    if (byte < 0x80)
        return kAscii;
    if (byte < 0x90)
        return kTrail80;
    if (byte < 0xA0)
        return kTrail90;
    if (byte < 0xC0)
        return kTrailA0;
    if (byte < 0xC2)
        return kNever;
    if (byte < 0xE0)
        return kLead2;
    if (byte == 0xE0)
        return kLeadE0;
    if (byte == 0xED)
        return kLeadED;
    if (byte < 0xF0)
        return kLead3;
    if (byte == 0xF0)
        return kLeadF0;
    if (byte < 0xF4)
        return kLead4;
    if (byte == 0xF4)
        return kLeadF4;
    return kNever;
}

using Row = std::vector<unsigned>;

void PrintRow(const Row& row) {
    std::printf("    {{");
    for (std::size_t set = 0; set < row.size(); ++set) {
        std::printf("%s0x%02X", set ? ", " : "", row[set]);
    }
    std::printf("}, {");
    std::array<std::uint32_t, kClassCount> masks{};
    for (std::size_t set = 0; set < row.size(); ++set) {
        masks[ClassOf(row[set], row[set] != 0)] |= 1u << set;
    }
    for (int kind = 0; kind < kClassCount; ++kind) {
        std::printf("%s0x%07X", kind ? ", " : "", masks[kind]);
    }
    std::printf("}},\n");
}

} // namespace

int main() {
    const std::vector<int> sets = SingleByteSets();
    std::printf(
        "// Generated by scripts/generate/dump_single_byte_sets.cpp from the stand-in host's "
        "converters\n// (ICU's mapping data and Encode's). Do not edit: regenerate with "
        "scripts/generate/check.sh --update.\n// clang-format off\n");
    std::printf("#include \"functions/single_byte_sets.h\"\n\n");
    std::printf("static_assert(kSBSingleByteSetCount == %zu, \"the host's single-byte sets\");\n\n",
                sets.size());
    std::printf("const fmx::int16 kSBSingleByteSetEncodings[kSBSingleByteSetCount] = {");
    for (std::size_t set = 0; set < sets.size(); ++set) {
        std::printf("%s%s%d", set ? "," : "", set % 13 == 0 ? "\n    " : " ", sets[set]);
    }
    std::printf("};\n\n");

    std::printf(
        "const fmx::uint16 kSBHighBytesRead[kSBSingleByteSetCount][kSBHighByteCount] = {\n");
    for (const int encoding : sets) {
        std::printf("    // %s\n    {", hostsim::codecs::encodingName(encoding));
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            std::printf("%s0x%04X", byte == 0x80 ? "" : (byte % 8 == 0 ? ",\n     " : ", "),
                        ReadByte(encoding, byte));
        }
        std::printf("},\n");
    }
    std::printf("};\n\n");

    // The rows: every unit that some set writes as another byte than its own value.
    std::map<char16_t, Row> rows;
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
        if (unit >= kFirstSurrogate && unit <= kLastSurrogate) {
            continue;
        }
        Row row;
        bool needed = false;
        for (const int encoding : sets) {
            const unsigned byte = WriteUnit(encoding, static_cast<char16_t>(unit));
            row.push_back(byte);
            needed = needed || byte != (unit < 0x80 ? unit : 0);
        }
        if (needed) {
            rows[static_cast<char16_t>(unit)] = row;
        }
    }
    // Row 0 is the row of every unit that no set writes; row 1 the one of ASCII written as
    // itself by every set.
    std::printf("// By class: %s", kClassNames[0]);
    for (int kind = 1; kind < kClassCount; ++kind) {
        std::printf(", %s", kClassNames[kind]);
    }
    std::printf(".\nconst SBWriteRow kSBWriteRows[] = {\n");
    PrintRow(Row(sets.size(), 0));
    PrintRow(Row(sets.size(), 0x41));
    std::vector<char16_t> units;
    for (const auto& [unit, row] : rows) {
        std::printf("    // U+%04X\n", unit);
        PrintRow(row);
        units.push_back(unit);
    }
    std::printf("};\nconst fmx::uint32 kSBWriteRowCount = sizeof kSBWriteRows / sizeof "
                "kSBWriteRows[0];\n\n");

    std::printf("const fmx::uint16 kSBDirectWriteRows[kSBDirectWriteRowCount] = {");
    std::size_t next = 0;
    for (char32_t unit = 0; unit < kDirectRows; ++unit) {
        unsigned index = unit < 0x80 ? 1 : 0;
        if (next < units.size() && units[next] == unit) {
            index = static_cast<unsigned>(2 + next++);
        }
        std::printf("%s%s%u", unit ? "," : "", unit % 16 == 0 ? "\n    " : " ", index);
    }
    std::printf("};\n\n");
    std::printf("const SBWriteRowOf kSBSortedWriteRows[] = {\n");
    for (; next < units.size(); ++next) {
        std::printf("    {0x%04X, %zu},\n", units[next], 2 + next);
    }
    std::printf("};\nconst fmx::uint32 kSBSortedWriteRowCount =\n    sizeof kSBSortedWriteRows / "
                "sizeof kSBSortedWriteRows[0];\n");
    return 0;
}
