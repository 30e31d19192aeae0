#include "scriptgen/put_lines.h"

#include <cmath>

#include "basix/number_text.h"
#include "scriptgen/literals.h"

namespace {

// Values per physical line of raw data in JavaScript.
constexpr std::size_t dataValuesPerLine = 32;

void appendUnit(Basix::String& out, char16_t value) {
    if (value >= 100) out += char16_t(u'0' + value / 100);
    if (value >= 10) out += char16_t(u'0' + value / 10 % 10);
    out += char16_t(u'0' + value % 10);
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
    const std::size_t n = bytes.length();
    Basix::String& js = js_.text();
    js.reserve(js.length() + n * 5 + n / dataValuesPerLine + 32);
    js += "String.fromCharCode( ";
    for (std::size_t i = 0; i < n; ++i) {
        appendUnit(js, bytes[i]);
        if (i + 1 < n) js.appendAscii(", ", 2);
        if ((i + 1) % dataValuesPerLine == 0) js += u'\n';
    }
    js += " )";

    // VBScript has no byte-array literal; joined characters rebuild the same
    // codes as String.fromCharCode does. Chr is the same in every code page
    // only for ASCII, so the upper half goes through ChrW.
    Basix::String& vb = vb_.text();
    if (n == 0) {
        vb += "\"\"";
    } else {
        vb.reserve(vb.length() + n * 12);
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) vb.appendAscii(" & ", 3);
            if (bytes[i] < 0x80) {
                vb.appendAscii("Chr(", 4);
            } else {
                vb.appendAscii("ChrW(", 5);
            }
            appendUnit(vb, bytes[i]);
            vb += u')';
        }
    }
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
