#include "scriptgen/declare_type_id.h"

#include <cstring>
#include <string_view>

#include "basix/text_scan.h"
#include "forms/variable_name.h"
#include "hostdata/runtime_id.h"
#include "scriptgen/variable_names.h"

using namespace std::string_view_literals;

namespace {

constexpr std::string_view digitWords[10] = {"zero", "one", "two",   "three", "four",
                                             "five", "six", "seven", "eight", "nine"};

bool isRemoved(char16_t unit) {
    return unit == u' ' || unit == u'#' || unit == u'@' || unit == u'^' || unit == u'-';
}

bool isIdentifierUnit(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || unit == u'_';
}

// A code's text: its bytes up to the first zero byte, into `bytes`; returns
// how many. A code is four bytes, not text: each byte is one unit, so no
// byte from 0x80 is decoded together with its neighbours into a character of
// another code.
std::size_t codeText(TypeId code, unsigned char (&bytes)[4]) {
    bytes[0] = uint8_t(code >> 24);
    bytes[1] = uint8_t(code >> 16);
    bytes[2] = uint8_t(code >> 8);
    bytes[3] = uint8_t(code);
    std::size_t length = 0;
    while (length < 4 && bytes[length] != 0) ++length;
    return length;
}

}  // namespace

Basix::String typeIdText(TypeId typeId) {
    Basix::String text;
    if (typeId >= firstFourCharCode) {
        unsigned char bytes[4];
        text.appendAscii(reinterpret_cast<const char*>(bytes), codeText(typeId, bytes));
    } else {
        typeIdToStringId(typeId, text);
    }
    return text;
}

namespace {

// The cleaned name of an identifier text, each piece handed to `put(text,
// length)`: "id", then the text without " #@^-", digits as English words,
// everything else outside A-Z a-z _ as "_". One pass gives the same result as
// removing the marks first and then replacing the digits in order, since a
// digit word holds no digit.
template <class Unit, class Put>
void cleanedName(const Unit* units, std::size_t n, Put&& put) {
    const std::string_view prefix = variablePrefix(VariableKind::id);
    put(prefix.data(), prefix.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t unit = units[i];
        if (isRemoved(unit)) continue;
        if (unit >= u'0' && unit <= u'9') {
            const std::string_view word = digitWords[unit - u'0'];
            put(word.data(), word.size());
        } else {
            // Anything else could end the identifier or the statement.
            const char kept = isIdentifierUnit(unit) ? char(unit) : '_';
            put(&kept, 1);
        }
    }
}

}  // namespace

std::string typeIdVariableName(const Basix::String& text) {
    std::string name;
    text.visit([&](const auto* units, std::size_t n) {
        cleanedName(units, n, [&](const char* piece, std::size_t length) { name.append(piece, length); });
    });
    name.resize(forms::cutName(name).size());
    return name;
}

namespace {

// A text that needs no escape in either language (printable ASCII without
// quote or backslash) is its own literal, in quotes: most ids are.
template <class Unit>
bool isPlain(const Unit* units, std::size_t n) {
    return Basix::scan::plainRun(units, n, '"', '\\') == n;
}

// "\"text\"" when `text` needs no escape in either language, else empty.
std::string plainLiteralOf(const Basix::String& text) {
    if (!text.visit([](const auto* units, std::size_t n) { return isPlain(units, n); })) return std::string();
    std::string literal(1, '"');
    text.visit([&](const auto* units, std::size_t n) { literal.append(units, units + n); });
    literal += '"';
    return literal;
}

// A code's cleaned name and literal are functions of its four bytes alone, and
// the same codes come again and again: they are worked out once per process,
// in a small direct-mapped table (64 KiB, set up at compile time; a code that
// finds its slot taken by another is worked out again).
struct CodeFacts {
    TypeId code = 0;  // 0 for an empty slot: no code is below firstFourCharCode
    uint8_t nameLength = 0;
    uint8_t literalLength = 0;  // 0 when the code's text needs escapes
    char name[24]{};            // "id" and at most four digit words of five letters
    // ...which VBScript takes whole: a code's name is never cut.
    static_assert(sizeof name <= forms::maxNameLength);
    char literal[6]{};          // the four bytes in quotes

