#include "scriptgen/put_lines.h"

#include <array>
#include <cmath>
#include <cstring>

#include "basix/number_text.h"
#include "scriptgen/literals.h"

namespace {

// Values per physical line of raw data in JavaScript.
constexpr std::size_t dataValuesPerLine = 32;

// The text of one raw data value with the separator that follows it, for each
// of the 256 byte values: "255, " in JavaScript, "ChrW(255) & " in VBScript.
// Raw data can run to many megabytes, so each value is one table lookup and
// one fixed-size copy.
struct ValueText {
    char text[16];
    uint8_t length;     // with the separator
    uint8_t separator;  // the separator's length
};

using ValueTable = std::array<ValueText, 256>;

ValueText valueText(unsigned value, const char* before, const char* after, const char* separator) {
    ValueText entry{};
    std::size_t n = 0;
    for (const char* p = before; *p; ++p) entry.text[n++] = *p;
    char digits[3];
    std::size_t count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) entry.text[n++] = digits[--count];
    for (const char* p = after; *p; ++p) entry.text[n++] = *p;
    std::size_t separatorLength = 0;
    for (const char* p = separator; *p; ++p, ++separatorLength) entry.text[n++] = *p;
    entry.length = uint8_t(n);
    entry.separator = uint8_t(separatorLength);
    return entry;
}

const ValueTable& jsValues() {
    static const ValueTable table = [] {
        ValueTable t{};
        for (unsigned v = 0; v < 256; ++v) t[v] = valueText(v, "", "", ", ");
        return t;
    }();
    return table;
}

// Chr is the same in every code page only for ASCII, so the upper half goes
// through ChrW.
const ValueTable& vbValues() {
    static const ValueTable table = [] {
        ValueTable t{};
        for (unsigned v = 0; v < 256; ++v) t[v] = valueText(v, v < 0x80 ? "Chr(" : "ChrW(", ")", " & ");
        return t;
    }();
    return table;
}

// Room past the last value for the fixed-size copies below.
constexpr std::size_t copySlack = sizeof(ValueText::text);

// Copies a value's text whole, a fixed 16 units whatever its length: that
// compiles to a pair of vector moves instead of a loop, and the units past
// the value's length are overwritten by the next one (or lie in the slack).
inline void putValue(unsigned char* out, const ValueText& value) {
    std::memcpy(out, value.text, sizeof value.text);
}
inline void putValue(char16_t* out, const ValueText& value) {
    for (std::size_t k = 0; k < sizeof value.text; ++k) out[k] = static_cast<unsigned char>(value.text[k]);
}

struct Written {
    std::size_t js, vb;
};

// Both languages' values of `bytes` (units below 0x100, as readData gives
// them) in one pass: each value followed by its separator but the last, and
// in JavaScript a line feed after every 32nd value.
template <class JsUnit, class VbUnit, class Byte>
Written writeValues(JsUnit* js, VbUnit* vb, const Byte* bytes, std::size_t n) {
    JsUnit* const jsStart = js;
    VbUnit* const vbStart = vb;
    const ValueTable& jsTable = jsValues();
    const ValueTable& vbTable = vbValues();
    std::size_t sinceBreak = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const ValueText& jsValue = jsTable[bytes[i] & 0xFF];
        const ValueText& vbValue = vbTable[bytes[i] & 0xFF];
        putValue(js, jsValue);
        putValue(vb, vbValue);
        const bool last = i + 1 == n;
        js += last ? jsValue.length - jsValue.separator : jsValue.length;
        vb += last ? vbValue.length - vbValue.separator : vbValue.length;
        if (++sinceBreak == dataValuesPerLine) {
            *js++ = '\n';
            sinceBreak = 0;
        }
    }
    return {std::size_t(js - jsStart), std::size_t(vb - vbStart)};
}

// The longest value texts with their separators: "255, " and "ChrW(255) & ".
constexpr std::size_t jsValueMax = 5;
constexpr std::size_t vbValueMax = 12;

// Appends the values to both lines, each grown once to a bound of its length.
template <class Byte>
void appendValues(Basix::String& js, Basix::String& vb, const Byte* bytes, std::size_t n) {
    if (n == 0) return;
    const std::size_t jsRoom = n * jsValueMax + n / dataValuesPerLine + copySlack;
    const std::size_t vbRoom = n * vbValueMax + copySlack;
    js.appendGenerated(jsRoom, [&](auto* jsOut) {
        std::size_t jsCount = 0;
        vb.appendGenerated(vbRoom, [&](auto* vbOut) {
            const Written written = writeValues(jsOut, vbOut, bytes, n);
            jsCount = written.js;
            return written.vb;
        });
        return jsCount;
    });
}

