// The documentation checked against the build: every example of docs/ evaluated by fmxhost and
// compared with the result it shows, the example form read as docs/README.md describes it, and
// fmxhost's manual and manual page listing exactly the options of its --help.
#include "build_name.h"
#include "docs_examples.h"
#include "plugin_layout.h"
#include "subprocess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tglot_docs::Block;
using tglot_docs::Example;
using tglot_test::Finished;

using tglot_test::kBuild;
constexpr int kEvaluationFailed = 1;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<fs::path> markdownFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(TGLOT_DOCS_DIR)) {
        if (entry.path().extension() == ".md") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class DocsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = fs::temp_directory_path() /
                   ("docs_test_" + std::to_string(tglot_test::processId()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    Finished fmxhost(const std::vector<std::string>& arguments) const {
        return tglot_test::runProgram(FMXHOST_PATH, arguments, "", scratch_);
    }

    // The block's succeeding examples in one run, one result line each; each failing one alone.
    void checkBlock(const std::string& source, const Block& block) const {
        std::vector<std::string> arguments = block.options;
        std::vector<const Example*> succeeding;
        for (const Example& example : block.examples) {
            if (example.fails) {
                checkFailure(source, block, example);
            } else {
                arguments.insert(arguments.end(), {"-e", example.expression});
                succeeding.push_back(&example);
            }
        }
        if (succeeding.empty()) {
            return;
        }
        SCOPED_TRACE(source + ":" + std::to_string(block.line));
        const Finished run = fmxhost(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), succeeding.size()) << run.out << run.err;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], succeeding[i]->result)
                << source << ":" << succeeding[i]->line << ": " << succeeding[i]->expression;
        }
    }

    void checkFailure(const std::string& source, const Block& block, const Example& example) const {
        SCOPED_TRACE(source + ":" + std::to_string(example.line) + ": " + example.expression);
        std::vector<std::string> arguments = block.options;
        arguments.insert(arguments.end(), {"-e", example.expression});
        const Finished run = fmxhost(arguments);
        EXPECT_EQ(run.status, kEvaluationFailed) << run.out << run.err;
        EXPECT_NE(run.err.find(example.result), std::string::npos) << run.err;
    }

    fs::path scratch_;
};

TEST_F(DocsTest, EveryExampleGivesTheResultItShows) {
    std::size_t guideExamples = 0;
    for (const fs::path& file : markdownFiles()) {
        const std::string source = file.filename().u8string();
        try {
            for (const Block& block : tglot_docs::readExamples(readText(file), source, kBuild)) {
                checkBlock(source, block);
                if (source == "guide.md") {
                    guideExamples += block.examples.size();
                }
            }
        } catch (const tglot_docs::FormatError& error) {
            ADD_FAILURE() << error.what();
        }
    }
    EXPECT_GT(guideExamples, 0u) << "the guide's examples were not found";
}

// ---- The example form ----

TEST(DocsExamples, AreReadAsTheFormSays) {
    const std::string markdown = "Text\n"
                                 "```fmx --units\n"
                                 "Length ( \"ab\" )\n"
                                 "\xE2\x86\x92 2\n"
                                 "\n"
                                 "\"\"\n"
                                 "\xE2\x86\x92\n"
                                 "TGlot_Version ( \"platform\" )\n"
                                 "\xE2\x86\x92 [mac] Mac OS X\n"
                                 "\xE2\x86\x92 [windows] Windows\n"
                                 "\xE2\x86\x92 [linux] Linux\n"
                                 "Nope ( 1 )\n"
                                 "\xE2\x86\x92 error: Unknown function\n"
                                 "```\n"
                                 "````markdown\n"
                                 "```fmx\n"
                                 "shown, not run\n"
                                 "```\n"
                                 "````\n";
    const std::vector<Block> blocks = tglot_docs::readExamples(markdown, "t.md", "windows");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].line, 2);
    EXPECT_EQ(blocks[0].options, std::vector<std::string>{"--units"});
    struct Row {
        int line;
        const char* expression;
        bool fails;
        const char* result;
    };
    const Row rows[] = {
        {3, "Length ( \"ab\" )", false, "2"},
        {6, "\"\"", false, ""},
        {8, "TGlot_Version ( \"platform\" )", false, "Windows"},
        {12, "Nope ( 1 )", true, "Unknown function"},
    };
    ASSERT_EQ(blocks[0].examples.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].expression);
        const Example& example = blocks[0].examples[i];
        EXPECT_EQ(example.line, rows[i].line);
        EXPECT_EQ(example.expression, rows[i].expression);
        EXPECT_EQ(example.fails, rows[i].fails);
        EXPECT_EQ(example.result, rows[i].result);
    }
    const std::vector<Block> linux = tglot_docs::readExamples(markdown, "t.md", "linux");
    ASSERT_EQ(linux.size(), 1u);
    ASSERT_EQ(linux[0].examples.size(), std::size(rows));
    EXPECT_EQ(linux[0].examples[2].result, "Linux");
}

