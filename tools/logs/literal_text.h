// The literals of the two logs, both ways: text (UTF-16 units) into the
// escaped ASCII literal the plug-in writes, and a literal read back into its
// units. The forms are those of docs/script-forms.md ("Literals").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace logs {

// JavaScript: "..." with \\ \" \r \n, \xHH for the other controls and \uHHHH
// for every unit above 0x7F.
void appendJsLiteral(std::string& out, std::u16string_view text);
// Python: the same, but a surrogate pair is its character, one \UHHHHHHHH
// (Python takes two \u escapes of a pair for two lone surrogates); a lone
// surrogate stays one \uHHHH, a str that pywin32 passes on as that one unit.
void appendPyLiteral(std::string& out, std::u16string_view text);

// VBScript text literal of units [start, start + count): quoted pieces, with
// vbCr, vbLf, Chr(n) and ChrW(n) joined in; a closing CR ends on the constant.
void appendVbTextLiteral(std::string& out, std::u16string_view text);
// The number of terms the VBScript text literal of `text` joins.
std::size_t vbTextTerms(std::u16string_view text);

// Where the logs' forms switch to values built in parts: raw data above this
// many bytes in JavaScript; texts and raw data above this many joined terms in
// VBScript; parts of this many values.
inline constexpr std::size_t jsDataInlineBytes = 4096;
inline constexpr std::size_t vbInlineTerms = 1000;
inline constexpr std::size_t valuesPerPart = 128;
// VBScript id literal: CR and LF as Chr(13) and Chr(10), always ending on a quote.
void appendVbIdLiteral(std::string& out, std::u16string_view text);

// The readers take the text at `at` and move `at` past what they read; false
// (and `at` anywhere) when the text there is not such a literal.
bool readJsLiteral(std::string_view line, std::size_t& at, std::u16string& out);
// A VBScript string expression: terms joined by " & ". A text literal that
// ends on vbCr takes the blank after it too.
bool readVbString(std::string_view line, std::size_t& at, std::u16string& out);

// "%.6f" of the exact binary value; NaN, Infinity, -Infinity for the others.
void appendFixed6(std::string& out, double value);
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
