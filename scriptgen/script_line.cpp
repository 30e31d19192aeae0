/*
 * Each append extends one string that the constructor has already indented, and returns the line
 * so that calls can be chained.
 */
#include "scriptgen/script_line.h"

#include <cmath>

#include "basix/number_text.h"

namespace {

constexpr char indentUnit[] = "    ";

}  // namespace

ScriptLine::ScriptLine(int level, ScriptLanguage language) : language_(language) {
    // Level 2 gives eight blanks; a zero or negative level adds none.
    for (int i = 0; i < level; ++i) text_ += indentUnit;
}

ScriptLine& ScriptLine::appendInteger(int32_t value) {
    Basix::appendDecimal(text_, value);
    return *this;
}

ScriptLine& ScriptLine::appendDouble(double value) {
    // NaN is tested before the sign, because NaN > 0 is false and would otherwise come out as
    // -Infinity.
    if (std::isfinite(value) || language_ != ScriptLanguage::JavaScript) {
        Basix::appendFixed6(text_, value);
    } else if (std::isnan(value)) {
        text_.appendAscii("NaN", 3);
    } else if (value > 0) {
        text_.appendAscii("Infinity", 8);
    } else {
        text_.appendAscii("-Infinity", 9);
    }
    return *this;
}

ScriptLine& ScriptLine::appendBoolean(bool value) {
    if (language_ == ScriptLanguage::JavaScript) {
        text_ += value ? "true" : "false";
    } else {
        text_ += value ? "True" : "False";
    }
    return *this;
}
