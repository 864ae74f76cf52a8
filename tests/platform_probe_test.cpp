// The platform probe: what this build reads from every byte 0x80 to 0xFF in each named encoding
// (TGlot_FromBytes) and writes for a fixed set of characters (TGlot_Bytes), through the loaded
// plug-in, held to the results committed for this build in docs/platform-probes/. A build whose
// conversions change fails here; the probe it gave is left in the build folder, from which
// scripts/platform-probes.py takes it into docs/ together with the guide's table of differences.
#include "build_name.h"
#include "functions_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using tglot_test::kEncodingNames;
using tglot_test::Text;

const bool kLoaded = (tglot_test::LoadPluginFolderForAllTests(), true);

using tglot_test::kBuild;

constexpr int kFirstNamedEncoding = 1; // number 0, "default", is a host setting, not a build's
constexpr int kEncodingCount = 37;
constexpr unsigned kFirstHighByte = 0x80;
constexpr unsigned kLastHighByte = 0xFF;

// The characters written in each encoding: the Latin, Greek, Cyrillic, Hebrew and Arabic letters
// and signs of the single-byte sets, the punctuation and symbols on which the vendors' tables
// disagree (Ω and the ohm sign, the wave dash and the full-width tilde, the yen sign and the
// backslash, …), a few ideographs and syllables of each multi-byte set, and private-use points.
const std::vector<std::pair<char32_t, char32_t>> kCharacterRanges = {
    {0x005C, 0x005C}, {0x007E, 0x007E}, {0x0080, 0x017F}, {0x0192, 0x0192}, {0x02C6, 0x02C7},
    {0x02D8, 0x02DD}, {0x0384, 0x03CE}, {0x0401, 0x045F}, {0x0490, 0x0491}, {0x05D0, 0x05EA},
    {0x060C, 0x060C}, {0x061B, 0x061B}, {0x061F, 0x061F}, {0x0621, 0x064A}, {0x2010, 0x2044},
    {0x20AC, 0x20AC}, {0x2116, 0x2116}, {0x2122, 0x2122}, {0x2126, 0x2126}, {0x2202, 0x2202},
    {0x2206, 0x2206}, {0x220F, 0x220F}, {0x2211, 0x2212}, {0x221A, 0x221A}, {0x221E, 0x221E},
    {0x2225, 0x2225}, {0x222B, 0x222B}, {0x2248, 0x2248}, {0x2260, 0x2260}, {0x2264, 0x2265},
    {0x25CA, 0x25CA}, {0x3000, 0x3002}, {0x301C, 0x301C}, {0x4E00, 0x4E00}, {0x4E2D, 0x4E2D},
    {0x65E5, 0x65E5}, {0x672C, 0x672C}, {0x9AD9, 0x9AD9}, {0xAC00, 0xAC00}, {0xD55C, 0xD55C},
    {0xE000, 0xE000}, {0xF8F0, 0xF8FF}, {0xFB01, 0xFB02}, {0xFF0D, 0xFF0D}, {0xFF5E, 0xFF5E},
    {0xFFE0, 0xFFE5}, {0xFFFD, 0xFFFD},
};

std::string CodePoint(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

std::string ByteHex(unsigned byte) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02X", byte);
    return buffer;
}

std::u16string Utf16(char32_t c) {
    if (c < 0x10000) {
        return std::u16string(1, static_cast<char16_t>(c));
    }
    const char32_t offset = c - 0x10000;
    return {static_cast<char16_t>(0xD800 + (offset >> 10)),
            static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}

std::u16string Widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// A text result as its code points joined by "+", "\"\"" when empty; a number (an error) as
// its decimal form; a failed evaluation as "?" and the host's code.
std::string CodePoints(const std::u16string& units) {
    if (units.empty()) {
        return "\"\"";
    }
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        out += (out.empty() ? "" : "+") + CodePoint(c);
    }
    return out;
}

std::string Result(const hostsim::Outcome& outcome, bool asCodePoints) {
    if (outcome.code != 0) {
        return "?" + std::to_string(outcome.code);
    }
    if (outcome.value.kind == hostsim::Value::Kind::Number || !asCodePoints) {
        return std::string(outcome.value.text.begin(), outcome.value.text.end());
    }
    return CodePoints(outcome.value.text);
}

