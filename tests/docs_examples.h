// The examples of the documentation, read from its markdown: every fenced block whose info string
// begins with `fmx` holds calculations, each on a line of its own and followed by the result it
// shows (docs/README.md describes the form). The rest of the info string is fmxhost's options
// for the block. A malformed block is an error that names the file's line, never skipped.
#ifndef TGLOT_TESTS_DOCS_EXAMPLES_H
#define TGLOT_TESTS_DOCS_EXAMPLES_H

#include <stdexcept>
#include <string>
#include <vector>

namespace tglot_docs {

struct Example {
    int line = 0;           // of the expression, from 1
    std::string expression; // UTF-8, as fmxhost is given it
    bool fails = false;     // the evaluation fails: `result` is a fragment of its message
    std::string result;     // the result line this build shows
};

struct Block {
    int line = 0; // of the opening fence
    std::vector<std::string> options;
    std::vector<Example> examples; // those that apply to this build
};

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The blocks of one markdown text, with the results for `build` ("mac" or "windows"): a result
// line tagged for another build is left out, and an expression must end up with exactly one
// result. Throws FormatError naming `source` and the line.
std::vector<Block> readExamples(const std::string& markdown, const std::string& source,
                                const std::string& build);

} // namespace tglot_docs

#endif // TGLOT_TESTS_DOCS_EXAMPLES_H
