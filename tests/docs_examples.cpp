// Reading the documentation's examples out of its markdown (the form is docs/README.md's).
#include "docs_examples.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string_view>

namespace tglot_docs {

namespace {

constexpr std::string_view kFence = "```"; // the shortest fence
constexpr std::string_view kExampleInfo = "fmx";
constexpr std::string_view kResultMark = "\xE2\x86\x92"; // →
constexpr std::string_view kFailureWord = "error: ";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

// A result line as written: the build it is for (empty: every build) and what it shows.
struct ResultLine {
    std::string build;
    bool fails = false;
    std::string text;
};

ResultLine resultLine(std::string_view line) {
    std::string_view rest = line.substr(kResultMark.size());
    if (startsWith(rest, " ")) {
        rest.remove_prefix(1);
    }
    ResultLine result;
    if (startsWith(rest, "[")) {
        const auto close = rest.find("] ");
        if (close != std::string_view::npos) {
            result.build = std::string(rest.substr(1, close - 1));
            rest.remove_prefix(close + 2);
        }
    }
    if (startsWith(rest, kFailureWord)) {
        result.fails = true;
        rest.remove_prefix(kFailureWord.size());
    }
    result.text = std::string(rest);
    return result;
}

class Reader {
public:
    Reader(std::string source, std::string build)
        : source_(std::move(source)), build_(std::move(build)) {}

    // A fence is a run of three or more backticks; the block it opens ends at a line of as many
    // backticks or more and nothing else, so a shorter or tagged run inside it is content.
    void take(std::string_view line, int number) {
        number_ = number;
        const std::size_t ticks = std::min(line.find_first_not_of('`'), line.size());
        const std::string_view info = trimmed(line.substr(ticks));
        if (!inFence_ && ticks >= kFence.size()) {
            open(info, ticks);
        } else if (inFence_ && ticks >= fenceTicks_ && info.empty()) {
            close();
        } else if (inExamples_ && !trimmed(line).empty()) {
            exampleLine(line);
        }
    }

    std::vector<Block> finish() {
        if (inFence_) {
            fail(openedAt_, "the block opened here is never closed");
        }
        return std::move(blocks_);
    }

private:
    [[noreturn]] void fail(int line, const std::string& what) const {
        throw FormatError(source_ + ":" + std::to_string(line) + ": " + what);
    }

    void close() {
        endExpression();
        inFence_ = inExamples_ = false;
    }

    void open(std::string_view info, std::size_t ticks) {
        inFence_ = true;
        fenceTicks_ = ticks;
        openedAt_ = number_;
        const std::vector<std::string> parts = words(info);
        inExamples_ = !parts.empty() && parts[0] == kExampleInfo;
        if (inExamples_) {
            blocks_.push_back(Block{number_, {parts.begin() + 1, parts.end()}, {}});
        }
    }

    void exampleLine(std::string_view line) {
        if (!startsWith(line, kResultMark)) {
            endExpression();
            pending_ = Example{number_, std::string(line), false, {}};
            results_.clear();
            return;
        }
        if (!pending_) {
            fail(number_, "a result that follows no expression");
        }
        results_.push_back(resultLine(line));
    }

    // The pending expression with the one result of this build.
    void endExpression() {
        if (!pending_) {
            return;
        }
        std::optional<ResultLine> chosen;
        for (const ResultLine& result : results_) {
            if (!result.build.empty() && result.build != build_) {
                continue;
            }
            if (chosen) {
                fail(pending_->line, "more than one result for the " + build_ + " build");
            }
            chosen = result;
        }
        if (!chosen) {
            fail(pending_->line, "no result for the " + build_ + " build");
        }
        pending_->fails = chosen->fails;
        pending_->result = chosen->text;
        blocks_.back().examples.push_back(*pending_);
        pending_.reset();
    }

    std::string source_;
    std::string build_;
    int number_ = 0;
    int openedAt_ = 0;
    std::size_t fenceTicks_ = 0;
    bool inFence_ = false;
    bool inExamples_ = false;
    std::optional<Example> pending_;
    std::vector<ResultLine> results_;
    std::vector<Block> blocks_;
};

} // namespace

std::vector<Block> readExamples(const std::string& markdown, const std::string& source,
                                const std::string& build) {
    Reader reader(source, build);
    std::istringstream in(markdown);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        reader.take(line, ++number);
    }
    return reader.finish();
}

} // namespace tglot_docs
