// The old-style strings-file reader: the text is decoded by its byte-order mark, then read as a
// sequence of entries by a small recursive-descent parser that stops at the first fault.
#include "strings_file.h"

#include "utf.h"

#include <optional>

namespace hostsim::cf {
namespace {

constexpr unsigned char kUtf16LeMark[] = {0xFF, 0xFE};
constexpr unsigned char kUtf16BeMark[] = {0xFE, 0xFF};
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr int kMaxHexDigits = 4;
constexpr int kMaxOctalDigits = 3;

// A fault in the file, at a position of its decoded text.
struct Malformed {
    std::size_t at;
    std::string what;
};

template <std::size_t N>
bool startsWith(std::string_view bytes, const unsigned char (&mark)[N]) {
    if (bytes.size() < N) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<unsigned char>(bytes[i]) != mark[i]) {
            return false;
        }
    }
    return true;
}

std::u16string decodeUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) {
        throw Malformed{0, "UTF-16 text with an odd number of bytes"};
    }
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(
            static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    if (!utf::isWellFormedUtf16(units)) {
        throw Malformed{0, "not valid UTF-16 (a lone surrogate)"};
    }
    return units;
}

std::u16string decodeText(std::string_view bytes) {
    if (startsWith(bytes, kUtf16LeMark)) {
        return decodeUtf16(bytes.substr(sizeof kUtf16LeMark), false);
    }
    if (startsWith(bytes, kUtf16BeMark)) {
        return decodeUtf16(bytes.substr(sizeof kUtf16BeMark), true);
    }
    if (startsWith(bytes, kUtf8Mark)) {
        bytes.remove_prefix(sizeof kUtf8Mark);
    }
    std::optional<std::u16string> text = utf::toUtf16(bytes, utf::IllFormed::Refuse);
    if (!text) {
        throw Malformed{0, "not valid UTF-8"};
    }
    return *std::move(text);
}

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
           c == 0x2028 || c == 0x2029;
}

bool isUnquotedChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'.' || c == u'-' || c == u'$' || c == u':';
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

bool isOctal(char16_t c) {
    return c >= u'0' && c <= u'7';
}

class Parser {
public:
    explicit Parser(std::u16string_view text) : text_(text) {}

    StringsTable entries() {
        StringsTable table;
        for (skipBlanks(); !atEnd(); skipBlanks()) {
            std::u16string key = readString("a key");
            skipBlanks();
            std::u16string value = key;
            if (peek() == u'=') {
                ++at_;
                skipBlanks();
                value = readString("a value after '='");
                skipBlanks();
            }
            expect(u';', "';' after an entry");
            table.insert_or_assign(std::move(key), std::move(value));
        }
        return table;
    }

private:
    bool atEnd() const { return at_ >= text_.size(); }
    char16_t peek(std::size_t ahead = 0) const {
        return at_ + ahead < text_.size() ? text_[at_ + ahead] : u'\0';
    }
    [[noreturn]] void fail(std::string what) const { throw Malformed{at_, std::move(what)}; }

    void expect(char16_t c, const char* what) {
        if (atEnd() || peek() != c) {
            fail(std::string("expected ") + what);
        }
        ++at_;
    }

    void skipBlanks() {
        while (!atEnd()) {
            if (isSpace(peek())) {
                ++at_;
            } else if (peek() == u'/' && peek(1) == u'/') {
                while (!atEnd() && peek() != u'\n' && peek() != u'\r') {
                    ++at_;
                }
            } else if (peek() == u'/' && peek(1) == u'*') {
                skipBlockComment();
            } else {
                return;
            }
        }
    }

    void skipBlockComment() {
        const std::size_t end = text_.find(u"*/", at_ + 2);
        if (end == std::u16string_view::npos) {
            fail("a comment that is not closed");
        }
        at_ = end + 2;
    }

    std::u16string readString(const char* what) {
        if (!atEnd() && (peek() == u'"' || peek() == u'\'')) {
            return readQuoted();
        }
        if (!atEnd() && isUnquotedChar(peek())) {
            return readUnquoted();
        }
        fail(std::string("expected ") + what);
    }

    std::u16string readUnquoted() {
        const std::size_t start = at_;
        while (!atEnd() && isUnquotedChar(peek())) {
            ++at_;
        }
        return std::u16string(text_.substr(start, at_ - start));
    }

    std::u16string readQuoted() {
        const std::size_t start = at_;
        const char16_t quote = text_[at_++];
        std::u16string out;
        while (!atEnd() && peek() != quote) {
            const char16_t c = text_[at_++];
            out.push_back(c == u'\\' ? readEscape() : c);
        }
        if (atEnd()) {
            at_ = start;
            fail("a quoted string that is not closed");
        }
        ++at_;
        return out;
    }

    // The character an escape stands for; the backslash has been read.
    char16_t readEscape() {
        if (atEnd()) {
            fail("a backslash at the end of the file");
        }
        const char16_t c = text_[at_++];
        switch (c) {
        case u'n':
            return u'\n';
        case u't':
            return u'\t';
        case u'r':
            return u'\r';
        case u'a':
            return u'\a';
        case u'b':
            return u'\b';
        case u'f':
            return u'\f';
        case u'v':
            return u'\v';
        case u'u':
        case u'U':
            return readHexEscape();
        default:
            break;
        }
        if (isOctal(c)) {
            --at_;
            return readOctalEscape();
        }
        return c;
    }

    char16_t readHexEscape() {
        unsigned value = 0;
        int digits = 0;
        for (; digits < kMaxHexDigits && !atEnd() && hexValue(peek()) >= 0; ++digits) {
            value = value * 16 + static_cast<unsigned>(hexValue(text_[at_++]));
        }
        if (digits == 0) {
            fail("\\u or \\U without hex digits");
        }
        return static_cast<char16_t>(value);
    }

    char16_t readOctalEscape() {
        unsigned value = 0;
        for (int digits = 0; digits < kMaxOctalDigits && !atEnd() && isOctal(peek()); ++digits) {
            value = value * 8 + static_cast<unsigned>(text_[at_++] - u'0');
        }
        return static_cast<char16_t>(value);
    }

    std::u16string_view text_;
    std::size_t at_ = 0;
};

std::string describe(std::u16string_view text, const Malformed& fault) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < fault.at && i < text.size(); ++i) {
        line += text[i] == u'\n' ? 1 : 0;
    }
    return "line " + std::to_string(line) + ": " + fault.what;
}

} // namespace

StringsFile parseStringsFile(std::string_view bytes) {
    StringsFile file;
    std::u16string text;
    try {
        text = decodeText(bytes);
        file.entries = Parser(text).entries();
    } catch (const Malformed& fault) {
        file.entries.clear();
        file.error = describe(text, fault);
    }
    return file;
}

} // namespace hostsim::cf
