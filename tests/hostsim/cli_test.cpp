// Tests of fmxhost as its users meet it, run as a subprocess: arguments and standard input in,
// standard output, standard error and exit status out; of its output formats; and of its UTF-8
// conversion, against every scalar value and a table of ill-formed sequences.
#include "plugin_layout.h"
#include "report.h"
#include "subprocess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tglot_test::Finished;
using tglot_test::pluginPath;

fs::path pluginDir() {
    const char* dir = std::getenv("TGLOT_PLUGIN_DIR");
    return dir != nullptr ? fs::path(dir) : fs::path(TGLOT_BUILD_PLUGIN_DIR);
}
fs::path probePath() {
    return pluginPath(pluginDir(), "Probe");
}

Finished runFmxhost(const fs::path& scratch, const std::vector<std::string>& arguments,
                    const std::string& input) {
    return tglot_test::runProgram(FMXHOST_PATH, arguments, input, scratch);
}

struct CliRow {
    std::string label;
    std::vector<std::string> arguments;
    std::string input;
    std::string out; // the whole of standard output, or a fragment when outIsFragment
    int status;
    std::string errFragment; // empty: standard error must be empty
    bool outIsFragment = false;
};

class FmxhostTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = fs::temp_directory_path() /
                   ("cli_test_" + std::to_string(tglot_test::processId()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "io");
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // A plug-in folder holding the probe and a plug-in whose module is a text file.
    fs::path folderWithABrokenPlugin() {
        const fs::path folder = scratch_ / "plugins";
        tglot_test::writeUnloadablePlugin(folder, "Broken");
        tglot_test::copyPlugin(probePath(), folder);
        return folder;
    }

    void check(const std::vector<CliRow>& rows) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.label);
            const Finished run = runFmxhost(scratch_ / "io", row.arguments, row.input);
            if (row.outIsFragment) {
                EXPECT_NE(run.out.find(row.out), std::string::npos) << run.out;
            } else {
                EXPECT_EQ(run.out, row.out);
            }
            EXPECT_EQ(run.status, row.status) << run.err;
            if (row.errFragment.empty()) {
                EXPECT_EQ(run.err, "");
            } else {
                EXPECT_NE(run.err.find(row.errFragment), std::string::npos) << run.err;
            }
        }
    }

    fs::path scratch_;
};

TEST_F(FmxhostTest, EvaluatesExpressionsAndPrintsTheirResults) {
    const std::string probe = "--plugins=" + probePath().string();
    check({
        {"text literal escapes through the probe",
         {probe, "-e", R"(External ( "Probe_Echo" ; "a\"b\\c\¶d¶e" ))"},
         "",
         "a\"b\\c\xC2\xB6"
         "d\re\n",
         0,
         ""},
        {"code units in hex",
         {probe, "-e", R"(External ( "Probe_Hex" ; "é" ))"},
         "",
         "00E9\n",
         0,
         ""},
        {"a number result", {probe, "-e", R"(External("Probe_Number";"abc"))"}, "", "3\n", 0, ""},
        {"several -e in order",
         {probe, "-e", R"("x")", "-e", R"("y" & "z")"},
         "",
         "x\nyz\n",
         0,
         ""},
        {"a character outside the BMP",
         {probe, "-e", "\"\xF0\x9F\x98\x80\""},
         "",
         "\xF0\x9F\x98\x80\n",
         0,
         ""},
        {"--units",
         {probe, "--units", "-e", "\"a\xC3\xA9\xF0\x9F\x98\x80\""},
         "",
         "U+0061 U+00E9 U+D83D U+DE00\n",
         0,
         ""},
        {"--units of an empty result", {probe, "--units", "-e", R"("")"}, "", "\n", 0, ""},
    });
}

