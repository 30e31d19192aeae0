// String literals of both languages that evaluate exactly to a given text,
// as pieces of a printer's line.
// Every literal is plain ASCII whatever the text holds: the script host reads
// a script in the ANSI code page, where raw UTF-8 would turn into other text
// or, in a double-byte page, pair with the quote that ends the literal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "basix/string.h"
#include "forms/printer.h"

namespace forms {

// The most bytes one unit takes in a literal: "\uHHHH" in JavaScript,
// `" & ChrW(65535) & "` in VBScript.
inline constexpr std::size_t jsMostPerUnit = 6;
inline constexpr std::size_t vbMostPerUnit = 19;

// Which units of a text are not plain in one literal or the other (a
// control character, a unit above 0x7E, a double quote or a backslash): one
// bit per unit, found in one scan of the text. A long text's literals are
// then written from mark to mark, each plain stretch copied without looking
// at its units again, so that its VBScript parts and its JavaScript literal
// do not classify every unit twice. Empty until made from a text, and then
// only valid for that text, unchanged.
class EscapeMap {
public:
    EscapeMap() = default;
    explicit EscapeMap(const Basix::String& text);
    bool empty() const { return marks_ == nullptr; }
    const uint64_t* marks() const { return marks_.get(); }

private:
    // Not cleared first: the scan writes every word.
    std::unique_ptr<uint64_t[]> marks_;
};

// JavaScript: "..." with backslash, double quote, CR (\r), LF (\n), other
// control characters (\xHH) and every unit above 0x7F (\uHHHH, one escape per
// UTF-16 unit) escaped. `length`, where known (see LiteralMeasure), is the
// literal's exact length; else the room is that of the longest escapes.
// `escapes`, where given and made, is the text's EscapeMap.
struct JsLiteral {
    const Basix::String& text;
    std::size_t length = 0;
    const EscapeMap* escapes = nullptr;
    std::size_t most() const { return length != 0 ? length : 2 + jsMostPerUnit * text.length(); }
    void put(Room& room) const;
};

// VBScript text: "..." with double quotes doubled, CR joined as " & vbCr & ",
// LF as " & vbLf & ", other control characters as " & Chr(n) & ", units above
// 0x7F as " & ChrW(n) & ". A text whose last character is CR ends in
// `" & vbCr ` without a closing quote, so that the line reads
// `Put...( ..., "..." & vbCr  )`.
// With `start` and `count`: that many units of `text` from `start` (clipped
// to its end), one part of a long text. With `jsLength`: the part also adds
// what its units take in the text's JavaScript literal, so that writing a
// long text's VBScript parts measures its JavaScript literal in the same pass.
class VbTextLiteral {
public:
    // The part is clipped here, once: a long text's parts are written line
    // after line, each asked for its most and then written.
    VbTextLiteral(const Basix::String& text, std::size_t start = 0, std::size_t count = std::size_t(-1),
                  std::size_t length = 0, std::size_t* jsLength = nullptr, const EscapeMap* escapes = nullptr)
        : text_(text),
          from_(start < text.length() ? start : text.length()),
          units_(count < text.length() - from_ ? count : text.length() - from_),
          length_(length),
          jsLength_(jsLength),
          escapes_(escapes) {}

    std::size_t most() const { return length_ != 0 ? length_ : 2 + vbMostPerUnit * units_; }
    void put(Room& room) const;

private:
    const Basix::String& text_;
    std::size_t from_;
    std::size_t units_;  // of the part, clipped to the text's end
    std::size_t length_;  // exact, where known; as JsLiteral's
    std::size_t* jsLength_;
    const EscapeMap* escapes_;  // as JsLiteral's
};

// VBScript identifier text: double quotes doubled, every control character
// joined in as " & Chr(n) & ", every unit above 0x7F as " & ChrW(n) & "; always
// closed.
struct VbIdentifierLiteral {
    const Basix::String& text;
    std::size_t most() const { return 2 + vbMostPerUnit * text.length(); }
    void put(Room& room) const;
};

// What one scan of a text tells of both its literals: how many terms the
// VBScript text literal joins with "&" (its quoted pieces and the constants
// and Chr/ChrW calls between them), and the exact lengths of both literals. The scan stops as soon as the terms pass `stopAbove`: a long text
// is then known to be too long for one VBScript expression without reading
// all of it, and `complete` is false (the lengths are then unknown).
struct LiteralMeasure {
    std::size_t vbTerms = 1;
    std::size_t jsLength = 2;
    std::size_t vbLength = 2;
    bool complete = true;
};
LiteralMeasure measureLiterals(const Basix::String& text, std::size_t stopAbove = std::size_t(-1));

// The same literals of a text given as UTF-16 units, appended to `out`:
// tracewell-logs renders its model's texts by the very rules the plug-in
// writes host text by.
void appendJsLiteral(std::string& out, std::u16string_view text);
void appendVbTextLiteral(std::string& out, std::u16string_view text);
void appendVbIdentifierLiteral(std::string& out, std::u16string_view text);
// How many terms the VBScript text literal of `text` joins.
std::size_t vbTextTerms(std::u16string_view text);

// Python, for the editor's automation server: the JavaScript literal, but a
// surrogate pair is its character, one \UHHHHHHHH (Python takes two \u
// escapes of a pair for two lone surrogates); a lone surrogate stays one
// \uHHHH, a str that pywin32 passes on as that one unit.
void appendPyLiteral(std::string& out, std::u16string_view text);

}  // namespace forms
