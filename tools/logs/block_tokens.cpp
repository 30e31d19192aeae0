/*
 * Splits the source of one JavaScript or VBScript block into tokens. lex skips blanks and
 * comments, picks the kind of token by its first byte and hands numbers and text literals to the
 * reader for the dialect. One cursor, p_, moves forward through the source, and lineEnd keeps the
 * line number and line start in step with it, so tokens and errors can carry positions. In
 * VBScript a line end is a token of its own, while in JavaScript it is a mark on the token after
 * it. Input that cannot be read is reported by throwing SyntaxError through failHere.
 */
#include "tools/logs/block_tokens.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "sysio/utf16.h"

namespace logs {

namespace {

// The classes of a byte, looked up once per byte where most of a block is
// read: blanks and names.
enum : uint8_t { blankByte = 1, jsNameByte = 2, vbNameByte = 4 };
// CR and LF are left out of the blanks because lex has to see them. Digits count as name bytes
// too, so the first byte of a name is tested apart with isLetter.
constexpr auto byteClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (const char c : std::string_view(" \t\v\f")) classes[uint8_t(c)] = blankByte;
    for (int c = 0; c < 256; ++c)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            classes[std::size_t(c)] = jsNameByte | vbNameByte;
    classes['$'] = jsNameByte;
    return classes;
}();
// The cast matters where char is signed: a byte from 0x80 up would otherwise give a negative
// index.
uint8_t classOf(char c) { return byteClasses[static_cast<unsigned char>(c)]; }

// A character below '0' wraps round to a large unsigned number, so one comparison checks both ends
// of the range.
bool isDigit(char c) { return unsigned(c - '0') < 10; }
bool isLetter(char c) { return unsigned((c | 0x20) - 'a') < 26; }
bool isHex(char c) { return isDigit(c) || unsigned((c | 0x20) - 'a') < 6; }
// Holds for a character that passed isHex; 'F' and 'f' both give 15.
int hexValue(char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
bool isBlank(char c) { return classOf(c) & blankByte; }
bool isJsNameChar(char c) { return classOf(c) & jsNameByte; }
bool isVbNameChar(char c) { return classOf(c) & vbNameByte; }

// Folds ASCII case alone. Setting bit 0x20 is limited to letters, since it would also make '@' and
// '`' equal.
bool equalsFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && (!isLetter(a[i]) || (a[i] | 0x20) != (b[i] | 0x20))) return false;
    return true;
}

// Takes points up to 0x10FFFF, which the caller checks. U+1F600 leaves 0xF600, whose upper ten
// bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
void appendCodePoint(std::u16string& out, uint32_t point) {
    if (point < 0x10000) {
        out += char16_t(point);
        return;
    }
    point -= 0x10000;
    out += char16_t(0xD800 + (point >> 10));
    out += char16_t(0xDC00 + (point & 0x3FF));
}

// "NAME: skipped " after one blank: the comment of a value no method puts.
bool isSkippedComment(std::string_view text) {
    if (text.size() < 2 || text[0] != ' ' || !isLetter(text[1])) return false;
    std::size_t at = 2;
    while (at < text.size() && (isJsNameChar(text[at]))) ++at;
    // `at` is at most the text's length, so substr cannot throw; a text that ends too early just
    // compares unequal.
    return text.substr(at, 10) == ": skipped ";
}

}  // namespace

// The cursor points into the source's own bytes, so these must outlive the lexer. Line and column
// say where the block starts, for a block that is part of a longer text.
Lexer::Lexer(std::string_view source, forms::Dialect dialect, uint64_t line, uint64_t column)
    : source_(source),
      p_(source.data()),
      end_(source.data() + source.size()),
      lineStart_(source.data()),
      line_(line),
      firstLine_(line),
      firstColumn_(column),
      js_(dialect == forms::Dialect::JavaScript) {
    // The first token is read at once, so making a Lexer can already throw SyntaxError.
    lex(slots_[0]);
}

