// The tokens of a block, as the script engines split its text: names,
// numbers in every form the language accepts, text literals with their
// escapes decoded into UTF-16 units, punctuation, and the line ends that end
// a VBScript statement. White space, blank lines and comments are skipped,
// except the comments whose form carries a value (see Token::comment). Every
// token keeps its line and column, so a reader can say where it stopped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/statements.h"

namespace logs {

// What is wrong at a place of the block: line and column from 1, in bytes.
struct SyntaxError {
    uint64_t line = 0;
    uint64_t column = 0;
    std::string what;
};

enum class TokenKind : uint8_t {
    end,
    // VBScript: the end of a line that no " _" continues.
    lineEnd,
    name,
    number,
    text,
    punct,
    // A comment of one of the two forms a block gives meaning to: "// NAME:
    // skipped ..." or "REM NAME: skipped ..." (a value no method puts), and
    // "REM Call ... -- VBScript has no literal for this value". Every other
    // comment is white space.
    comment,
};

struct Token {
    TokenKind kind = TokenKind::end;
    // punct: the character.
    char punct = 0;
    // JavaScript: a line end stands between this token and the one before,
    // where a statement that is complete ends.
    bool lineBefore = false;
    uint64_t line = 1;
    uint64_t column = 1;
    // The token's bytes; a comment's, after its marker ("//", "REM").
    std::string_view spelling;
    // number: its value (a unary minus is not part of it).
    double number = 0;
    // text: the literal's units.
    std::u16string units;
};

class Lexer {
public:
    // `source` from line `line`, whose first byte is at `column`.
    Lexer(std::string_view source, forms::Dialect dialect, uint64_t line = 1, uint64_t column = 1);

    const Token& token() const { return slots_[current_]; }
    // The current text token's units, for the reader to take rather than
    // copy: the next literal is read into whatever it leaves there.
    std::u16string& tokenUnits() { return slots_[current_].units; }
    // The token after the current one.
    const Token& peek() {
        if (!haveAhead_) {
            lex(slots_[current_ ^ 1]);
            haveAhead_ = true;
        }
        return slots_[current_ ^ 1];
    }
    void next() {
        if (haveAhead_) {
            current_ ^= 1;
            haveAhead_ = false;
            return;
        }
        lex(slots_[current_]);
    }
    // True when the source ends in a line end (a block cut short does not).
    bool endsOnLineEnd() const;
    [[noreturn]] void fail(const Token& at, std::string what) const { throw SyntaxError{at.line, at.column, std::move(what)}; }

private:
    void lex(Token& out);
    [[noreturn]] void failHere(const char* at, std::string what) const;
    uint64_t columnOf(const char* at) const {
        return uint64_t(at - lineStart_) + (line_ == firstLine_ ? firstColumn_ : 1);
    }
    void lineEnd();
    void number(Token& out);
    void jsNumber(Token& out);
    void vbNumber(Token& out);
    void jsText(Token& out);
    void vbText(Token& out);
    // A character above 0x7F inside a literal: its UTF-8 sequence, as units.
    void appendUtf8(std::u16string& out);
    bool comment(Token& out, const char* marker, std::string_view text);

    std::string_view source_;
    const char* p_;
    const char* end_;
    const char* lineStart_;
    uint64_t line_;
    uint64_t firstLine_;
    uint64_t firstColumn_;
    bool js_;
    // VBScript: REM opens a comment only where a statement may start.
    bool statementStart_ = true;
    // The current token and the one after it, when peeked at.
    Token slots_[2];
    int current_ = 0;
    bool haveAhead_ = false;
};

}  // namespace logs
