// String literals of both languages that evaluate exactly to a given text,
// appended to the bytes of a block.
// Every literal is plain ASCII whatever the text holds: the script host reads
// a script in the ANSI code page, where raw UTF-8 would turn into other text
// or, in a double-byte page, pair with the quote that ends the literal.
#pragma once

#include <cstddef>
#include "scriptgen/byte_buffer.h"

#include "basix/string.h"

// JavaScript: "..." with backslash, double quote, CR (\r), LF (\n), other
// control characters (\xHH) and every unit above 0x7F (\uHHHH, one escape per
// UTF-16 unit) escaped.
void appendJsLiteral(ByteBuffer& out, const Basix::String& text);

// VBScript text: "..." with double quotes doubled, CR joined as " & vbCr & ",
// LF as " & vbLf & ", other control characters as " & Chr(n) & ", units above
// 0x7F as " & ChrW(n) & ". A text whose last character is CR ends in
// `" & vbCr ` without a closing quote, so that the line reads
// `Put...( ..., "..." & vbCr  )`.
// With `start` and `count`: that many units of `text` from `start` (clipped
// to its end), one part of a long text.
void appendVbTextLiteral(ByteBuffer& out, const Basix::String& text, std::size_t start = 0,
                         std::size_t count = std::size_t(-1));
// How many terms the VBScript text literal of `text` joins with "&": its
// quoted pieces and the constants and Chr/ChrW calls between them. The count
// stops as soon as it passes `stopAbove`: a long text is known to be too long
// without counting all of it.
std::size_t vbTextLiteralTerms(const Basix::String& text, std::size_t stopAbove = std::size_t(-1));

// VBScript identifier text: double quotes doubled, every control character
// joined in as " & Chr(n) & ", every unit above 0x7F as " & ChrW(n) & "; always
// closed.
void appendVbIdentifierLiteral(ByteBuffer& out, const Basix::String& text);
