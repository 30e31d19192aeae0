// The literals of the two logs read back into their units (forms/literals.h
// writes them). The forms are those of docs/script-forms.md ("Literals").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/literals.h"
#include "forms/value_parts.h"

namespace logs {

// The writers and the bounds of values built in parts are forms/' own, the
// ones the plug-in writes by; the reader counts terms by the same rule.
using forms::vbInlineTerms;
using forms::vbTextTerms;

// The readers take the text at `at` and move `at` past what they read; false
// (and `at` anywhere) when the text there is not such a literal.
bool readJsLiteral(std::string_view line, std::size_t& at, std::u16string& out);
// A VBScript string expression: terms joined by " & ". A text literal that
// ends on vbCr takes the blank after it too.
bool readVbString(std::string_view line, std::size_t& at, std::u16string& out);

void appendInteger(std::string& out, int64_t value);

// A number as the logs write it: an optional '-', digits, and for a double
// '.' and exactly six digits (or NaN, Infinity, -Infinity).
bool readInteger(std::string_view line, std::size_t& at, int64_t& value);
bool readDouble(std::string_view line, std::size_t& at, double& value);

// Skips `word` at `at`; false when it is not there.
inline bool skip(std::string_view line, std::size_t& at, std::string_view word) {
    // The first character rules out most words without a call to compare.
    if (at >= line.size() || line.size() - at < word.size() || line[at] != word[0]) return false;
    if (line.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
}

}  // namespace logs
