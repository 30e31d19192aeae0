#include "scriptgen/declare_type_id.h"

#include "hostdata/runtime_id.h"
#include "scriptgen/variable_names.h"

namespace {

constexpr const char* digitWords[10] = {"zero", "one", "two",   "three", "four",
                                        "five", "six", "seven", "eight", "nine"};

bool isRemoved(char16_t unit) {
    return unit == u' ' || unit == u'#' || unit == u'@' || unit == u'^' || unit == u'-';
}

bool isIdentifierUnit(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || unit == u'_';
}

}  // namespace

Basix::String typeIdText(TypeId typeId) {
    Basix::String text;
    if (typeId >= firstFourCharCode) {
        const char bytes[4] = {char(typeId >> 24), char(typeId >> 16), char(typeId >> 8),
                               char(typeId)};
        // The code's text ends at its first zero byte. A code is four bytes,
        // not text: each byte is one unit, so no byte from 0x80 is decoded
        // together with its neighbours into a character of another code.
        std::size_t length = 0;
        while (length < 4 && bytes[length] != 0) ++length;
        text.appendAscii(bytes, length);
    } else {
        typeIdToStringId(typeId, text);
    }
    return text;
}

Basix::String typeIdVariableName(const Basix::String& text) {
    Basix::String name;
    newVariableName(VariableKind::id, name);
    // One pass gives the same result as removing the marks first and then
    // replacing the digits in order, since a digit word holds no digit.
    for (std::size_t i = 0; i < text.length(); ++i) {
        const char16_t unit = text[i];
        if (isRemoved(unit)) continue;
        if (unit >= u'0' && unit <= u'9') {
            name += digitWords[unit - u'0'];
        } else {
            // Anything else could end the identifier or the statement.
            name += isIdentifierUnit(unit) ? unit : u'_';
        }
    }
    return name;
}

void declareTypeId(TypeId typeId, Basix::String& name, EventScripts& out) {
    const bool fourCharacters = typeId >= firstFourCharCode;
    const Basix::String text = typeIdText(typeId);
    bool first = false;
    name = out.names.nameFor(typeId, typeIdVariableName(text), first);

    out.js.startLine().text("var ").name(name);
    out.js.text(fourCharacters ? " = charIDToTypeID( " : " = stringIDToTypeID( ").jsLiteral(text).text(" );").endLine();

    if (first) out.vb.startLine().text("DIM ").name(name).endLine();
    out.vb.startLine().name(name).text(fourCharacters ? " = objApp.CharIDToTypeID( " : " = objApp.StringIDToTypeID( ");
    out.vb.vbIdentifierLiteral(text).text(" )").endLine();
}
