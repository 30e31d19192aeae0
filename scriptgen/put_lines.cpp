#include "scriptgen/put_lines.h"

#include "scriptgen/data_values.h"
#include "scriptgen/fixed_number.h"

namespace {

// Values per physical line of raw data in JavaScript.
constexpr std::size_t dataValuesPerLine = 32;

void writeTypeCode(BlockWriter& out, TypeId type) {
    const char bytes[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
    bool printable = true;
    for (char byte : bytes) printable = printable && byte >= 0x20 && byte <= 0x7E;
    if (printable) out.text("'").text(std::string_view(bytes, 4)).text("' (");
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    char hex[10] = {'0', 'x'};
    for (int i = 0; i < 8; ++i) hex[2 + i] = hexDigits[(type >> (28 - 4 * i)) & 0xF];
    out.text(std::string_view(hex, 10));
    if (printable) out.text(")");
}

// "{owner}.{method}( " after the line's indentation, with the key argument
// for a descriptor.
void startPutLine(BlockWriter& out, std::string_view call, const PutTarget& target, std::string_view method) {
    const std::size_t indentation = out.indentation();
    ByteBuffer::Cursor line = out.cursor(indentation + call.size() + target.owner.length() + 1 + method.size() + 2 +
                                         (target.key ? target.key->length() : 0));
    line.spaces(indentation).put(call);
    putName(line, target.owner).put(".").put(method).put("( ");
    if (target.key) putName(line, *target.key);
}

constexpr std::string_view argumentSeparator = ", ";

// The separator before every argument but the first, and the argument.
void putArgument(BlockWriter& out, bool separated, std::string_view text) {
    ByteBuffer::Cursor at = out.cursor(argumentSeparator.size() + text.size());
    if (separated) at.put(argumentSeparator);
    at.put(text);
}

void putArgument(BlockWriter& out, bool separated, const Basix::String& variable) {
    ByteBuffer::Cursor at = out.cursor(argumentSeparator.size() + variable.length());
    if (separated) at.put(argumentSeparator);
    putName(at, variable);
}

}  // namespace

PutLines::PutLines(EventScripts& out, const PutTarget& target, std::string_view jsMethod, std::string_view vbMethod,
                   bool vbExpressible)
    : js_(out.js), vb_(out.vb), vbExpressible_(vbExpressible) {
    startPutLine(js_, "", target, jsMethod);
    startPutLine(vb_, vbExpressible_ ? std::string_view("Call ") : std::string_view("REM Call "), target, vbMethod);
    needsSeparator_ = target.key != nullptr;
}

void PutLines::separate() {
    if (needsSeparator_) {
        js_.text(argumentSeparator);
        vb_.text(argumentSeparator);
    }
    needsSeparator_ = true;
}

template <class Argument>
PutLines& PutLines::argument(const Argument& both) {
    putArgument(js_, needsSeparator_, both);
    putArgument(vb_, needsSeparator_, both);
    needsSeparator_ = true;
    return *this;
}

PutLines& PutLines::name(const Basix::String& variable) { return argument(variable); }

PutLines& PutLines::integer(int32_t value) {
    separate();
    js_.integer(value);
    vb_.integer(value);
    return *this;
}

PutLines& PutLines::floating(double value) {
    // The same text in both languages: formatted once.
    char digits[fixedNumberCapacity];
    const std::string_view text(digits, writeFixedNumber(value, digits));
    return argument(text);
}

PutLines& PutLines::boolean(bool value) {
    separate();
    js_.boolean(value);
    vb_.boolean(value);
    return *this;
}

PutLines& PutLines::text(const Basix::String& text, const BuiltValue& built) {
    separate();
    js_.jsLiteral(text);
    if (built.vb.empty()) vb_.vbTextLiteral(text);
    else vb_.name(built.vb);
    return *this;
}

PutLines& PutLines::path(const Basix::String& path, const BuiltValue& built) {
    separate();
    // In JavaScript the doubled backslashes are the literal's own escaping;
    // VBScript literals have no escapes, so there the path stands as it is.
    js_.text("new File( ").jsLiteral(path).text(" )");
    if (built.vb.empty()) vb_.vbTextLiteral(path);
    else vb_.name(built.vb);
    return *this;
}

PutLines& PutLines::data(const Basix::String& bytes, const BuiltValue& built) {
    separate();
    if (built.js.empty()) {
        js_.text("String.fromCharCode( ");
        appendJsDataValues(js_.bytes(), bytes, 0, bytes.length(), dataValuesPerLine);
        js_.text(" )");
    } else {
        js_.name(built.js);
    }
    if (!built.vb.empty()) {
        vb_.name(built.vb);
    } else if (bytes.empty()) {
        vb_.text("\"\"");
    } else {
        // VBScript has no byte-array literal; joined characters rebuild the
        // same codes as String.fromCharCode does.
        appendVbDataValues(vb_.bytes(), bytes, 0, bytes.length());
    }
    return *this;
}

void PutLines::finish() {
    constexpr std::string_view jsClose = " );";
    constexpr std::string_view vbClose = " )";
    constexpr std::string_view vbRemark = " -- VBScript has no literal for this value";
    js_.cursor(jsClose.size() + BlockWriter::lineEnd.size()).put(jsClose).put(BlockWriter::lineEnd);
    ByteBuffer::Cursor vb = vb_.cursor(vbClose.size() + vbRemark.size() + BlockWriter::lineEnd.size());
    vb.put(vbClose);
    if (!vbExpressible_) vb.put(vbRemark);
    vb.put(BlockWriter::lineEnd);
}

void PutLines::skipUnknownType(const PutTarget& target, TypeId type, EventScripts& out) {
    for (BlockWriter* block : {&out.js, &out.vb}) {
        block->startLine().text(block->isJavaScript() ? "// " : "REM ").name(target.owner).text(": skipped ");
        if (target.key) block->name(*target.key);
        else block->text("item ").integer(int32_t(target.index));
        block->text(", a value of type ");
        writeTypeCode(*block, type);
        block->text(" that no script method puts").endLine();
    }
}
