// ScriptLine: one line of a generated script under construction. It starts
// with its indentation (four blanks per level) and knows its language, which
// decides how booleans and non-finite doubles are spelled.
#pragma once

#include <cstdint>

#include "basix/string.h"
#include "scriptgen/script_language.h"

class ScriptLine {
public:
    ScriptLine(int level, ScriptLanguage language);

    // The system's own literals, ASCII. Inline, so that a literal's length is
    // known at compile time.
    ScriptLine& appendText(const char* text) {
        text_ += text;
        return *this;
    }
    ScriptLine& append(const Basix::String& text) {
        text_ += text;
        return *this;
    }
    // "%d": optional minus sign and decimal digits.
    ScriptLine& appendInteger(int32_t value);
    // "%lf": fixed point, six decimals, C locale, correctly rounded. A
    // non-finite value is written NaN, Infinity or -Infinity in JavaScript;
    // VBScript has no such literals, so its callers never pass one.
    ScriptLine& appendDouble(double value);
    // true/false in JavaScript, True/False in VBScript.
    ScriptLine& appendBoolean(bool value);

    const Basix::String& text() const { return text_; }
    Basix::String& text() { return text_; }
    ScriptLanguage language() const { return language_; }

private:
    Basix::String text_;
    ScriptLanguage language_;
};
