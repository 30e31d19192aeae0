#include "forms/literals.h"

#include <array>
#include <cstring>

#include "basix/text_scan.h"
#include "forms/digit_pairs.h"
#include "forms/value_parts.h"

namespace forms {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

bool isControl(char16_t unit) { return unit < 0x20 || unit == 0x7F; }

// The escapes are written through a pointer into the line's room, reserved
// for the longest escapes (or measured), so a text full of them costs no
// check per byte.
template <std::size_t N>
char* put(char* at, const char (&text)[N]) {
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

// Two hex digits for each byte value: an escape is written with a table
// lookup or two (decimal digits: forms/digit_pairs.h) instead of a loop.
constexpr auto hexPairs = [] {
    std::array<char, 512> pairs{};
    for (unsigned v = 0; v < 256; ++v) {
        pairs[2 * v] = hexDigits[v >> 4];
        pairs[2 * v + 1] = hexDigits[v & 0xF];
    }
    return pairs;
}();

char* putHexByte(char* at, unsigned value) {
    std::memcpy(at, &hexPairs[2 * (value & 0xFF)], 2);
    return at + 2;
}
char* putHex4(char* at, char16_t unit) { return putHexByte(putHexByte(at, unsigned(unit) >> 8), unit); }

std::size_t decimalDigits(char16_t unit) {
    return unit < 10 ? 1 : unit < 100 ? 2 : unit < 1000 ? 3 : unit < 10000 ? 4 : 5;
}

char* putDecimalUnit(char* at, char16_t unit) {
    unsigned value = unit;
    const std::size_t digits = decimalDigits(unit);
    char* const end = at + digits;
    char* to = end;
    while (value >= 100) {
        to -= 2;
        std::memcpy(to, &decimalPairs[2 * (value % 100)], 2);
        value /= 100;
    }
    if (value >= 10) {
        to -= 2;
        std::memcpy(to, &decimalPairs[2 * value], 2);
    } else {
        *--to = char('0' + value);
    }
    return end;
}

char* putVbChr(char* at, char16_t unit) {
    return put(putDecimalUnit(put(at, "\" & Chr("), unit), ") & \"");
}

// Chr means a different character in every code page above 0x7F, ChrW the
// same one everywhere. Only units from 0x80 come here, so their code is the
// pair of its last two digits after one to three more. Inlined into the
// walks: accented prose takes it every few units.
FORMS_INLINE char* putVbChrW(char* at, char16_t unit) {
    at = put(at, "\" & ChrW(");
    const unsigned high = unsigned(unit) / 100;
    if (high >= 100) {
        std::memcpy(at, &decimalPairs[2 * (high / 10)], 2);
        at[2] = char('0' + high % 10);
        at += 3;
    } else if (high >= 10) {
        std::memcpy(at, &decimalPairs[2 * high], 2);
        at += 2;
    } else {
        *at++ = char('0' + high);
    }
    std::memcpy(at, &decimalPairs[2 * (unsigned(unit) % 100)], 2);
    return put(at + 2, ") & \"");
}

// A stretch of units that needs no escape (printable ASCII), copied whole.
char* putRun(char* at, const unsigned char* units, std::size_t count) {
    ByteBuffer::copyBytes(at, reinterpret_cast<const char*>(units), count);
    return at + count;
}
char* putRun(char* at, const char16_t* units, std::size_t count) {
    Basix::scan::narrowUnits(units, count, at);
    return at + count;
}

// Every literal is the same walk: the stretches of printable ASCII other
// than `special` and the double quote are copied whole (found a vector at a
// time), and each unit between them is written by the language's `escape`,
// which returns false when that unit has ended the literal (VBScript's
// closing CR). The loops run once per storage width of the text (bytes or
// UTF-16 units). The room holds at least one byte per unit left and the
// closing quote, so sixteen bytes stored where sixteen units are left stay
// inside it.
template <class Unit, class Escape>
char* literal(char* at, const Unit* text, std::size_t n, char special, Escape escape) {
    *at++ = '"';
    std::size_t i = 0;
    while (i < n) {
#ifdef BASIX_SCAN_SSE2
        if (n - i >= 16) {
            // All sixteen bytes are written; the plain ones before the first
            // unit that needs an escape are kept.
            const unsigned stops = Basix::scan::storePlain16(text + i, special, '"', at);
            const std::size_t kept = stops == 0 ? 16 : Basix::scan::lowestSet(stops);
            at += kept;
            i += kept;
            if (kept == 16) continue;
        } else
#endif
        {
            const std::size_t run = Basix::scan::plainRun(text + i, n - i, special, '"');
            at = putRun(at, text + i, run);
            i += run;
            if (i >= n) break;
        }
        const char16_t unit = text[i++];
        if (!escape(unit, i == n, at)) return at;
    }
    *at++ = '"';
    return at;
}

// A plain stretch of `count` units, copied sixteen at a time while a step's
// units lie within the text (`readable` of them from `units`) and its bytes
// within the room (up to `end`), the rest exactly.
// Inlined into the walks, which call it between every two escapes.
template <class Unit>
FORMS_INLINE char* copyPlain(char* at, const char* end, const Unit* units, std::size_t count, std::size_t readable) {
    std::size_t k = 0;
#ifdef BASIX_SCAN_SSE2
    const std::size_t room = std::size_t(end - at);
    const std::size_t within = room < readable ? room : readable;
    for (; k < count && k + 16 <= within; k += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + k), Basix::scan::load16(units + k));
    }
#endif
    if (k < count) putRun(at + k, units + k, count - k);
    return at + count;
}