// The build's plug-in folder holds other plug-ins too, whose own troubles are not this test's.
TEST_F(FmxhostTest, LoadsTheBuildsPluginFolderByDefault) {
    const Finished run =
        runFmxhost(scratch_ / "io", {"-e", R"(External ( "Probe_Echo" ; "x" ))"}, "");
    EXPECT_EQ(run.out, "x\n");
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(FmxhostTest, AFailedEvaluationSaysWhatFailedAndTheOthersStillRun) {
    const std::string probe = "--plugins=" + probePath().string();
    check({
        {"syntax error", {probe, "-e", R"("abc" &)"}, "", "", 1, "fmxhost: \"abc\" &: "},
        {"unknown function", {probe, "-e", "Nonesuch ( 1 )"}, "", "", 1, "Nonesuch"},
        {"unknown external function",
         {probe, "-e", R"(External ( "Probe_Nonesuch" ; 1 ))"},
         "",
         "",
         1,
         "Probe_Nonesuch"},
        {"later expressions still run",
         {probe, "-e", "Nonesuch ( 1 )", "-e", R"("ok")"},
         "",
         "ok\n",
         1,
         "fmxhost: Nonesuch ( 1 ): "},
    });
}

TEST_F(FmxhostTest, ASyntaxErrorNamesItsPosition) {
    const Finished run = runFmxhost(
        scratch_ / "io", {"--plugins=" + probePath().string(), "-e", "\"a\" & & \"b\""}, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("fmxhost: \"a\" & & \"b\": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("position 7"), std::string::npos) << run.err;
}

TEST_F(FmxhostTest, UsageErrorsExitWithTwoAndEvaluateNothing) {
    std::vector<CliRow> rows = {
        {"an unknown option", {"--bogus"}, "", "", 2, "unknown option '--bogus'"},
        {"-e without its expression", {"-e"}, "", "", 2, "-e needs a value"},
        {"an empty plug-in path", {"--plugins=", "-e", "1"}, "", "", 2, "--plugins needs a path"},
        {"a stray argument", {"1 + 1"}, "", "", 2, "unexpected argument '1 + 1'"},
        {"a host version that is no number",
         {"--host-version", "5x", "-e", "1"},
         "",
         "",
         2,
         "--host-version: '5x' is not a whole number"},
        {"a host version out of range",
         {"--host-version", "40000", "-e", "1"},
         "",
         "",
         2,
         "--host-version: '40000'"},
        {"an unknown encoding",
         {"--default-encoding", "utf-8", "-e", "1"},
         "",
         "",
         2,
         "unknown encoding 'utf-8'; one of: utf8, dos, windows-1252"},
        {"\"default\" cannot stand for itself",
         {"--default-encoding", "default", "-e", "1"},
         "",
         "",
         2,
         "unknown encoding 'default'"},
        {"a flag given a value", {"--info=yes"}, "", "", 2, "--info takes no value"},
    };
    if (tglot_test::argumentsAreBytes()) {
        rows.push_back({"an expression that is not UTF-8",
                        {"-e", "\"\xC3(\""},
                        "",
                        "",
                        2,
                        "expression 1 is not valid UTF-8 (at byte 2)"});
    } else {
        rows.push_back({"an argument with an unpaired surrogate",
                        {"-e", "\"\xED\xA0\x80\""},
                        "",
                        "",
                        2,
                        "argument 2 is not valid UTF-16"});
    }
    check(rows);
}

// Quotation marks, backslashes, blanks and characters beyond ASCII, in expressions and in paths,
// reach fmxhost as they were given and come back in UTF-8.
TEST_F(FmxhostTest, ArgumentsAndPathsReachItExactly) {
    const fs::path folder = scratch_ / fs::u8path("plug-ins \xC3\xA9 \xF0\x9F\x98\x80");
    const fs::path copy = tglot_test::copyPlugin(probePath(), folder);
    const fs::path missing = scratch_ / fs::u8path("n\xC3\xB6");
    const std::string plugins = "--plugins=" + folder.u8string();
    check({
        {"backslashes before quotation marks and at the end",
         {plugins, "-e", R"("a\\" & "\"b\\")"},
         "",
         "a\\\"b\\\n",
         0,
         ""},
        {"a folder named beyond ASCII",
         {plugins, "-e", "External ( \"Probe_Echo\" ; \"\xC3\xBC\" )"},
         "",
         "\xC3\xBC\n",
         0,
         ""},
        {"its path as --info shows it",
         {plugins, "--info"},
         "",
         "  path:        " + copy.u8string() + "\n",
         0,
         "",
         true},
        {"a missing folder named beyond ASCII",
         {"--plugins", missing.u8string(), "-e", "1"},
         "",
         "1\n",
         2,
         missing.u8string() + ": no such plug-in folder"},
    });
}

TEST_F(FmxhostTest, AcceptsTheHostSettings) {
    const std::string probe = "--plugins=" + probePath().string();
    check({
        {"host version", {probe, "--host-version", "60", "-e", R"("ok")"}, "", "ok\n", 0, ""},
        {"default encoding by its table name, in any case",
         {probe, "--default-encoding", "X-Mac-Roman", "-e", R"("ok")"},
         "",
         "ok\n",
         0,
         ""},
        {"--help", {"--help"}, "", "Usage: fmxhost", 0, "", true},
    });
}

// Seen through the plug-in: the text's bytes in encoding 0 read back as x-mac-roman. "é" is E9
// in windows-1252, where x-mac-roman reads "È", and 8E in x-mac-roman itself.
TEST_F(FmxhostTest, TheDefaultEncodingSettingReachesThePlugins) {
    const fs::path transglot = tglot_test::transglotPath(pluginDir());
    if (!fs::exists(transglot)) {
        GTEST_SKIP() << "the Transglot plug-in is not built";
    }
    const std::string plugins = "--plugins=" + transglot.string();
    const std::string expression = "TGlot_Transcode ( \"\xC3\xA9\" ; \"x-mac-roman\" )";
    check({
        {"windows-1252 by default", {plugins, "-e", expression}, "", "\xC3\x88\n", 0, ""},
        {"as set",
         {plugins, "--default-encoding", "x-mac-roman", "-e", expression},
         "",
         "\xC3\xA9\n",
         0,
         ""},
    });
}

// The byte functions' examples, as a user types them, in every build.
TEST_F(FmxhostTest, TheByteFunctionsGiveTheirExamples) {
    const fs::path transglot = tglot_test::transglotPath(pluginDir());
    if (!fs::exists(transglot)) {
        GTEST_SKIP() << "the Transglot plug-in is not built";
    }
    const std::string plugins = "--plugins=" + transglot.string();
    check({
        {"é in utf8",
         {plugins, "-e", "TGlot_Bytes ( \"\xC3\xA9\" ; \"utf8\" )"},
         "",
         "C3A9\n",
         0,
         ""},
        {"é in x-mac-roman",
         {plugins, "-e", "TGlot_Bytes ( \"\xC3\xA9\" ; \"x-mac-roman\" )"},
         "",
         "8E\n",
         0,
         ""},
        {"pairs read back",
         {plugins, "-e", R"(TGlot_FromBytes ( "c3 A9" ; "utf8" ))"},
         "",
         "\xC3\xA9\n",
         0,
         ""},
        {"a round trip",
         {plugins, "-e",
          "TGlot_FromBytes ( TGlot_Bytes ( \"\xE6\x97\xA5\xE6\x9C\xAC\" ; \"euc-jp\" ) ; "
          "\"euc-jp\" )"},
         "",
         "\xE6\x97\xA5\xE6\x9C\xAC\n",
         0,
         ""},
        {"naïve 日本 in iso-8859-1",
         {plugins, "-e",
          "TGlot_Check ( \"na\xC3\xAFve \xE6\x97\xA5\xE6\x9C\xAC\" ; \"iso-8859-1\" )"},
         "",
         "7\n",
         0,
         ""},
        {"the tested encodings",
         {plugins, "-e", R"(TGlot_Encodings ( "checked" ))"},
         "",
         "utf8\rx-mac-japanese\reuc-jp\rx-mac-korean\reuc-kr\rjohab\rx-mac-chinesetrad\rbig5\r"
         "x-mac-chinesesimp\rgb2312\n",
         0,
         ""},
        {"an odd number of digits",
         {plugins, "-e", R"(TGlot_FromBytes ( "414" ; "utf8" ))"},
         "",
         "-50\n",
         0,
         ""},
        {"an unknown encoding",
         {plugins, "-e", R"(TGlot_Check ( "a" ; "utf-8" ))"},
         "",
         "-32764\n",
         0,
         ""},
    });
}

// TGlot_Repair's examples, as a user types them, in every build.
TEST_F(FmxhostTest, TheRepairFunctionGivesItsExamples) {
    const fs::path transglot = tglot_test::transglotPath(pluginDir());
    if (!fs::exists(transglot)) {
        GTEST_SKIP() << "the Transglot plug-in is not built";
    }
    const std::string plugins = "--plugins=" + transglot.string();
    const std::string cafe = "caf\xC3\xA9\n";
    check({
        {"one layer", {plugins, "-e", "TGlot_Repair ( \"caf\xC3\x83\xC2\xA9\" )"}, "", cafe, 0, ""},
        {"two layers",
         {plugins, "-e", "TGlot_Repair ( \"caf\xC3\x83\xC6\x92\xC3\x82\xC2\xA9\" )"},
         "",
         cafe,
         0,
         ""},
        {"a clean text", {plugins, "-e", "TGlot_Repair ( \"caf\xC3\xA9\" )"}, "", cafe, 0, ""},
        {"x-mac-roman",
         {plugins, "-e", "TGlot_Repair ( \"K\xE2\x88\x9A\xE2\x88\x82nig\" )"},
         "",
         "K\xC3\xB6nig\n",
         0,
         ""},
        {"an undefined byte of windows-1252",
         {plugins, "-e", "TGlot_Repair ( \"\xC3\x83\" & Char ( 129 ) )"},
         "",
         "\xC3\x81\n",
         0,
         ""},
        {"candidates one a line",
         {plugins, "-e",
          "TGlot_Repair ( \"caf\xC3\x83\xC2\xA9\" ; \"windows-1251\xC2\xB6iso-8859-1\" )"},
         "",
         cafe,
         0,
         ""},
        {"an unknown candidate",
         {plugins, "-e", R"(TGlot_Repair ( "a" ; "utf-8" ))"},
         "",
         "-32764\n",
         0,
         ""},
    });
}

TEST_F(FmxhostTest, InfoListsTransglotsFunctionsWithTheirPrototypes) {
    const fs::path transglot = tglot_test::transglotPath(pluginDir());
    if (!fs::exists(transglot)) {
        GTEST_SKIP() << "the Transglot plug-in is not built";
    }
    const Finished run =
        runFmxhost(scratch_ / "io", {"--plugins=" + transglot.string(), "--info"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(
        run.out.find("  functions registered under TGLT:\n"
                     "     1  TGlot_Version( { versionFormat } )  (1 parameter)\n"
                     "     3  TGlot_Transcode( text ; newEncoding { ; intermediateEncoding } )"
                     "  (any number of parameters)\n"
                     "     4  TGlot_External( functionName ; functionParameter ; theEncoding )"
                     "  (any number of parameters)\n"
                     "     5  TGlot_Bytes( text ; encoding )  (any number of parameters)\n"
                     "     6  TGlot_FromBytes( hex ; encoding )  (any number of parameters)\n"
                     "     7  TGlot_Check( text ; encoding )  (any number of parameters)\n"
                     "     8  TGlot_Encodings( { kind } )  (1 parameter)\n"
                     "     9  TGlot_Repair( text { ; encodings } )  (at least 1 parameter)\n"
                     "    10  TGlot_Detect( hex { ; encodings { ; form } } )"
                     "  (at least 1 parameter)\n"),
        std::string::npos)
        << run.out;
}

TEST_F(FmxhostTest, ReadsStandardInputLineByLine) {
    const std::string probe = "--plugins=" + probePath().string();
    check({
        {"two lines, blank ones skipped",
         {probe},
         "\"a\"\n\n   \nExternal ( \"Probe_Hex\" ; \"\xC3\xA9\" )\n",
         "a\n00E9\n",
         0,
         ""},
        {"CR LF line ends and no final line end", {probe}, "\"a\"\r\n\"b\"", "a\nb\n", 0, ""},
        {"a failing line",
         {probe},
         "Nonesuch ( 1 )\n\"b\"\n",
         "b\n",
         1,
         "fmxhost: Nonesuch ( 1 ): "},
        {"a line that is not UTF-8 fails alone",
         {probe},
         "\"a\"\n\"\xFF\"\n\"b\"\n",
         "a\nb\n",
         1,
         "fmxhost: standard input, line 2 is not valid UTF-8 (at byte 2); the line is not "
         "evaluated"},
        {"a line with a NUL byte fails alone",
         {probe},
         std::string("\"a\"\n\"x\0y\"\n\"b\"\n", 13),
         "a\nb\n",
         1,
         "fmxhost: standard input, line 2 holds a NUL byte (at byte 3); the line is not "
         "evaluated"},
        {"a byte order mark before the first line is skipped",
         {probe},
         "\xEF\xBB\xBF\"a\" & \"b\"\n\"c\"\n",
         "ab\nc\n",
         0,
         ""},
        {"--units", {probe, "--units"}, "\"\xC3\xA9\"\n", "U+00E9\n", 0, ""},
    });
}

TEST_F(FmxhostTest, InfoListsThePluginsAndTheirFunctions) {
    const std::string probe = "--plugins=" + probePath().string();
    const std::vector<std::string> fragments = {
        "Transglot Probe Plug-In\n",
        "  options:     PRBE1nnYnnn\n",
        "  functions registered under PRBE:\n",
        "    1  Probe_Echo( text )  (1 parameter)\n",
        "    2  Probe_Hex( text )  (1 parameter)\n",
        "    3  Probe_Number( text )  (1 parameter)\n",
    };
    const Finished run = runFmxhost(scratch_ / "io", {probe, "--info"}, "\"not read\"\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const auto& fragment : fragments) {
        EXPECT_NE(run.out.find(fragment), std::string::npos) << fragment << "\n" << run.out;
    }
    EXPECT_EQ(run.out.find("not read"), std::string::npos) << "--info alone reads no input";
}

// A loading error is reported when it happens; the evaluations still run, and the exit status
// says that something did not load.
TEST_F(FmxhostTest, APluginThatCannotBeLoadedIsReportedAndTheOthersWork) {
    const fs::path folder = folderWithABrokenPlugin();
    const std::string problem = pluginPath(folder, "Broken").string() + ": not a loadable module";
    check({
        {"evaluations go on",
         {"--plugins", folder.string(), "-e", R"(External("Probe_Echo";"x"))"},
         "",
         "x\n",
         2,
         problem},
        {"--info lists the problem",
         {"--plugins", folder.string(), "--info"},
         "",
         "problem: " + problem,
         2,
         problem,
         true},
    });
}

TEST_F(FmxhostTest, VersionPrintsItsOwnVersionLine) {
    check({
        {"--version",
         {"--version"},
         "",
         std::string("fmxhost ") + FMXHOST_VERSION +
             ", the command-line stand-in host of Transglot (not the real host)\n",
         0,
         ""},
        {"--version takes no value", {"--version=1"}, "", "", 2, "--version takes no value"},
    });
}

TEST_F(FmxhostTest, ASecondCopyOfAPluginIsSkipped) {
    const fs::path folder = scratch_ / "plugins";
    tglot_test::copyPlugin(probePath(), folder);
    const fs::path second = tglot_test::copyPluginAs(probePath(), folder, "Probe2");
    check({
        {"the same plug-in ID twice",
         {"--plugins", folder.string(), "-e", R"(External("Probe_Echo";"x"))"},
         "",
         "x\n",
         2,
         second.string() + " (Transglot Probe Plug-In): same plug-in ID as " +
             pluginPath(folder, "Probe").string() + ", already loaded; skipped"},
    });
}

// Sets an environment variable for the child processes of one scope, and restores it after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        tglot_test::setEnvironment(name, value.c_str());
    }
    ~ScopedEnvironment() {
        if (old_) {
            tglot_test::setEnvironment(name_, old_->c_str());
        } else {
            tglot_test::unsetEnvironment(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A plug-in path that cannot be loaded at all leaves the host without plug-ins, as an empty
// folder does: it is named for what it is, and the evaluations still run before the exit status
// says that something did not load.
TEST_F(FmxhostTest, APluginPathThatCannotBeLoadedIsReportedAndTheEvaluationsStillRun) {
    const fs::path missing = scratch_ / "nosuch";
    const fs::path broken = pluginPath(folderWithABrokenPlugin(), "Broken");
    const fs::path file = scratch_ / "notes.txt";
    std::ofstream(file) << "not a plug-in\n";
    const std::string noSuchFolder = missing.string() + ": no such plug-in folder";
    check({
        {"a missing plug-in folder",
         {"--plugins", missing.string(), "-e", "1"},
         "",
         "1\n",
         2,
         noSuchFolder},
        {"--info lists it",
         {"--plugins", missing.string(), "--info"},
         "",
         "problem: " + noSuchFolder + "\n",
         2,
         noSuchFolder},
        {"a plug-in that does not load",
         {"--plugins", broken.string(), "-e", "1"},
         "",
         "1\n",
         2,
         broken.string() + ": not a loadable module"},
        {"a file for a folder",
         {"--plugins", file.string(), "-e", "1"},
         "",
         "1\n",
         2,
         file.string() + ": a file, not a folder: --plugins takes a plug-in of this host (a "},
    });
    const ScopedEnvironment variable("TGLOT_PLUGIN_DIR", missing.string());
    check({{"TGLOT_PLUGIN_DIR naming no folder", {"-e", "1"}, "", "1\n", 2, noSuchFolder}});
}

TEST_F(FmxhostTest, APluginThatRefusesToInitialiseOrAFolderWithoutPluginsIsALoadingError) {
    const fs::path empty = scratch_ / "empty";
    fs::create_directories(empty);
    const std::string probe = "--plugins=" + probePath().string();
    check({
        {"an empty folder",
         {"--plugins", empty.string(), "-e", "1"},
         "",
         "1\n",
         2,
         empty.string() + ": no plug-in found (a plug-in is a " +
             (tglot_test::argumentsAreBytes() ? "folder" : "file") + " named <name>."},
        {"host version 0, which the probe accepts and Transglot refuses",
         {"--host-version", "0", "--info"},
         "",
         "  options:     PRBE1nnYnnn\n",
         2,
         "(Korvane Transglot Plug-In): refused to initialise (answered -1); skipped",
         true},
        {"the probe alone accepts it", {probe, "--host-version", "0", "-e", "1"}, "", "1\n", 0, ""},
    });
}

// A 64-bit host's folder that holds only `.fmx` files, or a 32-bit host's only `.fmx64`, names
// them and the host that loads them. Linux has no such split.
TEST_F(FmxhostTest, AFolderOfPluginsOfTheOtherWordSizeNamesThemAndTheirHost) {
    if (tglot_test::argumentsAreBytes()) {
        GTEST_SKIP() << "one host loads every form of plug-in on Linux";
    }
    const bool host64 = sizeof(void*) == 8;
    const fs::path folder = scratch_ / "other";
    fs::create_directories(folder);
    for (const char* name : {"Transglot", "Probe"}) {
        std::ofstream(folder / (std::string(name) + (host64 ? ".fmx" : ".fmx64"))) << "DLL\n";
    }
    const std::string hosts = host64 ? "32-bit host" : "64-bit host";
    const std::string extension = host64 ? ".fmx" : ".fmx64";
    check({{"only the other word size's plug-ins",
            {"--plugins", folder.string(), "-e", "1"},
            "",
            "1\n",
            2,
            "; it holds Probe" + extension + ", Transglot" + extension + ", named as plug-ins of " +
                hosts + "s: a " + hosts + " loads them"}});
}

// TGlot_External hands the host an External call; --trace shows it, with what came of it.
TEST_F(FmxhostTest, TraceReportsEachEvaluationThatAPluginAsksFor) {
    const fs::path transglot = tglot_test::transglotPath(pluginDir());
    if (!fs::exists(transglot)) {
        GTEST_SKIP() << "the Transglot plug-in is not built";
    }
    const std::string hex = "TGlot_External ( \"Probe_Hex\" ; \"\xC3\xA9\" ; \"utf8\" )";
    const std::string trace =
        "fmxhost: trace: External ( \"Probe_Hex\" ; \"\xE2\x88\x9A\xC2\xA9\" )";
    check({
        {"a text result",
         {"--trace", "-e", hex},
         "",
         "221A 00A9\n",
         0,
         trace + " => \"221A 00A9\""},
        {"as code units",
         {"--trace", "--units", "-e", hex},
         "",
         "U+0032 U+0032 U+0031 U+0041 U+0020 U+0030 U+0030 U+0041 U+0039\n",
         0,
         trace + " => U+0032 U+0032 U+0031 U+0041"},
        {"a number result",
         {"--trace", "-e", "TGlot_External ( \"Probe_Number\" ; \"ab\" ; \"utf8\" )"},
         "",
         "2\n",
         0,
         "fmxhost: trace: External ( \"Probe_Number\" ; \"ab\" ) => 2"},
        {"a failed evaluation, which TGlot_External answers with ?",
         {"--trace", "-e", R"(TGlot_External ( "Nonesuch" ; "a\"b" ; "utf8" ))"},
         "",
         "?\n",
         0,
         R"(fmxhost: trace: External ( "Nonesuch" ; "a\"b" ) => failed with code 31: )"
         R"(External: no plug-in function named "Nonesuch")"},
        {"nothing without --trace", {"-e", hex}, "", "221A 00A9\n", 0, ""},
        {"a calculation of fmxhost's own is no plug-in's",
         {"--trace", "-e", R"(External ( "Probe_Echo" ; "x" ))"},
         "",
         "x\n",
         0,
         ""},
    });
}

// The call's text parameters are shown as its results are, so that a line end in one keeps the
// trace on one line.
TEST_F(FmxhostTest, TraceShowsACallWithLineEndsOnOneLine) {
    const fs::path transglot = tglot_test::transglotPath(pluginDir());
    if (!fs::exists(transglot)) {
        GTEST_SKIP() << "the Transglot plug-in is not built";
    }
    const std::string literal = R"("a\"b\\¶" & Char ( 10 ) & "" & Char ( 9 ) & "")";
    const Finished run = runFmxhost(
        scratch_ / "io",
        {"--trace", "-e",
         R"(TGlot_External ( "Probe_Echo" ; "a\"b\\¶" & Char ( 10 ) & Char ( 9 ) ; "utf8" ))"},
        "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "a\"b\\\r\n\t\n");
    // One line, ended as standard error ends lines (CR LF on Windows, where it is in text mode).
    const std::string line =
        "fmxhost: trace: External ( \"Probe_Echo\" ; " + literal + " ) => " + literal;
    EXPECT_TRUE(run.err == line + "\n" || run.err == line + "\r\n") << run.err;
}

// ---- Output formats ----

TEST(FmxhostReport, ParameterCountsReadAsTheRegistryMeansThem) {
    struct Row {
        int16_t least, greatest;
        const char* text;
    };
    const Row rows[] = {
        {1, 1, "1 parameter"},
        {2, 2, "2 parameters"},
        {0, 0, "0 parameters"},
        {1, 3, "1 to 3 parameters"},
        {0, -1, "any number of parameters"},
        {2, -1, "at least 2 parameters"},
        {1, -1, "at least 1 parameter"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(fmxhost::parameterCountText(row.least, row.greatest), row.text);
    }
}

TEST(FmxhostReport, ALiteralShowsWhatCannotBeSeenAndEvaluatesToTheText) {
    struct Row {
        std::u16string text;
        std::string literal;
    };
    for (const Row& row : std::vector<Row>{
             {u"", R"("")"},
             {u"caf\u00E9 \U0001F600", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
             {u"a\"b\\c", R"("a\"b\\c")"},
             {u"a\rb", "\"a\xC2\xB6"
                       "b\""},              // a carriage return is a bare pilcrow
             {u"\u00B6", "\"\\\xC2\xB6\""}, // a pilcrow is escaped
             {u"a\nb", R"("a" & Char ( 10 ) & "b")"},
             {u"\t\u007F", R"("" & Char ( 9 ) & "" & Char ( 127 ) & "")"},
         }) {
        SCOPED_TRACE(row.literal);
        EXPECT_EQ(fmxhost::literalText(row.text), row.literal);
    }
}

TEST(FmxhostReport, AnExpressionShowsEachOfItsLiteralsAsALiteralText) {
    struct Row {
        std::u16string expression;
        std::string shown;
    };
    for (const Row& row : std::vector<Row>{
             {u"External ( \"a\" ; 1 )", R"(External ( "a" ; 1 ))"},
             {u"f ( \"a\nb\" ; \"c\td\" )",
              R"(f ( "a" & Char ( 10 ) & "b" ; "c" & Char ( 9 ) & "d" ))"},
             // \" \\ \¶ stay escaped; a bare ¶ and a carriage return are both a bare ¶
             {u"\"q\\\"\\\\\\\u00B6\u00B6\r\"", "\"q\\\"\\\\\\\xC2\xB6\xC2\xB6\xC2\xB6\""},
             {u"\"a\\b\"", R"("a\\b")"}, // a backslash before another character is itself
             {u"\"open\n", R"("open" & Char ( 10 ) & ")"}, // never closed: stays unclosed
         }) {
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(fmxhost::expressionText(row.expression), row.shown);
    }
}

TEST(FmxhostReport, UnitsAreFourHexDigitsEachSeparatedByOneBlank) {
    EXPECT_EQ(fmxhost::unitsText(u""), "");
    EXPECT_EQ(fmxhost::unitsText(u"a"), "U+0061");
    EXPECT_EQ(fmxhost::unitsText(u"\u00E9\r\U0001F600\uFFFF"),
              "U+00E9 U+000D U+D83D U+DE00 U+FFFF");
}

} // namespace