// The probe as the committed files hold it: a header line of encoding names, then one line for
// each byte (from-bytes) or character (bytes), its results in the header's order; tab-separated.
std::string Probe() {
    std::ostringstream out;
    out << "from-bytes";
    for (int e = kFirstNamedEncoding; e < kEncodingCount; ++e) {
        out << '\t' << kEncodingNames[e];
    }
    out << '\n';
    for (unsigned byte = kFirstHighByte; byte <= kLastHighByte; ++byte) {
        out << ByteHex(byte);
        for (int e = kFirstNamedEncoding; e < kEncodingCount; ++e) {
            out << '\t'
                << Result(
                       hostsim::callFunction(u"TGlot_FromBytes", {Text(Widen(ByteHex(byte))),
                                                                  Text(Widen(kEncodingNames[e]))}),
                       true);
        }
        out << '\n';
    }
    out << "bytes";
    for (int e = kFirstNamedEncoding; e < kEncodingCount; ++e) {
        out << '\t' << kEncodingNames[e];
    }
    out << '\n';
    for (const auto& [first, last] : kCharacterRanges) {
        for (char32_t c = first; c <= last; ++c) {
            out << CodePoint(c);
            for (int e = kFirstNamedEncoding; e < kEncodingCount; ++e) {
                out << '\t'
                    << Result(hostsim::callFunction(
                                  u"TGlot_Bytes", {Text(Utf16(c)), Text(Widen(kEncodingNames[e]))}),
                              false);
            }
            out << '\n';
        }
    }
    return out.str();
}

// Each probe of a probe text by its calculation, "TGlot_FromBytes ( "BD" ; "x-mac-roman" )".
std::map<std::string, std::string> Probes(const std::string& text) {
    std::map<std::string, std::string> probes;
    std::istringstream lines(text);
    std::string line;
    std::string function;
    std::vector<std::string> names;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');) {
            cells.push_back(cell);
        }
        if (cells.empty()) {
            continue;
        }
        if (cells[0] == "from-bytes" || cells[0] == "bytes") {
            function = cells[0] == "bytes" ? "TGlot_Bytes" : "TGlot_FromBytes";
            names.assign(cells.begin() + 1, cells.end());
            continue;
        }
        for (std::size_t i = 1; i < cells.size() && i - 1 < names.size(); ++i) {
            const std::string subject =
                function == "TGlot_Bytes" ? cells[0] : "\"" + cells[0] + "\"";
            probes[function + " ( " + subject + " ; \"" + names[i - 1] + "\" )"] = cells[i];
        }
    }
    return probes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// This build's probe, made once for the tests below.
const std::string& ThisBuildsProbe() {
    static const std::string probe = Probe();
    return probe;
}

TEST(PlatformProbe, GivesTheResultsCommittedForThisBuild) {
    const std::string& probe = ThisBuildsProbe();
    const std::string given = std::string(TGLOT_PROBE_OUTPUT_DIR) + "/" + kBuild + ".txt";
    std::ofstream(given, std::ios::binary) << probe;

    const std::string committed = std::string(TGLOT_PROBES_DIR) + "/" + kBuild + ".txt";
    const std::map<std::string, std::string> expected = Probes(ReadFile(committed));
    const std::map<std::string, std::string> actual = Probes(probe);
    ASSERT_FALSE(expected.empty()) << "no probe results in " << committed;
    for (const auto& [calculation, result] : actual) {
        const auto found = expected.find(calculation);
        EXPECT_TRUE(found != expected.end() && found->second == result)
            << calculation << ": " << result << " in this build, "
            << (found == expected.end() ? "absent" : found->second) << " in " << committed;
    }
    EXPECT_EQ(actual.size(), expected.size()) << "the probes of " << committed;
    if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "this build's probe is " << given
                      << "; python3 scripts/platform-probes.py update takes it into docs/ and "
                         "regenerates the guide's table";
    }
}

TEST(PlatformProbe, ShowsTextsBytesAndErrorsAsTheFilesHoldThem) {
    const std::map<std::string, std::string> probes = Probes(ThisBuildsProbe());
    EXPECT_EQ(probes.at("TGlot_FromBytes ( \"E9\" ; \"iso-8859-1\" )"), "U+00E9");
    EXPECT_EQ(probes.at("TGlot_Bytes ( U+00E9 ; \"x-mac-roman\" )"), "8E");
    EXPECT_EQ(probes.at("TGlot_FromBytes ( \"80\" ; \"utf8\" )"), "-50");
}

} // namespace