bool Lexer::endsOnLineEnd() const {
    return !source_.empty() && (source_.back() == '\n' || source_.back() == '\r');
}

// Does not return, so the code after a call may rely on the failed condition being ruled out.
void Lexer::failHere(const char* at, std::string what) const { throw SyntaxError{line_, columnOf(at), std::move(what)}; }

// Past one line end: CR LF, CR or LF.
void Lexer::lineEnd() {
    // CR LF counts as one line end, or the line numbers would run ahead. The caller has checked
    // that p_ stands on a CR or LF.
    if (*p_ == '\r' && p_ + 1 < end_ && p_[1] == '\n') ++p_;
    ++p_;
    ++line_;
    lineStart_ = p_;
}

// A comment that carries a value is a token; every other one is white space.
bool Lexer::comment(Token& out, const char* marker, std::string_view text) {
    // For VBScript the marker points at the REM that starts the comment, for JavaScript at its
    // first slash. Block comments carry no value.
    const bool rem = !js_ && *marker != '\'';
    if (!(js_ && marker[1] == '/') && !rem) return false;
    bool meaningful = isSkippedComment(text);
    if (!meaningful && rem) {
        constexpr std::string_view call = " Call ";
        // The strict comparison demands at least one character between " Call " and the closing
        // remark, so the two cannot overlap. The opening is matched in either case, the remark
        // exactly.
        meaningful = text.size() > call.size() + forms::vbNoLiteralRemark.size() &&
                     equalsFolded(text.substr(0, call.size()), call) &&
                     text.substr(text.size() - forms::vbNoLiteralRemark.size()) == forms::vbNoLiteralRemark;
    }
    if (!meaningful) return false;
    out.kind = TokenKind::comment;
    out.line = line_;
    out.column = columnOf(marker);
    out.spelling = text;
    return true;
}