// The walk of `literal` over units [from, to) of a text of `n` units whose
// EscapeMap is made: from mark to mark, so that no unit of a plain stretch
// is classified again. The range starts at a word of the map and ends at one
// or at the text's end (see onMapWords), so every mark of its words is one
// of its own units. The room ends at `end`.
template <class Unit, class Escape>
char* mappedLiteral(char* at, const char* end, const Unit* text, std::size_t n, std::size_t from, std::size_t to,
                    const uint64_t* marks, Escape escape) {
    *at++ = '"';
    std::size_t pos = from;
    for (std::size_t word = from / 64; word * 64 < to; ++word) {
        for (uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
            const std::size_t stop = word * 64 + Basix::scan::lowestSet(bits);
            at = copyPlain(at, end, text + pos, stop - pos, n - pos);
            pos = stop + 1;
            if (!escape(text[stop], pos == to, at)) return at;
        }
    }
    at = copyPlain(at, end, text + pos, to - pos, n - pos);
    *at++ = '"';
    return at;
}

// Whether units [from, to) of a text of `n` units are whole words of its
// map, the last one perhaps cut by the text's end, which holds no marks past
// it: the ranges the mapped walk serves. A whole text is, and so is every
// part of one (valuesPerPart is a multiple of 64).
bool onMapWords(std::size_t n, std::size_t from, std::size_t to) {
    return from % 64 == 0 && (to % 64 == 0 || to == n);
}
static_assert(valuesPerPart % 64 == 0);

// Units [from, to) of a text of `n` units by its map where that is made and
// serves the range, else by the walk that finds the stretches itself. A map
// marks the units that either literal escapes, so `escape` is also given
// those that are plain in its own.
template <class Unit, class Escape>
char* walk(char* at, const char* end, const Unit* text, std::size_t n, std::size_t from, std::size_t to, char special,
           const EscapeMap* escapes, Escape escape) {
    if (escapes != nullptr && !escapes->empty() && onMapWords(n, from, to)) {
        return mappedLiteral(at, end, text, n, from, to, escapes->marks(), escape);
    }
    return literal(at, text + from, to - from, special, escape);
}

// What a unit that is not plain takes in the JavaScript literal beyond the
// one byte of a plain unit.
std::size_t jsExtra(char16_t unit) {
    switch (unit) {
    case u'\\':
    case u'"':
    case u'\r':
    case u'\n': return 1;
    default: return isControl(unit) ? 3 : unit < 0x80 ? 0 : 5;
    }
}

