// Readable forms of code units, bytes, values and outcomes; see show.h.
#include "show.h"

#include <cstdio>

namespace tglot_fuzz {
namespace {

std::string HexList(const char* open, const char* close, int digits,
                    const std::vector<unsigned>& items) {
    std::string shown = open;
    for (std::size_t i = 0; i < items.size(); ++i) {
        char piece[8];
        std::snprintf(piece, sizeof piece, "%0*X", digits, items[i]);
        if (i > 0) {
            shown += ' ';
        }
        shown += piece;
    }
    return shown + close;
}

} // namespace

std::string Show(const std::u16string& units) {
    return HexList("[", "]", 4, std::vector<unsigned>(units.begin(), units.end()));
}

std::string Readable(const std::u16string& units) {
    std::string shown;
    for (const char16_t unit : units) {
        if (unit >= 0x20 && unit < 0x7F) {
            shown += static_cast<char>(unit);
        } else {
            char piece[12];
            std::snprintf(piece, sizeof piece, "\\u{%04X}", static_cast<unsigned>(unit));
            shown += piece;
        }
    }
    return shown;
}

std::string ShowBytes(const std::string& bytes) {
    std::vector<unsigned> items;
    for (const char byte : bytes) {
        items.push_back(static_cast<unsigned char>(byte));
    }
    return HexList("<", ">", 2, items);
}

std::string Show(const hostsim::Value& value) {
    if (value.kind == hostsim::Value::Kind::Number) {
        return "number " + std::string(value.text.begin(), value.text.end());
    }
    return "text " + Show(value.text) + " locale " + value.locale;
}

std::string Show(const hostsim::Outcome& outcome) {
    std::string shown = "code " + std::to_string(outcome.code) + ", " + Show(outcome.value);
    return outcome.message.empty() ? shown : shown + " (" + outcome.message + ")";
}

std::string Show(const std::vector<hostsim::Value>& values) {
    std::string shown = "(";
    for (std::size_t i = 0; i < values.size(); ++i) {
        shown += (i > 0 ? "; " : "") + Show(values[i]);
    }
    return shown + ")";
}

} // namespace tglot_fuzz