void Lexer::lex(Token& out) {
    // These two are reset for each token. `number` and `units` may still hold what an earlier
    // token left there, so they mean something only for their own kinds.
    out.lineBefore = false;
    out.punct = 0;
    for (;;) {
        while (p_ < end_ && isBlank(*p_)) ++p_;
        // The cursor stays at the end, so further calls give the end token again.
        if (p_ >= end_) {
            out.kind = TokenKind::end;
            out.line = line_;
            out.column = columnOf(p_);
            out.spelling = {};
            return;
        }
        const char c = *p_;
        if (c == '\r' || c == '\n') {
            if (js_) {
                lineEnd();
                // JavaScript lets a line end close a statement, so the fact is kept on the next
                // token although the line end itself is dropped.
                out.lineBefore = true;
                continue;
            }
            out.kind = TokenKind::lineEnd;
            out.line = line_;
            out.column = columnOf(p_);
            const char* start = p_;
            lineEnd();
            out.spelling = std::string_view(start, std::size_t(p_ - start));
            // The next token opens a statement, which is what lets REM start a comment there.
            statementStart_ = true;
            return;
        }
        if (js_ && c == '/' && p_ + 1 < end_ && (p_[1] == '/' || p_[1] == '*')) {
            const char* marker = p_;
            if (p_[1] == '/') {
                p_ += 2;
                const char* start = p_;
                while (p_ < end_ && *p_ != '\r' && *p_ != '\n') ++p_;
                // The cursor already stands at the line end, which the next round or the next call
                // then handles.
                if (comment(out, marker, std::string_view(start, std::size_t(p_ - start)))) return;
                continue;
            }
            p_ += 2;
            for (;;) {
                if (p_ >= end_) failHere(marker, "a comment that is not closed by */");
                if (*p_ == '*' && p_ + 1 < end_ && p_[1] == '/') break;
                // Line ends inside the comment are counted to keep positions right, and they mark
                // the next token as a line end outside it would.
                if (*p_ == '\r' || *p_ == '\n') {
                    lineEnd();
                    out.lineBefore = true;
                } else {
                    ++p_;
                }
            }
            p_ += 2;
            continue;
        }
        // Such a comment is dropped whatever it says, but the line end after it still becomes a
        // token and closes the statement.
        if (!js_ && c == '\'') {
            while (p_ < end_ && *p_ != '\r' && *p_ != '\n') ++p_;
            continue;
        }
        if (!js_ && c == '_') {
            // " _" at a line's end continues the statement on the next line.
            const char* at = p_++;
            while (p_ < end_ && isBlank(*p_)) ++p_;
            if (p_ >= end_ || (*p_ != '\r' && *p_ != '\n')) failHere(at, "a '_' that does not end its line");
            // No token is made and statementStart_ stays as it was, so the statement simply goes
            // on in the next line.
            lineEnd();
            continue;
        }
        out.line = line_;
        out.column = columnOf(p_);
        const char* start = p_;
        // Saved before it is cleared, as the REM test below needs the state from before this
        // token.
        const bool wasStatementStart = statementStart_;
        statementStart_ = false;
        // A '_' gets here in JavaScript alone; in VBScript it was taken above as a line
        // continuation.
        if (isLetter(c) || c == '_' || (js_ && c == '$')) {
            ++p_;
            const uint8_t nameByte = js_ ? jsNameByte : vbNameByte;
            while (p_ < end_ && (classOf(*p_) & nameByte)) ++p_;
            out.kind = TokenKind::name;
            out.spelling = std::string_view(start, std::size_t(p_ - start));
            // The whole name is read first, so REMARK stays a name, and so does a Rem in the
            // middle of a statement.
            if (!js_ && wasStatementStart && out.spelling.size() == 3 && equalsFolded(out.spelling, "REM")) {
                const char* text = p_;
                while (p_ < end_ && *p_ != '\r' && *p_ != '\n') ++p_;
                if (comment(out, start, std::string_view(text, std::size_t(p_ - text)))) return;
                continue;
            }
            return;
        }
        // A dot or '&' starts a number only if a fitting digit follows: .5 and &H1F are numbers,
        // while the dot before a method name and the '&' that joins texts go on to become
        // punctuation.
        if (isDigit(c) || (c == '.' && p_ + 1 < end_ && isDigit(p_[1])) ||
            (!js_ && c == '&' && p_ + 2 < end_ && (p_[1] | 0x20) == 'h' && isHex(p_[2])) ||
            (!js_ && c == '&' && p_ + 2 < end_ && (p_[1] | 0x20) == 'o' && unsigned(p_[2] - '0') < 8)) {
            number(out);
            out.spelling = std::string_view(start, std::size_t(p_ - start));
            return;
        }
        if (c == '"' || (js_ && c == '\'')) {
            out.kind = TokenKind::text;
            out.units.clear();
            if (js_) jsText(out);
            else vbText(out);
            out.spelling = std::string_view(start, std::size_t(p_ - start));
            return;
        }
        // Names, numbers and text literals have been taken by now, so what is left must be a
        // single ASCII punctuation character.
        if (static_cast<unsigned char>(c) >= 0x80)
            failHere(p_, "a character outside ASCII, which a block may hold only in text literals and comments");
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) failHere(p_, "a control character outside a text literal");
        // Punctuation comes one character at a time; a two-character operator such as <> arrives
        // as two tokens.
        ++p_;
        out.kind = TokenKind::punct;
        out.punct = c;
        out.spelling = std::string_view(start, 1);
        // A colon separates statements on one line, so a REM may follow it as well.
        if (!js_ && c == ':') statementStart_ = true;
        return;
    }
}