Basix::String doubledBackslashes(const Basix::String& path) {
    Basix::String doubled;
    doubled.reserve(path.length() + path.length() / 8);
    for (std::size_t i = 0; i < path.length(); ++i) {
        if (path[i] == u'\\') doubled += u'\\';
        doubled += path[i];
    }
    return doubled;
}

void appendTypeCode(Basix::String& out, TypeId type) {
    const char bytes[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
    bool printable = true;
    for (char byte : bytes) printable = printable && byte >= 0x20 && byte <= 0x7E;
    if (printable) {
        out += u'\'';
        out.appendAscii(bytes, 4);
        out += "' (";
    }
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    out += "0x";
    for (int shift = 28; shift >= 0; shift -= 4) out += char16_t(hexDigits[(type >> shift) & 0xF]);
    if (printable) out += u')';
}

}  // namespace

PutLines::PutLines(const PutTarget& target, int level)
    : js_(level, ScriptLanguage::JavaScript), vb_(level, ScriptLanguage::VBScript), target_(target) {}

void PutLines::separate() {
    if (needsSeparator_) {
        js_.appendText(", ");
        vb_.appendText(", ");
    }
    needsSeparator_ = true;
}

PutLines& PutLines::method(const char* jsMethod, const char* vbMethod) {
    js_.append(target_.owner).appendText(".").appendText(jsMethod).appendText("( ");
    vb_.appendText("Call ").append(target_.owner).appendText(".").appendText(vbMethod).appendText("( ");
    if (target_.key) name(*target_.key);
    return *this;
}

PutLines& PutLines::name(const Basix::String& variable) {
    separate();
    js_.append(variable);
    vb_.append(variable);
    return *this;
}

PutLines& PutLines::integer(int32_t value) {
    separate();
    js_.appendInteger(value);
    vb_.appendInteger(value);
    return *this;
}

PutLines& PutLines::floating(double value) {
    separate();
    js_.appendDouble(value);
    if (std::isfinite(value)) {
        vb_.appendDouble(value);
    } else {
        vbInexpressible_ = true;
        vb_.appendText(std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
    }
    return *this;
}

PutLines& PutLines::boolean(bool value) {
    separate();
    js_.appendBoolean(value);
    vb_.appendBoolean(value);
    return *this;
}

PutLines& PutLines::text(const Basix::String& text) {
    separate();
    appendJsLiteral(js_.text(), text);
    appendVbTextLiteral(vb_.text(), text);
    return *this;
}

PutLines& PutLines::path(const Basix::String& path) {
    separate();
    // The path form doubles every backslash in both languages. In JavaScript
    // that is the literal's own escaping; the full literal rules also cover a
    // quote or line break, so no path text can end the literal early.
    js_.appendText("new File( ");
    appendJsLiteral(js_.text(), path);
    js_.appendText(" )");
    appendVbTextLiteral(vb_.text(), doubledBackslashes(path));
    return *this;
}

PutLines& PutLines::data(const Basix::String& bytes) {
    separate();
    Basix::String& js = js_.text();
    Basix::String& vb = vb_.text();
    js.appendAscii("String.fromCharCode( ", 21);
    // VBScript has no byte-array literal; joined characters rebuild the same
    // codes as String.fromCharCode does.
    if (bytes.empty()) vb.appendAscii("\"\"", 2);
    bytes.visit([&](const auto* units, std::size_t n) { appendValues(js, vb, units, n); });
    js.appendAscii(" )", 2);
    return *this;
}

void PutLines::finish(LineList& jsLines, LineList& vbLines) {
    js_.appendText(" );");
    vb_.appendText(" )");
    jsLines.appendLine(std::move(js_));
    if (vbInexpressible_) {
        ScriptLine comment(0, ScriptLanguage::VBScript);
        Basix::String& text = vb_.text();
        std::size_t indent = 0;
        while (indent < text.length() && text[indent] == u' ') ++indent;
        comment.append(text.substr(0, indent)).appendText("REM ");
        comment.append(text.substr(indent, text.length() - indent));
        comment.appendText(" -- VBScript has no literal for this value");
        vbLines.appendLine(std::move(comment));
    } else {
        vbLines.appendLine(std::move(vb_));
    }
}

void PutLines::skipUnknownType(const PutTarget& target, TypeId type, int level,
                               LineList& jsLines, LineList& vbLines) {
    Basix::String what;
    what += target.owner;
    what += ": skipped ";
    if (target.key) {
        what += *target.key;
    } else {
        what += "item ";
        Basix::appendDecimal(what, int32_t(target.index));
    }
    what += ", a value of type ";
    appendTypeCode(what, type);
    what += " that no script method puts";

    ScriptLine js(level, ScriptLanguage::JavaScript);
    js.appendText("// ").append(what);
    jsLines.appendLine(std::move(js));
    ScriptLine vb(level, ScriptLanguage::VBScript);
    vb.appendText("REM ").append(what);
    vbLines.appendLine(std::move(vb));
}
