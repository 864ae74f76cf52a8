// The calculation language's syntax: text literals in quotation marks (with the escapes \" \\ \¶
// and a bare ¶ for a carriage return), numbers, "&" between operands, and function calls
// Name ( a ; b ) with blanks anywhere between tokens. Parsing builds the whole tree before
// anything is called, so a syntax error has no side effects; it fails with the position (in code
// units from 1) and what was expected there.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_EXPRESSION_PARSER_H
#define TGLOT_HOSTSIM_FMWRAPPER_EXPRESSION_PARSER_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim::detail {

struct ExprNode {
    enum class Kind { Text, Number, Concat, Call };
    Kind kind = Kind::Text;
    std::u16string text;      // the literal's text, the number's decimal form, the call's name
    std::size_t position = 0; // of the node's first token, in code units from 1
    std::vector<ExprNode> operands; // of "&", or a call's arguments
};

// An evaluation that fails: its non-zero code and the message that says why.
class EvaluationFailure : public std::runtime_error {
public:
    EvaluationFailure(std::int16_t code, const std::string& message)
        : std::runtime_error(message), code_(code) {}
    std::int16_t code() const { return code_; }

private:
    std::int16_t code_;
};

// The tree of a whole expression; throws EvaluationFailure for a syntax error or for calls nested
// deeper than the host allows.
ExprNode parseExpression(std::u16string_view source);

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_EXPRESSION_PARSER_H