void Lexer::number(Token& out) {
    out.kind = TokenKind::number;
    // Most numbers are plain decimals: their value is taken as they are read.
    const char* start = p_;
    // At most 15 digits are taken here, which keeps the value below 2^53 and the double exact. A
    // sixteenth digit sends the number to the full reader.
    uint64_t value = 0;
    const char* q = p_;
    while (q < end_ && isDigit(*q) && q - start < 15) value = value * 10 + uint64_t(*q++ - '0');
    // A leading zero is refused unless it is the whole number, as 017 may be octal. So are a dot
    // or name character after the digits: 12.5, 1e3 and 1_000 go to the dialect's reader, which
    // starts again from the first digit.
    const bool plain = q > start && (q - start == 1 || *start != '0') &&
                       (q >= end_ || !(isDigit(*q) || isJsNameChar(*q) || *q == '.'));
    if (plain) {
        p_ = q;
        out.number = double(value);
        return;
    }
    if (js_) jsNumber(out);
    else vbNumber(out);
    // Also catches digits the base does not have: 0b12 is read up to the 2, which is then refused
    // here.
    if (p_ < end_ && (js_ ? isJsNameChar(*p_) : isVbNameChar(*p_)))
        failHere(p_, "a number with a letter after it, which the language does not read");
}

namespace {

// Digits of `base` with "_" between two of them (JavaScript), into `value`;
// the end of the digits. Doubles are exact up to 2^53, far past an integer's range.
const char* readDigits(const char* p, const char* end, int base, bool separators, double& value, bool& ok) {
    value = 0;
    ok = false;
    bool lastDigit = false;
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '_' && separators) {
            // A misplaced '_' ends the digits and is left for the caller to refuse: in 0x_1 no
            // digit was read, and in 0x1__2 the name character after the number fails.
            if (!lastDigit || p + 1 >= end || !isHex(p[1]) || hexValue(p[1]) >= base) return p;
            lastDigit = false;
            continue;
        }
        if (!isHex(c) || hexValue(c) >= base) break;
        value = value * base + hexValue(c);
        lastDigit = true;
        ok = true;
    }
    return p;
}

}  // namespace

void Lexer::jsNumber(Token& out) {
    const char* start = p_;
    if (*p_ == '0' && p_ + 1 < end_) {
        // Setting bit 0x20 makes 0X and 0x the same; base 0 means that there is no prefix.
        const char kind = char(p_[1] | 0x20);
        const int base = kind == 'x' ? 16 : kind == 'o' ? 8 : kind == 'b' ? 2 : 0;
        if (base != 0) {
            bool ok = false;
            p_ = readDigits(p_ + 2, end_, base, true, out.number, ok);
            if (!ok) failHere(start, "a number of base " + std::to_string(base) + " without digits");
            if (p_ < end_ && *p_ == 'n') failHere(start, "a BigInt, which no method takes");
            return;
        }
        if (isDigit(p_[1])) {
            // A zero and more digits: octal when they all are octal digits,
            // as the engines read it outside strict mode.
            const char* q = p_ + 1;
            bool octal = true;
            for (; q < end_ && isDigit(*q); ++q) octal = octal && *q < '8';
            // 017 gives 15. 018 has a digit that is not octal, so it goes on as decimal 18. A
            // digit is known to follow the zero, so `ok` needs no check.
            if (octal) {
                bool ok = false;
                p_ = readDigits(p_ + 1, end_, 8, false, out.number, ok);
                return;
            }
        }
    }
    // Decimal: digits, a fraction, an exponent; "_" between digits.
    std::string digits;
    // Copies the digits without their '_', which from_chars would not read. Digits are required in
    // the exponent alone, so 1. and .5 both pass.
    auto take = [&](bool required) {
        const char* from = p_;
        bool lastDigit = false;
        while (p_ < end_) {
            if (isDigit(*p_)) {
                digits += *p_++;
                lastDigit = true;
            } else if (*p_ == '_' && lastDigit && p_ + 1 < end_ && isDigit(p_[1])) {
                ++p_;
                lastDigit = false;
            } else {
                break;
            }
        }
        // The loop steps over a '_' between two digits, so one that is still here ends a group of
        // digits, doubles another or starts a group.
        if (p_ < end_ && *p_ == '_') failHere(p_, "a '_' that does not stand between two digits");
        if (required && p_ == from) failHere(p_, "an exponent without digits");
    };
    take(false);
    if (p_ < end_ && *p_ == '.') {
        digits += *p_++;
        take(false);
    }
    if (p_ < end_ && (*p_ | 0x20) == 'e') {
        digits += *p_++;
        if (p_ < end_ && (*p_ == '+' || *p_ == '-')) digits += *p_++;
        take(true);
    }
    if (p_ < end_ && *p_ == 'n') failHere(start, "a BigInt, which no method takes");
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Past the largest double the engines read Infinity.
    if (result.ec == std::errc::result_out_of_range) {
        const std::size_t exponent = digits.find_first_of("eE");
        // from_chars leaves the value alone when it is out of range, so the exponent's sign
        // decides: 1e400 becomes Infinity and 1e-400 becomes 0.
        value = exponent != std::string::npos && exponent + 1 < digits.size() && digits[exponent + 1] == '-' ? 0 : INFINITY;
    }
    out.number = value;
}

