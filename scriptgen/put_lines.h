// The two put lines of one descriptor key, list item or reference element,
// written side by side into the event's blocks: each argument is given once
// for both lines, or as a Twin where the languages spell it differently.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "basix/string.h"
#include "forms/data_values.h"
#include "forms/literals.h"
#include "forms/name.h"
#include "forms/statements.h"
#include "forms/value_parts.h"
#include "hostapi/types.h"
#include "scriptgen/event_scripts.h"
#include "scriptgen/value_parts.h"

// Whose put lines these are: a descriptor key (with the key's id variable) or
// a list item (by position). A reference element's lines name the element's
// class where a key stands.
struct PutTarget {
    const forms::Name& owner;  // desc1, list1, ref1
    const forms::Name* key;    // the key's id variable; null for a list item
    uint32_t index;            // the item's position, for a list item
};

// An argument spelled differently in the two languages.
template <class Js, class Vb>
struct Twin {
    Js js;
    Vb vb;
};
template <class Js, class Vb>
Twin(Js, Vb) -> Twin<Js, Vb>;

// A text argument in VBScript: its literal, or the variable it was built in.
struct VbTextArgument {
    const Basix::String& text;
    const BuiltVariables& built;
    std::size_t most() const {
        return built.vb.empty() ? forms::VbTextLiteral{text, 0, std::size_t(-1), built.vbLength}.most() : built.vb.size();
    }
    void put(forms::Room& room) const {
        if (built.vb.empty()) forms::VbTextLiteral{text, 0, std::size_t(-1), built.vbLength}.put(room);
        else built.vb.put(room);
    }
};

// A path argument in JavaScript: a File of its literal. The doubled
// backslashes are the literal's own escaping; VBScript literals have no
// escapes, so there the path stands as it is (a VbTextArgument).
struct JsPathArgument {
    const Basix::String& path;
    std::size_t literalLength;
    static constexpr std::string_view open = forms::jsFileOpen, close = forms::argumentsClose;
    std::size_t most() const { return open.size() + forms::JsLiteral{path, literalLength}.most() + close.size(); }
    void put(forms::Room& room) const {
        room.copy(open);
        forms::JsLiteral{path, literalLength}.put(room);
        room.copy(close);
    }
};

// Raw data: the variable it was built in, or its values in place.
struct JsDataArgument {
    const Basix::String& bytes;
    const BuiltVariables& built;
    static constexpr std::string_view open = forms::jsFromCharCode, close = forms::argumentsClose;
    forms::JsDataValues values() const { return {bytes, 0, std::size_t(-1), forms::jsDataValuesPerLine}; }
    std::size_t most() const {
        return built.js.empty() ? open.size() + values().most() + close.size() : built.js.size();
    }
    void put(forms::Room& room) const {
        if (!built.js.empty()) return built.js.put(room);
        room.copy(open);
        values().put(room);
        room.copy(close);
    }
};

// VBScript has no byte-array literal; joined characters rebuild the same
// codes as String.fromCharCode does.
struct VbDataArgument {
    const Basix::String& bytes;
    const BuiltVariables& built;
    static constexpr std::string_view empty = forms::vbEmptyText;
    std::size_t most() const {
        if (!built.vb.empty()) return built.vb.size();
        return bytes.empty() ? empty.size() : forms::VbDataValues{bytes}.most();
    }
    void put(forms::Room& room) const {
        if (!built.vb.empty()) built.vb.put(room);
        else if (bytes.empty()) room.copy(empty);
        else forms::VbDataValues{bytes}.put(room);
    }
};

namespace putline {

template <class Piece>
const Piece& js(const Piece& piece) {
    return piece;
}
template <class Js, class Vb>
const Js& js(const Twin<Js, Vb>& twin) {
    return twin.js;
}
template <class Piece>
const Piece& vb(const Piece& piece) {
    return piece;
}
template <class Js, class Vb>
const Vb& vb(const Twin<Js, Vb>& twin) {
    return twin.vb;
}

// ", " and an argument after the first, exact where the argument is. An
// argument that is a piece already (a name, a number, a literal) is held by
// reference: a name or a formatted number is a few hundred bytes, and
// copying it for each line would cost more than writing it. Text and
// integers made pieces here are held as they are.
template <class Piece>
struct After {
    Piece piece;
    static constexpr bool exact = forms::ExactPiece<Piece>;
    std::size_t most() const { return forms::argumentSeparator.size() + piece.most(); }
    void put(forms::Room& room) const {
        room.copy(forms::argumentSeparator);
        piece.put(room);
    }
    FORMS_INLINE void putExact(char* at) const
        requires exact
    {
        forms::ByteBuffer::copyBytes(at, forms::argumentSeparator.data(), forms::argumentSeparator.size());
        piece.putExact(at + forms::argumentSeparator.size());
    }
};
template <class Argument>
auto after(const Argument& argument) {
    using Piece = decltype(forms::piece(argument));
    return After<std::conditional_t<std::is_reference_v<Piece>, Piece, std::decay_t<Piece>>>{forms::piece(argument)};
}

// Inlined into each value's case, where the methods' names are constants.
template <const forms::PutMethod& Method, class First, class... Rest>
FORMS_INLINE void write(EventScripts& out, const PutTarget& target, bool vbExpressible, const First& first,
                        const Rest&... rest) {
    using forms::Dialect;
    using forms::word;
    out.js.line(target.owner, word<forms::member>(), word<Method, Dialect::JavaScript>(),
                word<forms::argumentsOpen>(), js(first), after(js(rest))..., word<forms::callClose, Dialect::JavaScript>());
    // Where VBScript cannot write the value (a non-finite double), its line
    // is a comment.
    if (vbExpressible) {
        out.vb.line(word<forms::putStart, Dialect::VBScript>(), target.owner, word<forms::member>(),
                    word<Method, Dialect::VBScript>(), word<forms::argumentsOpen>(), vb(first), after(vb(rest))...,
                    word<forms::callClose, Dialect::VBScript>());
    } else {
        out.vb.line(word<forms::vbCommentedPut>(), word<forms::putStart, Dialect::VBScript>(), target.owner,
                    word<forms::member>(), word<Method, Dialect::VBScript>(), word<forms::argumentsOpen>(), vb(first),
                    after(vb(rest))..., word<forms::callClose, Dialect::VBScript>(), word<forms::vbNoLiteralRemark>());
    }
}

}  // namespace putline

// "{owner}.{jsMethod}( [key, ]arguments );" and "Call {owner}.{vbMethod}(
// [key, ]arguments )", each written as one line.
// JavaScript has no put statement's start (forms::putStart) to write.
static_assert(forms::putStart.js.empty());

template <const forms::PutMethod& Method, class... Arguments>
FORMS_INLINE void putLines(EventScripts& out, const PutTarget& target, bool vbExpressible,
                           const Arguments&... arguments) {
    if (target.key) putline::write<Method>(out, target, vbExpressible, *target.key, arguments...);
    else if constexpr (sizeof...(Arguments) > 0) putline::write<Method>(out, target, vbExpressible, arguments...);
}

// In place of a put line: a comment in each language naming the key or
// item and the type code that no script method can put.
void skipUnknownType(const PutTarget& target, TypeId type, EventScripts& out);
