#include "scriptgen/literals.h"

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool isControl(char16_t unit) { return unit < 0x20 || unit == 0x7F; }

void appendLiteral(Basix::String& out, const char* text) {
    out += text;
}

void appendHex(Basix::String& out, unsigned value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += char16_t(hexDigits[(value >> shift) & 0xF]);
}

void appendDecimalUnit(Basix::String& out, char16_t unit) {
    char digits[5];
    int count = 0;
    do {
        digits[count++] = char('0' + unit % 10);
        unit = char16_t(unit / 10);
    } while (unit != 0);
    while (count > 0) out += char16_t(digits[--count]);
}

void appendVbChr(Basix::String& out, char16_t unit) {
    appendLiteral(out, "\" & Chr(");
    appendDecimalUnit(out, unit);
    appendLiteral(out, ") & \"");
}

// A unit that UTF-8 cannot carry (an unpaired surrogate) is joined in by its
// code, so the text survives the log exactly.
void appendVbChrW(Basix::String& out, char16_t unit) {
    appendLiteral(out, "\" & ChrW(");
    appendDecimalUnit(out, unit);
    appendLiteral(out, ") & \"");
}

}  // namespace

void appendJsLiteral(Basix::String& out, const Basix::String& text) {
    const std::size_t n = text.length();
    out.reserve(out.length() + n + 2);
    out += u'"';
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t unit = text[i];
        switch (unit) {
        case u'\\': appendLiteral(out, "\\\\"); continue;
        case u'"': appendLiteral(out, "\\\""); continue;
        case u'\r': appendLiteral(out, "\\r"); continue;
        case u'\n': appendLiteral(out, "\\n"); continue;
        case 0x2028: appendLiteral(out, "\\u2028"); continue;
        case 0x2029: appendLiteral(out, "\\u2029"); continue;
        default: break;
        }
        if (isControl(unit)) {
            appendLiteral(out, "\\x");
            appendHex(out, unit, 2);
        } else if (isHighSurrogate(unit) && i + 1 < n && isLowSurrogate(text[i + 1])) {
            out += unit;
            out += text[++i];
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            // Unpaired: the log's UTF-8 cannot carry it, the escape can.
            appendLiteral(out, "\\u");
            appendHex(out, unit, 4);
        } else {
            out += unit;
        }
    }
    out += u'"';
}

void appendVbTextLiteral(Basix::String& out, const Basix::String& text) {
    const std::size_t n = text.length();
    out.reserve(out.length() + n + 2);
    out += u'"';
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t unit = text[i];
        if (unit == u'"') {
            appendLiteral(out, "\"\"");
        } else if (unit == u'\r') {
            // A closing carriage return ends the expression on the constant
            // itself, without a trailing empty literal.
            appendLiteral(out, i + 1 == n ? "\" & vbCr " : "\" & vbCr & \"");
            if (i + 1 == n) return;
        } else if (unit == u'\n') {
            appendLiteral(out, "\" & vbLf & \"");
        } else if (isControl(unit)) {
            appendVbChr(out, unit);
        } else if (isHighSurrogate(unit) && i + 1 < n && isLowSurrogate(text[i + 1])) {
            out += unit;
            out += text[++i];
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendVbChrW(out, unit);
        } else {
            out += unit;
        }
    }
    out += u'"';
}

void appendVbIdentifierLiteral(Basix::String& out, const Basix::String& text) {
    const std::size_t n = text.length();
    out += u'"';
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t unit = text[i];
        if (unit == u'"') {
            appendLiteral(out, "\"\"");
        } else if (isControl(unit)) {
            appendVbChr(out, unit);
        } else {
            out += unit;
        }
    }
    out += u'"';
}
