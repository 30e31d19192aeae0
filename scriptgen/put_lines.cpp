#include "scriptgen/put_lines.h"

#include <cmath>

#include "basix/number_text.h"
#include "scriptgen/data_values.h"
#include "scriptgen/literals.h"
#include "scriptgen/value_parts.h"
#include "scriptgen/variable_names.h"

namespace {

// Values per physical line of raw data in JavaScript.
constexpr std::size_t dataValuesPerLine = 32;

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

PutLines::PutLines(const PutTarget& target, int level, LineList& jsLines, LineList& vbLines)
    : js_(level, ScriptLanguage::JavaScript),
      vb_(level, ScriptLanguage::VBScript),
      target_(target),
      jsLines_(jsLines),
      vbLines_(vbLines),
      level_(level) {}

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
    appendVbText(vb_.text(), text, level_, vbLines_);
    return *this;
}

PutLines& PutLines::path(const Basix::String& path) {
    separate();
    // In JavaScript the doubled backslashes are the literal's own escaping;
    // VBScript literals have no escapes, so there the path stands as it is.
    js_.appendText("new File( ");
    appendJsLiteral(js_.text(), path);
    js_.appendText(" )");
    appendVbText(vb_.text(), path, level_, vbLines_);
    return *this;
}

PutLines& PutLines::data(const Basix::String& bytes) {
    separate();
    const bool jsParts = jsDataNeedsParts(bytes);
    const bool vbParts = vbDataNeedsParts(bytes);
    Basix::String partsName;
    if (jsParts || vbParts) newVariableName(VariableKind::data, partsName);
    if (jsParts) {
        writeJsDataParts(partsName, bytes, level_, jsLines_);
        js_.append(partsName);
    } else {
        js_.appendText("String.fromCharCode( ");
        appendJsDataValues(js_.text(), bytes, 0, bytes.length(), dataValuesPerLine);
        js_.appendText(" )");
    }
    if (vbParts) {
        writeVbDataParts(partsName, bytes, level_, vbLines_);
        vb_.append(partsName);
    } else if (bytes.empty()) {
        vb_.appendText("\"\"");
    } else {
        // VBScript has no byte-array literal; joined characters rebuild the
        // same codes as String.fromCharCode does.
        appendVbDataValues(vb_.text(), bytes, 0, bytes.length());
    }
    return *this;
}

void PutLines::finish() {
    js_.appendText(" );");
    vb_.appendText(" )");
    jsLines_.appendLine(std::move(js_));
    if (vbInexpressible_) {
        ScriptLine comment(0, ScriptLanguage::VBScript);
        Basix::String& text = vb_.text();
        std::size_t indent = 0;
        while (indent < text.length() && text[indent] == u' ') ++indent;
        comment.append(text.substr(0, indent)).appendText("REM ");
        comment.append(text.substr(indent, text.length() - indent));
        comment.appendText(" -- VBScript has no literal for this value");
        vbLines_.appendLine(std::move(comment));
    } else {
        vbLines_.appendLine(std::move(vb_));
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
