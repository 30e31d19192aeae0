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

std::string typeIdVariableName(const Basix::String& text) {
    std::string name(variablePrefix(VariableKind::id));
    // One pass gives the same result as removing the marks first and then
    // replacing the digits in order, since a digit word holds no digit.
    text.visit([&](const auto* units, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const char16_t unit = units[i];
            if (isRemoved(unit)) continue;
            if (unit >= u'0' && unit <= u'9') {
                name += digitWords[unit - u'0'];
            } else {
                // Anything else could end the identifier or the statement.
                name += isIdentifierUnit(unit) ? char(unit) : '_';
            }
        }
    });
    return name;
}

namespace {

// A code whose text needs no escape in either language (printable ASCII
// without quote or backslash) is its own literal, in quotes: most codes are.
bool isPlainCode(const Basix::String& text) {
    return text.visit([](const auto* units, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (units[i] < 0x20 || units[i] > 0x7E || units[i] == u'"' || units[i] == u'\\') return false;
        return true;
    });
}

// Writes the id's lines for the first time, and notes where what follows
// each indentation stands, for the next time.
void declareNew(TypeId typeId, Basix::String& name, EventScripts& out) {
    const bool fourCharacters = typeId >= firstFourCharCode;
    const Basix::String text = typeIdText(typeId);
    const std::string_view given = out.names.add(typeId, typeIdVariableName(text));
    name.clear();
    name.appendAscii(given.data(), given.size());
    const bool plain = isPlainCode(text);
    std::string plainLiteral;
    if (plain) {
        plainLiteral += '"';
        text.visit([&](const auto* units, std::size_t n) { plainLiteral.append(units, units + n); });
        plainLiteral += '"';
    }

    out.js.startLine();
    const std::size_t jsStart = out.js.bytes().size();
    out.js.text("var ").text(given).text(fourCharacters ? std::string_view(" = charIDToTypeID( ")
                                                        : std::string_view(" = stringIDToTypeID( "));
    if (plain) out.js.text(plainLiteral);
    else out.js.jsLiteral(text);
    out.js.text(" );");
    const std::size_t jsEnd = out.js.bytes().size();
    out.js.endLine();

    out.vb.startLine().text("DIM ").text(given).endLine();
    out.vb.startLine();
    const std::size_t vbStart = out.vb.bytes().size();
    out.vb.text(given).text(fourCharacters ? std::string_view(" = objApp.CharIDToTypeID( ")
                                           : std::string_view(" = objApp.StringIDToTypeID( "));
    if (plain) out.vb.text(plainLiteral);
    else out.vb.vbIdentifierLiteral(text);
    out.vb.text(" )");
    const std::size_t vbEnd = out.vb.bytes().size();
    out.vb.endLine();

    out.names.setLines({jsStart, jsEnd - jsStart}, {vbStart, vbEnd - vbStart});
}

}  // namespace

void declareTypeId(TypeId typeId, Basix::String& name, EventScripts& out) {
    TypeIdNames::Declaration known;
    if (out.names.find(typeId, known)) {
        // Declared before in this event: the same lines again, without the
        // DIM that VBScript allows once.
        out.js.startLine().repeat(known.js.start, known.js.length).endLine();
        out.vb.startLine().repeat(known.vb.start, known.vb.length).endLine();
        name.clear();
        name.appendAscii(known.name.data(), known.name.size());
        return;
    }
    declareNew(typeId, name, out);
}
