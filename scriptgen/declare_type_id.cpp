#include "scriptgen/declare_type_id.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "basix/text_scan.h"
#include "forms/cleaned_name.h"
#include "forms/literals.h"
#include "forms/statements.h"
#include "forms/variable_name.h"
#include "hostdata/runtime_id.h"
#include "scriptgen/variable_names.h"

using namespace std::string_view_literals;

#if defined(__GNUC__)
#define DECLARE_OUT_OF_LINE __attribute__((noinline))
#else
#define DECLARE_OUT_OF_LINE
#endif

namespace {

// The cleaned name of `n` units, cut to the length VBScript takes.
template <class Unit>
void cleanedName(const Unit* units, std::size_t n, forms::Name& name) {
    char text[forms::maxNameLength + 2 * sizeof(forms::NamePiece::text)];
    const std::string_view prefix = forms::idPrefix;
    std::memcpy(text, prefix.data(), prefix.size());
    const std::size_t length = forms::writeCleaned(text, prefix.size(), units, n, forms::maxNameLength);
    name.assign(forms::cutName(std::string_view(text, length)));
}

void variableNameInto(const Basix::String& text, forms::Name& name) {
    text.visit([&name](const auto* units, std::size_t n) { cleanedName(units, n, name); });
}

// A code's cleaned name, built in place: "id" and at most four digit words
// of five letters, which VBScript takes whole (a code's name is never cut).
// Returns whether every byte stands in a literal as it is.
bool codeName(const unsigned char* bytes, std::size_t length, forms::Name& name) {
    static_assert(forms::idPrefix.size() + 4 * sizeof(forms::NamePiece::text) <= forms::Name::capacity);
    char* const text = name.bytes();
    std::memcpy(text, forms::idPrefix.data(), forms::idPrefix.size());
    name.resize(forms::writeCleaned(text, forms::idPrefix.size(), bytes, length, std::size_t(-1)));
    bool plain = true;
    for (std::size_t i = 0; i < length; ++i) plain &= forms::namePieces[bytes[i]].plain;
    return plain;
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

// A piece's text alone, in `into`.
template <class Piece>
std::string_view render(const Piece& piece, std::string& into) {
    into.resize(piece.most() + forms::Printer::slack);
    forms::Room room(into.data(), into.data() + piece.most());
    piece.put(room);
    into.resize(std::size_t(room.at() - into.data()));
    return into;
}

// The literals of an id's text in both languages: a text that needs no
// escape in either (most ids) is its own literal in quotes, the same in both.
struct Literals {
    std::string js, vb;
    bool same = false;
};

template <class Unit>
bool isPlain(const Unit* units, std::size_t n) {
    return Basix::scan::plainRun(units, n, '"', '\\') == n;
}

Literals literalsOf(const Basix::String& text) {
    Literals literals;
    if (text.visit([](const auto* units, std::size_t n) { return isPlain(units, n); })) {
        literals.js.reserve(text.length() + 2);
        literals.js += forms::quote;
        text.visit([&](const auto* units, std::size_t n) { literals.js.append(units, units + n); });
        literals.js += forms::quote;
        literals.same = true;
        return literals;
    }
    render(forms::JsLiteral{text}, literals.js);
    render(forms::VbIdentifierLiteral{text}, literals.vb);
    return literals;
}

// The literal of a code that is its own: a word holding its bytes in
// quotes, copied whole.
// Its bytes are exactly its most, so it is copied as the line's own piece:
// the word's tail lands in the line's slack or under the next piece.
struct CodeLiteral {
    const TypeIdNames::Entry& entry;
    static constexpr bool exact = true;
    std::size_t most() const { return entry.codeLiteralLength; }
    void put(forms::Room& room) const { room.copyWord(entry.codeLiteral, entry.codeLiteralLength); }
    FORMS_INLINE void putExact(char* at) const { std::memcpy(at, entry.codeLiteral, sizeof entry.codeLiteral); }
};

// The id's assignment lines: "var {name} = ...( {literal} );" and
// "{name} = objApp....( {literal} )", at the current level, from its entry.
// Each form is its own line, so that its text's lengths are constants.
template <class Js, class Vb>
void declarationLines(bool fourCharacters, const forms::Name& name, const Js& js, const Vb& vb, EventScripts& out) {
    using forms::assigned;
    if (fourCharacters) {
        out.js.line(forms::assignStart.js, name, assigned, forms::charIdCall.js, js, forms::callClose.js);
        out.vb.line(forms::assignStart.vb, name, assigned, forms::charIdCall.vb, vb, forms::callClose.vb);
    } else {
        out.js.line(forms::assignStart.js, name, assigned, forms::stringIdCall.js, js, forms::callClose.js);
        out.vb.line(forms::assignStart.vb, name, assigned, forms::stringIdCall.vb, vb, forms::callClose.vb);
    }
}

void declarationLines(const TypeIdNames::Entry& entry, const forms::Name& name, EventScripts& out) {
    if (entry.codeLiteralLength != 0) return declarationLines(true, name, CodeLiteral{entry}, CodeLiteral{entry}, out);
    const std::string_view js = out.names.jsLiteralOf(entry);
    const std::string_view vb = entry.vbLiteralLength != 0 ? out.names.vbLiteralOf(entry) : js;
    declarationLines(entry.id >= firstFourCharCode, name, js, vb, out);
}

// A code whose bytes need escapes, and a runtime id: their literals are
// made from the id's text, out of the way of the plain codes' path.
DECLARE_OUT_OF_LINE const TypeIdNames::Entry& addEscapedCode(TypeId code, const TypeIdNames::Lookup& missed,
                                                               forms::Name& name, EventScripts& out) {
    const Literals literals = literalsOf(typeIdText(code));
    return out.names.add(code, missed, name, literals.js, literals.vb);
}

DECLARE_OUT_OF_LINE const TypeIdNames::Entry& addRuntimeId(TypeId typeId, const TypeIdNames::Lookup& missed,
                                                             forms::Name& name, EventScripts& out) {
    const Basix::String text = typeIdText(typeId);
    const Literals literals = literalsOf(text);
    variableNameInto(text, name);
    return out.names.add(typeId, missed, name, literals.js, literals.same ? ""sv : literals.vb);
}

// Names the id, new to the event (`missed`: where its lookup ended), into
// `name` and keeps its literals for the next time.
const TypeIdNames::Entry& addNew(TypeId typeId, const TypeIdNames::Lookup& missed, forms::Name& name,
                                 EventScripts& out) {
    if (typeId < firstFourCharCode) return addRuntimeId(typeId, missed, name, out);
    unsigned char bytes[4];
    const std::size_t length = codeText(typeId, bytes);
    if (!codeName(bytes, length, name)) return addEscapedCode(typeId, missed, name, out);
    char literal[8] = {'"', char(bytes[0]), char(bytes[1]), char(bytes[2]), char(bytes[3])};
    literal[length + 1] = '"';
    return out.names.addPlainCode(typeId, missed, name, std::string_view(literal, length + 2));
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

forms::Name typeIdVariableName(const Basix::String& text) {
    forms::Name name;
    variableNameInto(text, name);
    return name;
}

forms::Name declareTypeId(TypeId typeId, EventScripts& out) {
    // Declared before in this event: the same lines again, written from the
    // name and the literals, without the DIM that VBScript allows once.
    // One name, returned as it is: a name is a few hundred bytes, and a
    // copy of it would move them all.
    forms::Name name;
    const TypeIdNames::Lookup found = out.names.find(typeId);
    const TypeIdNames::Entry* entry = found.entry;
    if (entry) {
        out.names.nameInto(*entry, name);
    } else {
        entry = &addNew(typeId, found, name, out);
        out.vb.line(forms::vbDim, name);
    }
    declarationLines(*entry, name, out);
    return name;
}
