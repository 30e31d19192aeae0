// Where a value too large for one expression is built in a variable over
// several statements, just before the line that uses it. The plug-in writes
// by these bounds, and tracewell-logs renders and reads by the same ones.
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

namespace forms {

// Raw data up to this many bytes is one String.fromCharCode call in JavaScript.
inline constexpr std::size_t jsDataInlineBytes = 4096;
// A VBScript expression of up to this many joined terms is written in one
// piece (raw data joins one term per byte).
inline constexpr std::size_t vbInlineTerms = 1000;
// Values (bytes of raw data, units of a text) per part.
inline constexpr std::size_t valuesPerPart = 128;
// Values per physical line of raw data written in one JavaScript call.
inline constexpr std::size_t jsDataValuesPerLine = 32;

constexpr std::size_t partCount(std::size_t values) { return (values + valuesPerPart - 1) / valuesPerPart; }

}  // namespace forms
