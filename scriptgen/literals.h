// String literals of both languages that evaluate exactly to a given text.
#pragma once

#include "basix/string.h"

// JavaScript: "..." with backslash, double quote, CR (\r), LF (\n), U+2028,
// U+2029, other control characters (\xHH) and unpaired surrogates (\uHHHH) escaped.
void appendJsLiteral(Basix::String& out, const Basix::String& text);

// VBScript text: "..." with double quotes doubled, CR joined as " & vbCr & ",
// LF as " & vbLf & ", other control characters as " & Chr(n) & ", unpaired
// surrogates as " & ChrW(n) & ". A text whose
// last character is CR ends in `" & vbCr ` without a closing quote, so that
// the line reads `Put...( ..., "..." & vbCr  )`.
void appendVbTextLiteral(Basix::String& out, const Basix::String& text);

// VBScript identifier text: double quotes doubled, every control character
// joined in as " & Chr(n) & "; always closed.
void appendVbIdentifierLiteral(Basix::String& out, const Basix::String& text);
