// A recursive-descent parser of the calculation language. Recursion follows the nesting of
// calls only, which is held to the host's limit, so no expression can exhaust the stack.
#include "expression_parser.h"

#include "decimal.h"
#include "hostsim/fmwrapper/hostsim.h"
#include "utf.h"

namespace hostsim::detail {
namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kBackslash = u'\\';
constexpr char16_t kPilcrow = u'\u00B6';
constexpr char16_t kCarriageReturn = u'\r';

constexpr const char* kExpectOperand = "a text, a number or a function call";

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool isNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}
bool isNamePart(char16_t c) {
    return isNameStart(c) || isDigit(c);
}

// The character a backslash escape stands for; a backslash before anything else is itself.
bool escapedCharacter(char16_t next, char16_t& out) {
    switch (next) {
    case kQuote:
    case kBackslash:
    case kPilcrow:
        out = next;
        return true;
    default:
        return false;
    }
}

class Parser {
public:
    explicit Parser(std::u16string_view source) : source_(source) {}

    ExprNode parseWhole() {
        ExprNode tree = parseConcat(0);
        skipBlanks();
        if (!atEnd()) {
            failExpected("\"&\" or the end");
        }
        return tree;
    }

private:
    ExprNode parseConcat(int depth) {
        ExprNode first = parseOperand(depth);
        skipBlanks();
        if (atEnd() || peek() != u'&') {
            return first;
        }
        ExprNode concat{ExprNode::Kind::Concat, {}, first.position, {}};
        concat.operands.push_back(std::move(first));
        while (!atEnd() && peek() == u'&') {
            ++pos_;
            concat.operands.push_back(parseOperand(depth));
            skipBlanks();
        }
        return concat;
    }

    ExprNode parseOperand(int depth) {
        skipBlanks();
        if (atEnd()) {
            failExpected(kExpectOperand);
        }
        const char16_t c = peek();
        if (c == kQuote) {
            return parseText();
        }
        if (isDigit(c) || (c == u'-' && pos_ + 1 < source_.size() && isDigit(source_[pos_ + 1]))) {
            return parseNumber();
        }
        if (isNameStart(c)) {
            return parseCall(depth);
        }
        failExpected(kExpectOperand);
    }

    ExprNode parseText() {
        ExprNode node{ExprNode::Kind::Text, {}, position(), {}};
        ++pos_; // the opening quotation mark
        while (!atEnd() && peek() != kQuote) {
            node.text.push_back(takeTextUnit());
        }
        if (atEnd()) {
            failExpected("a closing quotation mark");
        }
        ++pos_;
        return node;
    }

    char16_t takeTextUnit() {
        const char16_t c = source_[pos_++];
        char16_t escaped = 0;
        if (c == kBackslash && !atEnd() && escapedCharacter(peek(), escaped)) {
            ++pos_;
            return escaped;
        }
        return c == kPilcrow ? kCarriageReturn : c;
    }

    ExprNode parseNumber() {
        const std::size_t start = pos_;
        if (peek() == u'-') {
            ++pos_;
        }
        skipDigits();
        if (!atEnd() && peek() == u'.' && pos_ + 1 < source_.size() && isDigit(source_[pos_ + 1])) {
            ++pos_;
            skipDigits();
        }
        const auto value = Decimal::parse(source_.substr(start, pos_ - start));
        return ExprNode{ExprNode::Kind::Number, value->text16(), start + 1, {}};
    }

    ExprNode parseCall(int depth) {
        ExprNode node{ExprNode::Kind::Call, {}, position(), {}};
        while (!atEnd() && isNamePart(peek())) {
            node.text.push_back(source_[pos_++]);
        }
        skipBlanks();
        expect(u'(', "\"(\"");
        if (depth + 1 > kMaxCallDepth) {
            throw EvaluationFailure(code::kNestingTooDeep,
                                    "Calls nested deeper than " + std::to_string(kMaxCallDepth) +
                                        " at position " + std::to_string(node.position));
        }
        skipBlanks();
        if (!atEnd() && peek() == u')') {
            ++pos_;
            return node;
        }
        for (;;) {
            node.operands.push_back(parseConcat(depth + 1));
            skipBlanks();
            if (!atEnd() && peek() == u';') {
                ++pos_;
                continue;
            }
            expect(u')', "\";\" or \")\"");
            return node;
        }
    }

    void expect(char16_t c, const char* description) {
        if (atEnd() || peek() != c) {
            failExpected(description);
        }
        ++pos_;
    }

    [[noreturn]] void failExpected(const char* description) const {
        const std::string found =
            atEnd() ? "the end" : "\"" + utf::toUtf8(source_.substr(pos_, 1)) + "\"";
        throw EvaluationFailure(code::kSyntaxError, "Syntax error at position " +
                                                        std::to_string(position()) + ": expected " +
                                                        description + ", found " + found);
    }

    void skipBlanks() {
        while (!atEnd() && isBlank(peek())) {
            ++pos_;
        }
    }
    void skipDigits() {
        while (!atEnd() && isDigit(peek())) {
            ++pos_;
        }
    }
    bool atEnd() const { return pos_ >= source_.size(); }
    char16_t peek() const { return source_[pos_]; }
    std::size_t position() const { return pos_ + 1; }

    std::u16string_view source_;
    std::size_t pos_ = 0;
};

} // namespace

ExprNode parseExpression(std::u16string_view source) {
    return Parser(source).parseWhole();
}

} // namespace hostsim::detail