TEST(DocsExamples, AMalformedBlockIsAnErrorThatNamesItsLine) {
    struct Row {
        const char* label;
        std::string markdown;
        const char* message;
    };
    const Row rows[] = {
        {"an expression without a result", "```fmx\n1\n\"x\"\n\xE2\x86\x92 x\n```\n",
         "t.md:2: no result for the mac build"},
        {"only another build's result", "```fmx\n1\n\xE2\x86\x92 [windows] 1\n```\n",
         "t.md:2: no result for the mac build"},
        {"two results", "```fmx\n1\n\xE2\x86\x92 1\n\xE2\x86\x92 [mac] 1\n```\n",
         "t.md:2: more than one result for the mac build"},
        {"a result first", "```fmx\n\xE2\x86\x92 1\n```\n", "t.md:2: a result that follows no"},
        {"a block never closed", "x\n```fmx\n1\n\xE2\x86\x92 1\n", "t.md:2: the block opened"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        try {
            tglot_docs::readExamples(row.markdown, "t.md", "mac");
            ADD_FAILURE() << "read without an error";
        } catch (const tglot_docs::FormatError& error) {
            EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos)
                << error.what();
        }
    }
}

// ---- fmxhost's manual ----

using OptionSet = std::set<std::string>;

// The first word of text, when it is an option ("-e", "--plugins").
std::string optionIn(const std::string& text) {
    const std::string word = text.substr(0, text.find(' '));
    return word.size() > 1 && word[0] == '-' ? word : std::string();
}

void addOption(OptionSet& options, const std::string& text) {
    const std::string option = optionIn(text);
    if (!option.empty()) {
        options.insert(option);
    }
}

// The options that lines of the form "  -e, --eval EXPRESSION   what it does" introduce.
OptionSet helpOptions(const std::string& help) {
    OptionSet options;
    for (const std::string& line : linesOf(help)) {
        if (line.rfind("  -", 0) != 0) {
            continue;
        }
        const std::string head = line.substr(2, line.find("  ", 2) - 2);
        for (std::size_t at = 0; at != std::string::npos;) {
            const std::size_t comma = head.find(", ", at);
            addOption(options, head.substr(at, comma - at));
            at = comma == std::string::npos ? comma : comma + 2;
        }
    }
    return options;
}

// The options that the manual page sets in bold: \fB\-\-plugins\fR.
OptionSet manPageOptions(const std::string& page) {
    const std::string open = "\\fB\\-", close = "\\fR", dash = "\\-";
    OptionSet options;
    for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
        at += open.size() - dash.size();
        std::string bold = page.substr(at, page.find(close, at) - at);
        for (std::size_t d = bold.find(dash); d != std::string::npos; d = bold.find(dash, d)) {
            bold.replace(d, dash.size(), "-");
        }
        addOption(options, bold);
    }
    return options;
}

// The options that the rows of the manual's table of options name: | `--plugins PATH` | ... |.
OptionSet manualOptions(const std::string& manual) {
    OptionSet options;
    bool inOptions = false;
    for (const std::string& line : linesOf(manual)) {
        if (line.rfind("## ", 0) == 0) {
            inOptions = line == "## Options";
        } else if (inOptions && line.rfind("| `-", 0) == 0) {
            const std::string cell = line.substr(0, line.find(" |", 1));
            for (std::size_t open = cell.find('`'); open != std::string::npos;) {
                const std::size_t close = cell.find('`', open + 1);
                addOption(options, cell.substr(open + 1, close - open - 1));
                open = close == std::string::npos ? close : cell.find('`', close + 1);
            }
        }
    }
    return options;
}

// The version of the newest heading of CHANGES.md: "## 2.2, changes since …" gives "2.2".
std::string newestChangesVersion(const std::string& changes) {
    for (const std::string& line : linesOf(changes)) {
        if (line.rfind("## ", 0) == 0) {
            const std::string heading = line.substr(3);
            return heading.substr(0, heading.find_first_of(", "));
        }
    }
    return "";
}

TEST_F(DocsTest, TheChangelogsNewestVersionIsTheOneThePluginGives) {
    const std::string newest = newestChangesVersion(readText(TGLOT_CHANGES_FILE));
    ASSERT_FALSE(newest.empty()) << "no version heading (## ) in " << TGLOT_CHANGES_FILE;
    const Finished run = fmxhost({"-e", "TGlot_Version ( \"short\" )"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find_first_of("\r\n")), newest);
    EXPECT_EQ(newest, TGLOT_PROJECT_VERSION) << "the project's version in CMakeLists.txt";
}

// The guide's first heading titles Guide.html: it must name the plug-in and version it documents.
TEST_F(DocsTest, TheGuidesTitleIsThePluginsLongVersion) {
    const std::string guide = readText(fs::path(TGLOT_DOCS_DIR) / "guide.md");
    const Finished run = fmxhost({"-e", "TGlot_Version ( \"long\" )"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string title = "# " + run.out.substr(0, run.out.find_first_of("\r\n")) + ":";
    EXPECT_EQ(guide.substr(0, title.size()), title) << guide.substr(0, guide.find('\n'));
}

TEST_F(DocsTest, TheManualAndTheManualPageListTheOptionsOfTheHelpText) {
    const Finished help = fmxhost({"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    const OptionSet options = helpOptions(help.out);
    EXPECT_TRUE(options.count("--plugins") == 1 && options.count("-e") == 1) << help.out;
    const fs::path docs(TGLOT_DOCS_DIR);
    EXPECT_EQ(manualOptions(readText(docs / "fmxhost.md")), options);
    EXPECT_EQ(manPageOptions(readText(docs / "fmxhost.1")), options);
}

} // namespace
