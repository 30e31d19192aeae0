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
#include "scriptgen/line_list.h"

// Raw data up to this many bytes is one String.fromCharCode call in JavaScript.
inline constexpr std::size_t jsDataInlineBytes = 4096;
// A VBScript expression of up to this many joined terms is written in one piece.
inline constexpr std::size_t vbInlineTerms = 1000;
// Values (bytes of raw data, units of a text) per part.
inline constexpr std::size_t valuesPerPart = 128;

// The VBScript expression for `text` appended to `out`: its literal, or,
// beyond the bound, the name of a variable that lines at `level` appended to
// vbLines have just built from it.
void appendVbText(Basix::String& out, const Basix::String& text, int level, LineList& vbLines);

// Whether raw data is beyond the bound of one expression in each language.
// Data that needs parts in either takes one "data" name, shared by both.
bool jsDataNeedsParts(const Basix::String& bytes);
bool vbDataNeedsParts(const Basix::String& bytes);
// The lines that build `bytes` in the variable `name`, at `level`.
void writeJsDataParts(const Basix::String& name, const Basix::String& bytes, int level,
                      LineList& jsLines);
void writeVbDataParts(const Basix::String& name, const Basix::String& bytes, int level,
                      LineList& vbLines);
