#include "scriptgen/literals.h"

#include "basix/text_scan.h"

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

bool isControl(char16_t unit) { return unit < 0x20 || unit == 0x7F; }

template <std::size_t N>
void appendLiteral(ByteBuffer& out, const char (&text)[N]) {
    out.append(text, N - 1);
}

void appendHex(ByteBuffer& out, unsigned value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(hexDigits[(value >> shift) & 0xF]);
}

void appendDecimalUnit(ByteBuffer& out, char16_t unit) {
    char digits[5];
    int count = 0;
    do {
        digits[count++] = char('0' + unit % 10);
        unit = char16_t(unit / 10);
    } while (unit != 0);
    while (count > 0) out.push_back(digits[--count]);
}

void appendVbChr(ByteBuffer& out, char16_t unit) {
    appendLiteral(out, "\" & Chr(");
    appendDecimalUnit(out, unit);
    appendLiteral(out, ") & \"");
}

// Chr means a different character in every code page above 0x7F, ChrW the
// same one everywhere.
void appendVbChrW(ByteBuffer& out, char16_t unit) {
    appendLiteral(out, "\" & ChrW(");
    appendDecimalUnit(out, unit);
    appendLiteral(out, ") & \"");
}

// A stretch of units that needs no escape (printable ASCII), copied in one append.
void appendRun(ByteBuffer& out, const unsigned char* units, std::size_t count) {
    out.append(reinterpret_cast<const char*>(units), count);
}
void appendRun(ByteBuffer& out, const char16_t* units, std::size_t count) {
    Basix::scan::narrowAscii(units, count, out.room(count));
    out.commit(count);
}

// Every literal is the same walk: the stretches of printable ASCII that need
// no escape are copied whole (found a vector at a time), and each unit
// between them is written by the language's `escape`, which returns false
// when that unit has ended the literal (VBScript's closing CR). The loops run
// once per storage width of the text (bytes or UTF-16 units).
template <class Unit, class Escape>
void literal(ByteBuffer& out, const Unit* text, std::size_t n, char special, Escape escape) {
    out.push_back('"');
    std::size_t i = 0;
    while (i < n) {
        const std::size_t run = Basix::scan::plainRun(text + i, n - i, special, '"');
        appendRun(out, text + i, run);
        i += run;
        if (i >= n) break;
        const char16_t unit = text[i++];
        if (!escape(unit, i == n)) return;
    }
    out.push_back('"');
}

template <class Unit>
void jsLiteral(ByteBuffer& out, const Unit* text, std::size_t n) {
    literal(out, text, n, '\\', [&](char16_t unit, bool) {
        switch (unit) {
        case u'\\': appendLiteral(out, "\\\\"); break;
        case u'"': appendLiteral(out, "\\\""); break;
        case u'\r': appendLiteral(out, "\\r"); break;
        case u'\n': appendLiteral(out, "\\n"); break;
        default:
            if (isControl(unit)) {
                appendLiteral(out, "\\x");
                appendHex(out, unit, 2);
            } else {
                appendLiteral(out, "\\u");
                appendHex(out, unit, 4);
            }
        }
        return true;
    });
}

template <class Unit>
void vbTextLiteral(ByteBuffer& out, const Unit* text, std::size_t n) {
    literal(out, text, n, '"', [&](char16_t unit, bool last) {
        if (unit == u'"') {
            appendLiteral(out, "\"\"");
        } else if (unit == u'\r') {
            // A closing carriage return ends the expression on the constant
            // itself, without a trailing empty literal.
            if (last) {
                appendLiteral(out, "\" & vbCr ");
                return false;
            }
            appendLiteral(out, "\" & vbCr & \"");
        } else if (unit == u'\n') {
            appendLiteral(out, "\" & vbLf & \"");
        } else if (isControl(unit)) {
            appendVbChr(out, unit);
        } else {
            appendVbChrW(out, unit);
        }
        return true;
    });
}

// Every unit that the text literal joins in instead of quoting adds two
// terms (itself and the quoted piece after it), except a closing CR, which
// ends the expression.
template <class Unit>
std::size_t vbTextTerms(const Unit* text, std::size_t n) {
    std::size_t terms = 1;
    std::size_t i = 0;
    while (i < n) {
        i += Basix::scan::plainRun(text + i, n - i, '"', '"');
        if (i >= n) break;
        const char16_t unit = text[i++];
        if (unit == u'"') continue;
        terms += unit == u'\r' && i == n ? 1 : 2;
    }
    return terms;
}

template <class Unit>
void vbIdentifierLiteral(ByteBuffer& out, const Unit* text, std::size_t n) {
    literal(out, text, n, '"', [&](char16_t unit, bool) {
        if (unit == u'"') appendLiteral(out, "\"\"");
        else if (isControl(unit)) appendVbChr(out, unit);
        else appendVbChrW(out, unit);
        return true;
    });
}

}  // namespace

void appendJsLiteral(ByteBuffer& out, const Basix::String& text) {
    out.reserve(out.size() + text.length() + 2);
    text.visit([&](const auto* units, std::size_t n) { jsLiteral(out, units, n); });
}

void appendVbTextLiteral(ByteBuffer& out, const Basix::String& text, std::size_t start,
                         std::size_t count) {
    text.visit([&](const auto* units, std::size_t n) {
        const std::size_t from = start < n ? start : n;
        const std::size_t length = count < n - from ? count : n - from;
        out.reserve(out.size() + length + 2);
        vbTextLiteral(out, units + from, length);
    });
}

std::size_t vbTextLiteralTerms(const Basix::String& text) {
    return text.visit([](const auto* units, std::size_t n) { return vbTextTerms(units, n); });
}

void appendVbIdentifierLiteral(ByteBuffer& out, const Basix::String& text) {
    text.visit([&](const auto* units, std::size_t n) { vbIdentifierLiteral(out, units, n); });
}
