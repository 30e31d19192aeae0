// The tokenizer's numbers and text literals in every form each language
// accepts, with the value an engine reads; and the place of what it cannot
// read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/logs/block_tokens.h"

namespace {

using forms::Dialect;
using logs::Lexer;
using logs::SyntaxError;
using logs::TokenKind;

// `value` is the number an engine would hold, so it is negative where a VBScript hex literal has
// its sign bit set.
struct NumberCase {
    Dialect dialect;
    const char* spelling;
    double value;
};

TEST(BlockTokens, NumbersInEveryForm) {
    // A leading 0 means octal only if all digits allow it: 017 is 8 + 7 = 15, but 019 stays
    // decimal 19. VBScript hex takes its sign from the smallest width that fits: `&H8000` fills 16
    // bits and is -32768, `&H10000` needs more and is 65536, and `&HFFFFFFFF` fills 32 bits and is
    // -1. 1e400 is beyond the range of a double and becomes infinity.
    const std::vector<NumberCase> cases = {
        {Dialect::JavaScript, "4", 4},          {Dialect::JavaScript, "4.5", 4.5},
        {Dialect::JavaScript, ".5", 0.5},       {Dialect::JavaScript, "5.", 5},
        {Dialect::JavaScript, "0.25e3", 250},   {Dialect::JavaScript, "1E-2", 0.01},
        {Dialect::JavaScript, "0x10", 16},      {Dialect::JavaScript, "0XfF", 255},
        {Dialect::JavaScript, "0o17", 15},      {Dialect::JavaScript, "0b101", 5},
        {Dialect::JavaScript, "1_000", 1000},   {Dialect::JavaScript, "0x1_0", 16},
        {Dialect::JavaScript, "017", 15},       {Dialect::JavaScript, "019", 19},
        {Dialect::JavaScript, "01899", 1899},
        {Dialect::JavaScript, "1e400", INFINITY}, {Dialect::JavaScript, "123456789012345678", 123456789012345678.0},
        {Dialect::JavaScript, "85.000000", 85}, {Dialect::VBScript, "85.000000", 85},
        {Dialect::VBScript, "4", 4},            {Dialect::VBScript, ".5", 0.5},
        {Dialect::VBScript, "2.5E2", 250},      {Dialect::VBScript, "&H10", 16},
        {Dialect::VBScript, "&hFFFF", -1},      {Dialect::VBScript, "&H8000", -32768},
        {Dialect::VBScript, "&H10000", 65536},  {Dialect::VBScript, "&HFFFFFFFF", -1},
        {Dialect::VBScript, "&O17", 15},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.spelling);
        // The constructor already reads the first token, so `token()` is valid before any
        // `next()`.
        Lexer lexer(c.spelling, c.dialect);
        ASSERT_EQ(lexer.token().kind, TokenKind::number);
        EXPECT_EQ(lexer.token().number, c.value);
        // Reaching the end right after the number proves that the whole spelling was taken; "5."
        // read as 5 with the point left over would fail here.
        lexer.next();
        EXPECT_EQ(lexer.token().kind, TokenKind::end);
    }
}

struct TextCase {
    Dialect dialect;
    const char* spelling;
    std::u16string units;
};

