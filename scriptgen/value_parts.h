// Values too large for one expression, built in a variable over several
// statements just before the line that uses them.
//
// Engines limit what one expression may hold: a JavaScript call takes at
// most 65,535 arguments (fewer before the stack runs out), and VBScript
// overflows its stack on an expression that joins some tens of thousands of
// terms with "&". A value beyond the bounds below is therefore written in
// parts of a fixed size, one statement each, gathered in an array and joined
// once: time linear in the value's size in every engine, where adding each
// part onto a growing string would be quadratic.
#pragma once

#include <cstddef>

#include "basix/string.h"
#include "forms/name.h"
#include "scriptgen/event_scripts.h"

// Raw data up to this many bytes is one String.fromCharCode call in JavaScript.
inline constexpr std::size_t jsDataInlineBytes = 4096;
// A VBScript expression of up to this many joined terms is written in one piece.
inline constexpr std::size_t vbInlineTerms = 1000;
// Values (bytes of raw data, units of a text) per part.
inline constexpr std::size_t valuesPerPart = 128;

// The variable each block built a value in, empty where the value stands in
// its line as it is; and, for a long text, the exact lengths of the literals
// that stand in the lines (0 where they are not known, and the room of the
// longest escapes is reserved).
struct BuiltValue {
    forms::Name js;
    forms::Name vb;
    std::size_t jsLength = 0;
    std::size_t vbLength = 0;
};

// A text, a name in a reference or a path: built in "text" variables in
// VBScript beyond the bound; JavaScript literals have none.
BuiltValue buildText(const Basix::String& text, EventScripts& out);
// Raw data: one "data" name for both blocks where either needs it.
BuiltValue buildData(const Basix::String& bytes, EventScripts& out);