// Inlined into the walks: a text of accented prose escapes every few units,
// and the call was a third of what an escape cost.
FORMS_INLINE char* putJsEscape(char* to, char16_t unit) {
    switch (unit) {
    case u'\\': return put(to, "\\\\");
    case u'"': return put(to, "\\\"");
    case u'\r': return put(to, "\\r");
    case u'\n': return put(to, "\\n");
    default:
        if (isControl(unit)) return putHexByte(put(to, "\\x"), unit);
        return putHex4(put(to, "\\u"), unit);
    }
}

// A literal's room ends at `end`.
template <class Unit, class Caller = void>
char* jsLiteral(char* at, const char* end, const Unit* text, std::size_t n, const EscapeMap* escapes = nullptr) {
    return walk(at, end, text, n, 0, n, '\\', escapes, [](char16_t unit, bool, char*& to) {
        to = putJsEscape(to, unit);
        return true;
    });
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The JavaScript walk, but a unit is looked at together with the next one
// where they make a surrogate pair. \U and eight digits for two units
// take less than their two \u escapes, so the JavaScript room holds it.
char* pyLiteral(char* at, const char16_t* text, std::size_t n) {
    *at++ = '"';
    std::size_t i = 0;
    while (i < n) {
        const std::size_t run = Basix::scan::plainRun(text + i, n - i, '\\', '"');
        at = putRun(at, text + i, run);
        i += run;
        if (i >= n) break;
        const char16_t unit = text[i++];
        if (isHighSurrogate(unit) && i < n && isLowSurrogate(text[i])) {
            const uint32_t point = 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (uint32_t(text[i++]) - 0xDC00);
            at = putHex4(putHex4(put(at, "\\U"), char16_t(point >> 16)), char16_t(point));
        } else {
            at = putJsEscape(at, unit);
        }
    }
    *at++ = '"';
    return at;
}

// The VBScript text literal of units [from, to). Where `jsLength` is given,
// the walk also stops at backslashes (plain in VBScript, escaped in
// JavaScript) and adds what each unit it looks at takes in the JavaScript
// literal beyond one byte.
template <class Unit, class Caller = void>
char* vbTextLiteral(char* at, const char* end, const Unit* text, std::size_t n, std::size_t from, std::size_t to,
                    std::size_t* jsLength, const EscapeMap* escapes = nullptr) {
    std::size_t extra = 0;
    auto escape = [&](char16_t unit, bool last, char*& to) {
        if (jsLength) extra += jsExtra(unit);
        if (unit == u'"') {
            to = put(to, "\"\"");
        } else if (unit == u'\\') {
            *to++ = '\\';
        } else if (unit == u'\r') {
            // A closing carriage return ends the expression on the constant
            // itself, without a trailing empty literal.
            if (last) {
                to = put(to, "\" & vbCr ");
                return false;
            }
            to = put(to, "\" & vbCr & \"");
        } else if (unit == u'\n') {
            to = put(to, "\" & vbLf & \"");
        } else if (isControl(unit)) {
            to = putVbChr(to, unit);
        } else {
            to = putVbChrW(to, unit);
        }
        return true;
    };
    at = walk(at, end, text, n, from, to, jsLength ? '\\' : '"', escapes, escape);
    if (jsLength) *jsLength += to - from + extra;
    return at;
}

template <class Unit, class Caller = void>
char* vbIdentifierLiteral(char* at, const Unit* text, std::size_t n) {
    return literal(at, text, n, '"', [](char16_t unit, bool, char*& to) {
        if (unit == u'"') to = put(to, "\"\"");
        else if (isControl(unit)) to = putVbChr(to, unit);
        else to = putVbChrW(to, unit);
        return true;
    });
}

// One walk over the units that are not plain in either language (printable
// ASCII other than backslash and double quote is plain in both): every unit
// that the VBScript text literal joins in instead of quoting adds two terms
// (itself and the quoted piece after it), except a closing CR, which ends the
// expression; each adds its escape's bytes to both lengths.
template <class Unit>
LiteralMeasure measure(const Unit* text, std::size_t n, std::size_t stopAbove) {
    LiteralMeasure m;
    std::size_t jsExtras = 0, vbExtras = 0;
    std::size_t i = 0;
    while (i < n) {
        if (m.vbTerms > stopAbove) {
            m.complete = false;
            return m;
        }
        i += Basix::scan::plainRun(text + i, n - i, '\\', '"');
        if (i >= n) break;
        const char16_t unit = text[i++];
        jsExtras += jsExtra(unit);
        if (unit == u'\\') continue;
        if (unit == u'"') {
            vbExtras += 1;
            continue;
        }
        const bool closingCr = unit == u'\r' && i == n;
        m.vbTerms += closingCr ? 1 : 2;
        if (closingCr) vbExtras += 7;  // `" & vbCr ` for the CR, and no closing quote
        else if (unit == u'\r' || unit == u'\n') vbExtras += 11;
        else if (isControl(unit)) vbExtras += 12 + decimalDigits(unit);
        else vbExtras += 13 + decimalDigits(unit);
    }
    if (m.vbTerms > stopAbove) {
        m.complete = false;
        return m;
    }
    m.jsLength = 2 + n + jsExtras;
    m.vbLength = 2 + n + vbExtras;
    return m;
}

}  // namespace