TEST(BlockTokens, TextLiteralsWithTheirEscapes) {
    using namespace std::string_literals;
    // Raw strings hand the backslashes to the lexer as they stand. In JavaScript `\101` is octal
    // 65, the letter A, an unknown escape such as `\q` gives its letter, and a backslash before a
    // line end drops both. In VBScript a backslash is an ordinary character and a doubled quote is
    // one quote.
    const std::vector<TextCase> cases = {
        {Dialect::JavaScript, R"("a\\b\"c\'d")", u"a\\b\"c'd"},
        {Dialect::JavaScript, R"('it''s')", u"it"},  // two literals: the first
        {Dialect::JavaScript, R"("\n\r\t\b\f\v\0")", u"\n\r\t\b\f\v\0"s},
        {Dialect::JavaScript, R"("\x41\u00E9\u{1F600}\q")", u"A\u00E9\U0001F600q"},
        {Dialect::JavaScript, "\"a\\\r\nb\\\nc\"", u"abc"},
        {Dialect::JavaScript, R"("\101\7")", u"A\7"},
        {Dialect::JavaScript, "\"Zo\xC3\xAB \xF0\x9F\x98\x80\"", u"Zo\u00EB \U0001F600"},
        {Dialect::VBScript, R"("say ""hi""")", u"say \"hi\""},
        {Dialect::VBScript, R"("C:\dir\f.txt")", u"C:\\dir\\f.txt"},
        {Dialect::VBScript, "\"\xE7\x94\xBB\"", u"\u753B"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.spelling);
        Lexer lexer(c.spelling, c.dialect);
        ASSERT_EQ(lexer.token().kind, TokenKind::text);
        // Only the first token is checked, not the end, because one row holds two literals side by
        // side.
        EXPECT_EQ(lexer.token().units, c.units);
    }
}

TEST(BlockTokens, LinesCommentsAndPlaces) {
    // JavaScript: a line end is white space the next token knows of; a
    // comment is white space unless it has a form a block gives meaning to.
    Lexer js("a /* x\r\n */ b // c\rd\n// desc1: skipped idX, ...", Dialect::JavaScript);
    std::vector<std::string> seen;
    for (; js.token().kind != TokenKind::end; js.next())
        seen.push_back(std::string(js.token().spelling) + "@" + std::to_string(js.token().line) + ":" +
                       std::to_string(js.token().column) + (js.token().lineBefore ? "^" : ""));
    // Each entry is spelling@line:column, with ^ if a line end came before the token. The one
    // inside the comment counts, so b carries the mark. The last comment has a form that blocks
    // give meaning to and becomes a token: its spelling leaves out the slashes, but its column is
    // theirs.
    EXPECT_EQ(seen, (std::vector<std::string>{"a@1:1", "b@2:5^", "d@3:1^", " desc1: skipped idX, ...@4:1^"}));
    // VBScript: line ends are tokens, " _" continues a line, REM starts a
    // comment only where a statement may.
    Lexer vb("a _\r\n  b ' c\r\nREM d\r\nx : rem e", Dialect::VBScript);
    seen.clear();
    for (; vb.token().kind != TokenKind::end; vb.next())
        seen.push_back(vb.token().kind == TokenKind::lineEnd ? "|" : std::string(vb.token().spelling));
    // No bar stands between a and b, as the line is continued there. The two bars are the ends of
    // b's line and of the REM line, which keeps its line end although its text is dropped. After
    // the colon a statement may start, so `rem e` is a comment.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "|", "|", "x", ":"}));

    struct Bad {
        Dialect dialect;
        const char* text;
        uint64_t line, column;
        const char* says;
    };
    // The place is that of the offending character where there is one: in `x = 3in` the number is
    // at column 5 and the letter at 6. Where the literal as a whole is at fault, as with `10n` or
    // a hex number wider than 32 bits, it is the literal's start.
    for (const Bad& bad : std::vector<Bad>{
             {Dialect::JavaScript, "x = \"a\r\nb\"", 1, 5, "closing quote"},
             {Dialect::JavaScript, "x\r\n  = \"ok \xC3\"", 2, 9, "not UTF-8"},
             {Dialect::JavaScript, "x = 3in", 1, 6, "letter after it"},
             {Dialect::JavaScript, "x = 1__0", 1, 6, "between two digits"},
             {Dialect::JavaScript, "x = 10n", 1, 5, "BigInt"},
             {Dialect::JavaScript, "x = \"\\u12\"", 1, 6, "hex digits"},
             {Dialect::JavaScript, "/* open", 1, 1, "not closed"},
             {Dialect::JavaScript, "x = \xC3\xA9", 1, 5, "outside ASCII"},
             {Dialect::VBScript, "x = 1 _ 2", 1, 7, "'_'"},
             {Dialect::VBScript, "x = &H1FFFFFFFF", 1, 5, "too large"},
         }) {
        SCOPED_TRACE(bad.text);
        try {
            // Constructed inside the try because the first token is read here: the comment that is
            // never closed already throws at this line.
            Lexer lexer(bad.text, bad.dialect);
            while (lexer.token().kind != TokenKind::end) lexer.next();
            // Getting this far means that no error was thrown, which is itself the failure.
            ADD_FAILURE() << "read to its end";
        } catch (const SyntaxError& error) {
            EXPECT_EQ(error.line, bad.line);
            EXPECT_EQ(error.column, bad.column);
            EXPECT_NE(error.what.find(bad.says), std::string::npos) << error.what;
        }
    }
}

}  // namespace
