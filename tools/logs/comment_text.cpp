/*
 * Decodes the text to UTF-16 units, then appends each character to the caller's string in ASCII
 * alone; commentText does the same into a new string.
 */
#include "tools/logs/comment_text.h"

#include <cstdint>
#include <cstdio>

#include "basix/utf8.h"
#include "tools/logs/literal_text.h"

namespace logs {

void appendCommentText(std::string& out, std::string_view text) {
    const std::u16string units = Basix::utf8::decode(text);
    for (std::size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = Basix::utf8::joinSurrogates(units[i], units[i + 1]), ++i;
        // Doubling the backslash keeps text that already reads \x0A apart from an escaped line
        // feed, which comes out as \x0A.
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char escape[16];
            std::snprintf(escape, sizeof escape, c < 0x80 ? "\\x%02X" : "\\u{%X}", unsigned(c));
            out += escape;
        }
    }
}

std::string commentText(std::string_view text) {
    std::string out;
    appendCommentText(out, text);
    return out;
}

}  // namespace logs