    std::string_view nameView() const { return {name, nameLength}; }
    std::string_view literalView() const { return {literal, literalLength}; }
};

const CodeFacts& codeFactsOf(TypeId code) {
    static constinit CodeFacts table[2048];
    CodeFacts& facts = table[(uint64_t(code) * 0x9E3779B97F4A7C15ull) >> 53];
    if (facts.code == code) return facts;
    unsigned char bytes[4];
    const std::size_t length = codeText(code, bytes);
    facts.code = code;
    facts.nameLength = 0;
    cleanedName(bytes, length, [&](const char* piece, std::size_t count) {
        std::memcpy(facts.name + facts.nameLength, piece, count);
        facts.nameLength = uint8_t(facts.nameLength + count);
    });
    facts.literalLength = 0;
    if (isPlain(bytes, length)) {
        facts.literal[0] = '"';
        std::memcpy(facts.literal + 1, bytes, length);
        facts.literal[length + 1] = '"';
        facts.literalLength = uint8_t(length + 2);
    }
    return facts;
}

// The part of a declaration after the indentation and the name:
// " = charIDToTypeID( " ... " );" in JavaScript, " = objApp.CharIDToTypeID( "
// ... " )" in VBScript, around the literal of the id's text. Returns where
// the declaration stands, from its name, for the next time.
TypeIdNames::Span finishDeclaration(BlockWriter& out, std::size_t nameStart, std::string_view call,
                                    std::string_view plainLiteral, const Basix::String& text) {
    const std::string_view close = out.isJavaScript() ? std::string_view(" );") : std::string_view(" )");
    if (!plainLiteral.empty()) {
        ByteBuffer::Cursor line = out.cursor(call.size() + plainLiteral.size() + close.size() + BlockWriter::lineEnd.size());
        line.put(call).put(plainLiteral).put(close);
        const std::size_t end = line.offset();
        line.put(BlockWriter::lineEnd);
        return {nameStart, end - nameStart};
    }
    out.text(call);
    if (out.isJavaScript()) out.jsLiteral(text);
    else out.vbIdentifierLiteral(text);
    out.text(close);
    const std::size_t end = out.bytes().size();
    out.endLine();
    return {nameStart, end - nameStart};
}

// Writes the id's lines for the first time, and notes where what follows
// each indentation stands, for the next time.
void declareNew(TypeId typeId, Basix::String& name, EventScripts& out) {
    const bool fourCharacters = typeId >= firstFourCharCode;
    // The text itself is needed only for a literal with escapes.
    Basix::String text;
    std::string plainLiteral;
    std::string_view given, literal;
    if (fourCharacters) {
        const CodeFacts& facts = codeFactsOf(typeId);
        literal = facts.literalView();
        if (literal.empty()) text = typeIdText(typeId);
        given = out.names.add(typeId, facts.nameView());
    } else {
        text = typeIdText(typeId);
        plainLiteral = plainLiteralOf(text);
        literal = plainLiteral;
        given = out.names.add(typeId, typeIdVariableName(text));
    }
    name.clear();
    name.appendAscii(given.data(), given.size());

    constexpr std::string_view jsVar = "var ", vbDim = "DIM ";
    std::size_t jsStart, vbStart;
    {
        ByteBuffer::Cursor line = out.js.cursor(out.js.indentation() + jsVar.size() + given.size());
        line.spaces(out.js.indentation());
        jsStart = line.offset();
        line.put(jsVar).put(given);
    }
    const TypeIdNames::Span js = finishDeclaration(
        out.js, jsStart, fourCharacters ? " = charIDToTypeID( "sv : " = stringIDToTypeID( "sv, literal, text);
    {
        // VBScript: DIM and the assignment.
        const std::size_t indentation = out.vb.indentation();
        ByteBuffer::Cursor lines =
            out.vb.cursor(2 * indentation + vbDim.size() + 2 * given.size() + BlockWriter::lineEnd.size());
        lines.spaces(indentation).put(vbDim).put(given).put(BlockWriter::lineEnd).spaces(indentation);
        vbStart = lines.offset();
        lines.put(given);
    }
    const TypeIdNames::Span vb = finishDeclaration(
        out.vb, vbStart, fourCharacters ? " = objApp.CharIDToTypeID( "sv : " = objApp.StringIDToTypeID( "sv, literal, text);
    out.names.setLines(js, vb);
}

// A declaration again: its indentation, then the bytes it holds from `was`.
void repeatLine(BlockWriter& out, TypeIdNames::Span was) {
    const std::size_t indentation = out.indentation();
    ByteBuffer::Cursor line = out.cursor(indentation + was.length + BlockWriter::lineEnd.size());
    // The bytes stay where they are while the cursor lives.
    line.spaces(indentation).put(out.bytes().data() + was.start, was.length).put(BlockWriter::lineEnd);
}

}  // namespace

void declareTypeId(TypeId typeId, Basix::String& name, EventScripts& out) {
    TypeIdNames::Declaration known;
    if (out.names.find(typeId, known)) {
        // Declared before in this event: the same lines again, without the
        // DIM that VBScript allows once.
        repeatLine(out.js, known.js);
        repeatLine(out.vb, known.vb);
        name.clear();
        name.appendAscii(known.name.data(), known.name.size());
        return;
    }
    declareNew(typeId, name, out);
}
