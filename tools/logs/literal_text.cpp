#include "tools/logs/literal_text.h"

#include <charconv>
#include <cmath>

namespace logs {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

bool isControl(char16_t unit) { return unit < 0x20 || unit == 0x7F; }
bool isPlain(char16_t unit) { return unit >= 0x20 && unit < 0x7F; }

void appendUnitDecimal(std::string& out, unsigned value) {
    char digits[8];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendJoined(std::string& out, const char* function, char16_t unit) {
    out += "\" & ";
    out += function;
    out += '(';
    appendUnitDecimal(out, unit);
    out += ") & \"";
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendHex(std::string& out, uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += hexDigits[(value >> shift) & 0xF];
}

// The literal of both languages; `pairs` writes a surrogate pair as the
// code point it stands for.
void appendEscapedLiteral(std::string& out, std::u16string_view text, bool pairs) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isPlain(unit)) {
            if (unit == u'\\') out += "\\\\";
            else if (unit == u'"') out += "\\\"";
            else out += char(unit);
        } else if (unit == u'\r') {
            out += "\\r";
        } else if (unit == u'\n') {
            out += "\\n";
        } else if (isControl(unit)) {
            out += "\\x";
            appendHex(out, unit, 2);
        } else if (pairs && isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            out += "\\U";
            appendHex(out, 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (uint32_t(text[++i]) - 0xDC00), 8);
        } else {
            out += "\\u";
            appendHex(out, unit, 4);
        }
    }
    out += '"';
}

}  // namespace

void appendJsLiteral(std::string& out, std::u16string_view text) { appendEscapedLiteral(out, text, false); }

void appendPyLiteral(std::string& out, std::u16string_view text) { appendEscapedLiteral(out, text, true); }

void appendVbTextLiteral(std::string& out, std::u16string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'"') {
            out += "\"\"";
        } else if (isPlain(unit)) {
            out += char(unit);
        } else if (unit == u'\r') {
            if (i + 1 == text.size()) {
                out += "\" & vbCr ";
                return;
            }
            out += "\" & vbCr & \"";
        } else if (unit == u'\n') {
            out += "\" & vbLf & \"";
        } else {
            appendJoined(out, isControl(unit) ? "Chr" : "ChrW", unit);
        }
    }
    out += '"';
}

std::size_t vbTextTerms(std::u16string_view text) {
    std::size_t terms = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isPlain(unit)) continue;
        terms += unit == u'\r' && i + 1 == text.size() ? 1 : 2;
    }
    return terms;
}

void appendVbIdLiteral(std::string& out, std::u16string_view text) {
    out += '"';
    for (char16_t unit : text) {
        if (unit == u'"') out += "\"\"";
        else if (isPlain(unit)) out += char(unit);
        else appendJoined(out, isControl(unit) ? "Chr" : "ChrW", unit);
    }
    out += '"';
}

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

void appendFixed6(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    out.append(digits, result.ptr);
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