void Lexer::vbNumber(Token& out) {
    const char* start = p_;
    if (*p_ == '&') {
        const bool hex = (p_[1] | 0x20) == 'h';
        bool ok = false;
        double value = 0;
        // lex has already seen a digit of the base, so `ok` is not tested. &H8000 gives 32768 -
        // 65536 = -32768, &H10000 no longer fits 16 bits and stays 65536, and &HFFFFFFFF gives -1.
        p_ = readDigits(p_ + 2, end_, hex ? 16 : 8, false, value, ok);
        // Up to 16 bits the literal is an Integer, up to 32 a Long: both
        // signed, so &HFFFF is -1.
        if (value <= 0xFFFF) out.number = value >= 0x8000 ? value - 0x10000 : value;
        else if (value <= 0xFFFFFFFFu) out.number = value >= 0x80000000u ? value - 4294967296.0 : value;
        else failHere(start, "a number too large for VBScript's Long");
        return;
    }
    while (p_ < end_ && isDigit(*p_)) ++p_;
    if (p_ < end_ && *p_ == '.') {
        ++p_;
        while (p_ < end_ && isDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ | 0x20) == 'e') {
        ++p_;
        if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ >= end_ || !isDigit(*p_)) failHere(p_, "an exponent without digits");
        while (p_ < end_ && isDigit(*p_)) ++p_;
    }
    double value = 0;
    const auto result = std::from_chars(start, p_, value);
    // Unlike the JavaScript reader, this one refuses a value outside a double's range, so 1e400 is
    // an error here.
    if (result.ec != std::errc() || result.ptr != p_) failHere(start, "a number out of VBScript's range");
    out.number = value;
}

void Lexer::appendUtf8(std::u16string& out) {
    const unsigned char lead = static_cast<unsigned char>(*p_);
    // The lead byte gives the length of the sequence: C3 A9 is taken as two bytes.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::optional<std::u16string> units;
    // If the source ends inside the sequence, `units` stays empty and the failure below is raised
    // without reading past the end.
    if (std::size_t(end_ - p_) >= length) units = sysio::utf16Of(std::string_view(p_, length));
    if (!units) failHere(p_, "a byte that is not UTF-8 in a text literal");
    out += *units;
    p_ += length;
}

