#include "tools/logs/literal_text.h"

#include <charconv>
#include <cmath>

namespace logs {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool readJsLiteral(std::string_view line, std::size_t& at, std::u16string& out) {
    out.clear();
    if (at >= line.size() || line[at] != '"') return false;
    ++at;
    while (at < line.size()) {
        const char c = line[at++];
        if (c == '"') return true;
        if (c != '\\') {
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
            out += char16_t(c);
            continue;
        }
        if (at >= line.size()) return false;
        const char e = line[at++];
        switch (e) {
        case '\\': out += u'\\'; break;
        case '"': out += u'"'; break;
        case 'r': out += u'\r'; break;
        case 'n': out += u'\n'; break;
        case 'x':
        case 'u': {
            const std::size_t digits = e == 'x' ? 2 : 4;
            if (at + digits > line.size()) return false;
            unsigned value = 0;
            for (std::size_t k = 0; k < digits; ++k) {
                const int h = hexValue(line[at + k]);
                if (h < 0) return false;
                value = value * 16 + unsigned(h);
            }
            at += digits;
            out += char16_t(value);
            break;
        }
        default: return false;
        }
    }
    return false;
}

bool readVbString(std::string_view line, std::size_t& at, std::u16string& out) {
    out.clear();
    for (;;) {
        if (at < line.size() && line[at] == '"') {
            ++at;
            for (;;) {
                if (at >= line.size()) return false;
                const char c = line[at++];
                if (c == '"') {
                    if (at < line.size() && line[at] == '"') {
                        out += u'"';
                        ++at;
                        continue;
                    }
                    break;
                }
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
                out += char16_t(c);
            }
        } else if (skip(line, at, "vbLf")) {
            out += u'\n';
        } else if (skip(line, at, "vbCr")) {
            out += u'\r';
            // The closing CR ends the literal on the constant and a blank.
            if (line.substr(at, 3) != " & ") {
                if (at < line.size() && line[at] == ' ') ++at;
                return true;
            }
        } else if (skip(line, at, "ChrW(") || skip(line, at, "Chr(")) {
            // Decimal digits, no sign and no leading zero, up to 65535.
            const std::size_t start = at;
            uint32_t code = 0;
            while (at < line.size() && at - start < 6 && unsigned(line[at] - '0') < 10) code = code * 10 + uint32_t(line[at++] - '0');
            if (at == start || code > 0xFFFF || (line[start] == '0' && at - start > 1) || !skip(line, at, ")")) return false;
            out += char16_t(code);
        } else {
            return false;
        }
        if (!skip(line, at, " & ")) return true;
    }
}

void appendInteger(std::string& out, int64_t value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

bool readInteger(std::string_view line, std::size_t& at, int64_t& value) {
    std::size_t start = at;
    if (at < line.size() && line[at] == '-') ++at;
    std::size_t digitsStart = at;
    while (at < line.size() && at - digitsStart < 12 && line[at] >= '0' && line[at] <= '9') ++at;
    if (at == digitsStart) return false;
    // No leading zeros: the plug-in writes none.
    if (line[digitsStart] == '0' && at - digitsStart > 1) return false;
    const auto result = std::from_chars(line.data() + start, line.data() + at, value);
    return result.ec == std::errc() && result.ptr == line.data() + at;
}

bool readDouble(std::string_view line, std::size_t& at, double& value) {
    if (skip(line, at, "NaN")) {
        value = std::nan("");
        return true;
    }
    if (skip(line, at, "Infinity")) {
        value = INFINITY;
        return true;
    }
    if (skip(line, at, "-Infinity")) {
        value = -INFINITY;
        return true;
    }
    const std::size_t start = at;
    if (at < line.size() && line[at] == '-') ++at;
    const std::size_t digitsStart = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
    if (at == digitsStart || !skip(line, at, ".")) return false;
    for (int k = 0; k < 6; ++k, ++at)
        if (at >= line.size() || line[at] < '0' || line[at] > '9') return false;
    const auto result = std::from_chars(line.data() + start, line.data() + at, value);
    return result.ec == std::errc() && result.ptr == line.data() + at;
}

}  // namespace logs
