#include "scriptgen/literals.h"

#include <cstring>

#include "basix/text_scan.h"

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

// Every escape of either language is shorter than this.
constexpr std::size_t longestEscape = 32;

bool isControl(char16_t unit) { return unit < 0x20 || unit == 0x7F; }

// The escapes are written through a pointer into room reserved for the
// longest one, so a text full of them costs no capacity check per byte.
template <std::size_t N>
char* put(char* at, const char (&text)[N]) {
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

char* putHex(char* at, unsigned value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) *at++ = hexDigits[(value >> shift) & 0xF];
    return at;
}

char* putDecimalUnit(char* at, char16_t unit) {
    char digits[5];
    int count = 0;
    do {
        digits[count++] = char('0' + unit % 10);
        unit = char16_t(unit / 10);
    } while (unit != 0);
    while (count > 0) *at++ = digits[--count];
    return at;
}

char* putVbChr(char* at, char16_t unit) {
    return put(putDecimalUnit(put(at, "\" & Chr("), unit), ") & \"");
}

// Chr means a different character in every code page above 0x7F, ChrW the
// same one everywhere.
char* putVbChrW(char* at, char16_t unit) {
    return put(putDecimalUnit(put(at, "\" & ChrW("), unit), ") & \"");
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
#ifdef BASIX_SCAN_SSE2
        if (n - i >= 16) {
            // All sixteen bytes are written; the plain ones before the first
            // unit that needs an escape are kept.
            const unsigned plain = Basix::scan::storePlain16(text + i, special, '"', out.room(16));
            const std::size_t kept = plain == 0xFFFF ? 16 : Basix::scan::firstClear(int(plain));
            out.commit(kept);
            i += kept;
            if (kept == 16) continue;
        } else
#endif
        {
            const std::size_t run = Basix::scan::plainRun(text + i, n - i, special, '"');
            appendRun(out, text + i, run);
            i += run;
            if (i >= n) break;
        }
        const char16_t unit = text[i++];
        char* const start = out.room(longestEscape);
        char* at = start;
        const bool open = escape(unit, i == n, at);
        out.commit(std::size_t(at - start));
        if (!open) return;
    }
    out.push_back('"');
}

template <class Unit>
void jsLiteral(ByteBuffer& out, const Unit* text, std::size_t n) {
    literal(out, text, n, '\\', [](char16_t unit, bool, char*& at) {
        switch (unit) {
        case u'\\': at = put(at, "\\\\"); break;
        case u'"': at = put(at, "\\\""); break;
        case u'\r': at = put(at, "\\r"); break;
        case u'\n': at = put(at, "\\n"); break;
        default:
            if (isControl(unit)) at = putHex(put(at, "\\x"), unit, 2);
            else at = putHex(put(at, "\\u"), unit, 4);
        }
        return true;
    });
}

template <class Unit>
void vbTextLiteral(ByteBuffer& out, const Unit* text, std::size_t n) {
    literal(out, text, n, '"', [](char16_t unit, bool last, char*& at) {
        if (unit == u'"') {
            at = put(at, "\"\"");
        } else if (unit == u'\r') {
            // A closing carriage return ends the expression on the constant
            // itself, without a trailing empty literal.
            if (last) {
                at = put(at, "\" & vbCr ");
                return false;
            }
            at = put(at, "\" & vbCr & \"");
        } else if (unit == u'\n') {
            at = put(at, "\" & vbLf & \"");
        } else if (isControl(unit)) {
            at = putVbChr(at, unit);
        } else {
            at = putVbChrW(at, unit);
        }
        return true;
    });
}

// Every unit that the text literal joins in instead of quoting adds two
// terms (itself and the quoted piece after it), except a closing CR, which
// ends the expression.
template <class Unit>
std::size_t vbTextTerms(const Unit* text, std::size_t n, std::size_t stopAbove) {
    std::size_t terms = 1;
    std::size_t i = 0;
    while (i < n && terms <= stopAbove) {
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
    literal(out, text, n, '"', [](char16_t unit, bool, char*& at) {
        if (unit == u'"') at = put(at, "\"\"");
        else if (isControl(unit)) at = putVbChr(at, unit);
        else at = putVbChrW(at, unit);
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

std::size_t vbTextLiteralTerms(const Basix::String& text, std::size_t stopAbove) {
    return text.visit([&](const auto* units, std::size_t n) { return vbTextTerms(units, n, stopAbove); });
}

void appendVbIdentifierLiteral(ByteBuffer& out, const Basix::String& text) {
    text.visit([&](const auto* units, std::size_t n) { vbIdentifierLiteral(out, units, n); });
}