EscapeMap::EscapeMap(const Basix::String& text)
    : marks_(std::make_unique_for_overwrite<uint64_t[]>((text.length() + 63) / 64)) {
    text.visit([&](const auto* units, std::size_t n) { Basix::scan::markNotPlain(units, n, '\\', '"', marks_.get()); });
}

void JsLiteral::put(Room& room) const {
    const std::size_t roomSize = most();
    room.write(roomSize, [&](char* at) {
        return text.visit([&](const auto* units, std::size_t n) { return jsLiteral(at, at + roomSize, units, n, escapes); });
    });
}

void VbTextLiteral::put(Room& room) const {
    const std::size_t roomSize = most();
    room.write(roomSize, [&](char* at) {
        return text_.visit([&](const auto* all, std::size_t n) {
            return vbTextLiteral(at, at + roomSize, all, n, from_, from_ + units_, jsLength_, escapes_);
        });
    });
}

void VbIdentifierLiteral::put(Room& room) const {
    room.write(most(), [this](char* at) {
        return text.visit([&](const auto* units, std::size_t n) { return vbIdentifierLiteral(at, units, n); });
    });
}

LiteralMeasure measureLiterals(const Basix::String& text, std::size_t stopAbove) {
    return text.visit([&](const auto* units, std::size_t n) { return measure(units, n, stopAbove); });
}

namespace {

// The tool's appends get walks of their own (see the Caller of the walks
// above): shared with the plug-in's pieces, a walk would be called where it
// is now inlined into each piece's put.
struct ForAppend;

// Appends what `write(at, units, n)` writes into a room of `most` bytes.
template <class Write>
void appendWritten(std::string& out, std::size_t most, Write&& write) {
    const std::size_t from = out.size();
    out.resize(from + most);
    char* const end = write(out.data() + from);
    out.resize(std::size_t(end - out.data()));
}

}  // namespace

void appendJsLiteral(std::string& out, std::u16string_view text) {
    const std::size_t most = 2 + jsMostPerUnit * text.size();
    appendWritten(out, most,
                  [&](char* at) { return jsLiteral<char16_t, ForAppend>(at, at + most, text.data(), text.size()); });
}

void appendVbTextLiteral(std::string& out, std::u16string_view text) {
    const std::size_t most = 2 + vbMostPerUnit * text.size();
    appendWritten(out, most, [&](char* at) {
        return vbTextLiteral<char16_t, ForAppend>(at, at + most, text.data(), text.size(), 0, text.size(), nullptr);
    });
}

void appendVbIdentifierLiteral(std::string& out, std::u16string_view text) {
    appendWritten(out, 2 + vbMostPerUnit * text.size(),
                  [&](char* at) { return vbIdentifierLiteral<char16_t, ForAppend>(at, text.data(), text.size()); });
}

std::size_t vbTextTerms(std::u16string_view text) { return measure(text.data(), text.size(), std::size_t(-1)).vbTerms; }

void appendPyLiteral(std::string& out, std::u16string_view text) {
    appendWritten(out, 2 + jsMostPerUnit * text.size(),
                  [&](char* at) { return pyLiteral(at, text.data(), text.size()); });
}

}  // namespace forms