void Lexer::jsText(Token& out) {
    const char quote = *p_++;
    const char* open = p_ - 1;
    std::u16string& units = out.units;
    for (;;) {
        // A bare line end may not stand in the literal; one after a backslash is dealt with
        // further down.
        if (p_ >= end_ || *p_ == '\r' || *p_ == '\n') failHere(open, "a text literal without its closing quote");
        const char c = *p_;
        if (c == quote) {
            ++p_;
            return;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            appendUtf8(units);
            continue;
        }
        if (c != '\\') {
            // Copies a run of plain ASCII in one go. The first character has passed the tests
            // already, so the run is not empty and the loop moves on.
            const char* run = p_;
            while (p_ < end_ && *p_ != quote && *p_ != '\\' && *p_ != '\r' && *p_ != '\n' &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            units.append(run, p_);
            continue;
        }
        ++p_;
        if (p_ >= end_) failHere(open, "a text literal without its closing quote");
        const char* escape = p_ - 1;
        const char e = *p_;
        if (e == '\r' || e == '\n') {
            // A backslash at the line's end continues the literal on the next line.
            lineEnd();
            continue;
        }
        // The backslash is dropped, and the whole UTF-8 sequence is read rather than its first
        // byte.
        if (static_cast<unsigned char>(e) >= 0x80) {
            appendUtf8(units);
            continue;
        }
        ++p_;
        switch (e) {
        case 'n': units += u'\n'; break;
        case 'r': units += u'\r'; break;
        case 't': units += u'\t'; break;
        case 'b': units += u'\b'; break;
        case 'f': units += u'\f'; break;
        case 'v': units += u'\v'; break;
        case 'x':
        case 'u': {
            uint32_t value = 0;
            if (e == 'u' && p_ < end_ && *p_ == '{') {
                // The loop stops once the value passes 0x10FFFF, before more digits could overflow
                // 32 bits; the test after it then refuses the value.
                const char* digits = ++p_;
                while (p_ < end_ && isHex(*p_) && value <= 0x10FFFF) value = value * 16 + uint32_t(hexValue(*p_++));
                if (p_ == digits || p_ >= end_ || *p_ != '}' || value > 0x10FFFF)
                    failHere(escape, "a \\u{...} escape that is not a code point in hex digits");
                ++p_;
                appendCodePoint(units, value);
                break;
            }
            const int count = e == 'x' ? 2 : 4;
            for (int k = 0; k < count; ++k, ++p_) {
                if (p_ >= end_ || !isHex(*p_))
                    failHere(escape, std::string("a \\") + e + " escape without its " + std::to_string(count) + " hex digits");
                value = value * 16 + uint32_t(hexValue(*p_));
            }
            units += char16_t(value);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                // Octal, as the engines read it outside strict mode: \0 alone
                // is U+0000, up to three digits below \400.
                uint32_t value = uint32_t(e - '0');
                // Three digits are allowed after a first digit up to 3, which keeps the value
                // below 256. \101 is 65, the letter A, while \400 is read as \40, a blank,
                // followed by the digit 0.
                const int most = e <= '3' ? 3 : 2;
                for (int k = 1; k < most && p_ < end_ && *p_ >= '0' && *p_ <= '7'; ++k) value = value * 8 + uint32_t(*p_++ - '0');
                units += char16_t(value);
            } else {
                // Any other character escaped is itself: \\ \" \' among them.
                units += char16_t(static_cast<unsigned char>(e));
            }
        }
    }
}

// A backslash is an ordinary character here; a quote is written by doubling it.
void Lexer::vbText(Token& out) {
    const char* open = p_++;
    std::u16string& units = out.units;
    for (;;) {
        if (p_ >= end_ || *p_ == '\r' || *p_ == '\n') failHere(open, "a text literal without its closing quote");
        const char c = *p_;
        if (c == '"') {
            // Looks one character ahead to tell a doubled quote from the closing one: "a""b" gives
            // a"b, and "" alone is the empty text.
            if (p_ + 1 < end_ && p_[1] == '"') {
                units += u'"';
                p_ += 2;
                continue;
            }
            ++p_;
            return;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            appendUtf8(units);
            continue;
        }
        const char* run = p_;
        while (p_ < end_ && *p_ != '"' && *p_ != '\r' && *p_ != '\n' && static_cast<unsigned char>(*p_) < 0x80) ++p_;
        units.append(run, p_);
    }
}

}  // namespace logs
