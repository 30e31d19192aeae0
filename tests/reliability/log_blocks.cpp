/*
 * Judges log text by its shape, without running or fully parsing the script. gainProblem cuts the
 * text into blocks with splitLog and passes a single one to blockProblem, which checks the bytes,
 * then the header, preamble and call line, and then collects statements for statementProblem and
 * balanceProblem. The first problem found ends the check and comes back as text; an empty string
 * means none was found. renumbered stands apart from these checks: it evens out variable numbers
 * so that blocks written at different moments can be compared.
 */
#include "tests/reliability/log_blocks.h"

#include <cstddef>
#include <map>

namespace reliability {

namespace {

constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view rule = " =======================================================";

// blockProblem expects exactly these lines, in this order, straight after a VBScript header.
constexpr std::string_view vbPreamble[] = {
    "DIM objApp",
    "SET objApp = CreateObject(\"Lumavex.Application\")",
    "REM Use dialog mode 3 for show no dialogs",
    "DIM dialogMode",
    "dialogMode = 3",
};

std::string header(ScriptLanguage language) {
    std::string text = language == ScriptLanguage::JavaScript ? "//" : "REM";
    text += rule;
    return text;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps its length, so a text shorter than the prefix compares unequal and does not
    // throw.
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test must come first: the subtraction would wrap on a shorter text and substr would
    // throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordChar(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::size_t indentOf(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && line[n] == ' ') ++n;
    return n;
}

// "desc12." and the like at the start of `text`: a method call, or, for the
// variables a large value is built in, "data3[5] = ", "text2(0) = " and
// "data3 = ".
bool startsWithNumberedVariable(std::string_view text) {
    // For "data3[5] = " the kind is "data", the digits are "3" and the rest starts with "[", so it
    // matches.
    for (std::string_view kind : {"desc", "list", "ref", "data", "text"}) {
        if (!startsWith(text, kind)) continue;
        std::size_t i = kind.size();
        // No kind is a prefix of another, so once one matches, a missing digit settles the answer,
        // as for "descriptor".
        if (i >= text.size() || !isDigit(text[i])) return false;
        while (i < text.size() && isDigit(text[i])) ++i;
        const std::string_view rest = text.substr(i);
        return startsWith(rest, ".") || startsWith(rest, "[") || startsWith(rest, "(") ||
               startsWith(rest, " = ");
    }
    return false;
}

// "id" followed by identifier characters, then `rest`.
bool startsWithIdAssignment(std::string_view text, std::string_view rest) {
    if (!startsWith(text, "id")) return false;
    std::size_t i = 2;
    while (i < text.size() && isWordChar(text[i])) ++i;
    // For "idAbcd = objApp." the scan stops at the space after "idAbcd", and what remains is
    // compared with the expected rest.
    return startsWith(text.substr(i), rest);
}

// Parentheses balanced outside string literals and every literal closed.
// JavaScript literals escape with a backslash, VBScript ones double the quote.
std::string balanceProblem(std::string_view statement, ScriptLanguage language) {
    int depth = 0;
    bool inLiteral = false;
    for (std::size_t i = 0; i < statement.size(); ++i) {
        const char c = statement[i];
        if (inLiteral) {
            if (language == ScriptLanguage::JavaScript && c == '\\') {
                // Steps over the escaped character, so an escaped quote does not end the literal.
                ++i;
            } else if (c == '"') {
                if (language == ScriptLanguage::VBScript && i + 1 < statement.size() &&
                    statement[i + 1] == '"') {
                    // A doubled quote stands for one quote inside the literal: skipping the second
                    // keeps the scan inside, so "a""b" is a single literal.
                    ++i;
                } else {
                    inLiteral = false;
                }
            }
            continue;
        }
        // Parentheses count only outside literals. Testing the depth at each closing one refuses
        // ")(", whose final count would be zero.
        if (c == '"') inLiteral = true;
        else if (c == '(') ++depth;
        else if (c == ')' && --depth < 0) return "a closing parenthesis without its opening one";
    }
    if (inLiteral) return "a text literal that does not end";
    if (depth != 0) return "an opening parenthesis that is not closed";
    return {};
}

// A JavaScript statement may arrive as several lines joined by line feeds; only the indentation of
// its first line is measured here.
std::string statementProblem(std::string_view statement, ScriptLanguage language) {
    const std::size_t indent = indentOf(statement);
    if (indent % 4 != 0) return "indentation that is not a whole number of levels";
    const std::string_view body = statement.substr(indent);
    bool known = false;
    if (language == ScriptLanguage::JavaScript) {
        known = startsWith(body, "var ") || startsWith(body, "executeAction( ") ||
                startsWithNumberedVariable(body);
        if (!endsWith(body, ";")) return "a statement without its closing semicolon";
    } else {
        known = startsWith(body, "DIM ") || startsWith(body, "SET ") ||
                startsWith(body, "Call ") || startsWith(body, "ReDim ") || body == "dialogMode = 3" ||
                startsWithNumberedVariable(body) ||
                startsWithIdAssignment(body, " = objApp.");
    }
    if (!known) return "a line that starts no statement";
    return balanceProblem(body, language);
}

// Takes a line index counted from 0 and shows it counted from 1. Text over 120 characters is cut
// to keep the message readable.
std::string at(std::size_t line, std::string_view text) {
    std::string shown(text.substr(0, 120));
    if (text.size() > 120) shown += "...";
    return " (line " + std::to_string(line + 1) + ": \"" + shown + "\")";
}

}  // namespace

// The order of the checks matters: the later ones index into lines and rely on the count and shape
// that the earlier ones established.
std::string blockProblem(std::string_view block, ScriptLanguage language) {
    if (!endsWith(block, "\r\n\r\n")) return "the block does not end with an empty line";
    // The script host reads a script in the ANSI code page: only ASCII
    // means the same in every one.
    for (std::size_t i = 0; i < block.size(); ++i)
        if (static_cast<unsigned char>(block[i]) > 0x7F)
            return "a byte above 0x7F at offset " + std::to_string(i);
    // The views point into the caller's block, so nothing is copied and they hold only while that
    // text lives.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < block.size();) {
        const std::size_t end = block.find(lineEnd, start);
        if (end == std::string_view::npos) return "bytes after the last line end";
        lines.push_back(block.substr(start, end - start));
        start = end + lineEnd.size();
    }
    // Header, at least the call line, and the closing empty line.
    if (lines.size() < 3) return "a block without its lines";
    if (lines.front() != header(language)) return "a wrong header line" + at(0, lines.front());
    lines.pop_back();  // the closing empty line
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) return "an empty line inside the block" + at(i, lines[i]);
        // The split was made at the full two-byte line end, so a lone carriage return or line feed
        // is still inside its line and is found here.
        if (lines[i].find_first_of("\r\n") != std::string_view::npos)
            return "a carriage return or line feed that is no line end" + at(i, lines[i]);
    }

    // Index 0 is the header. For VBScript the loop below moves this on to 6, past the five
    // preamble lines.
    std::size_t first = 1;
    if (language == ScriptLanguage::VBScript) {
        for (std::string_view line : vbPreamble) {
            if (first >= lines.size() || lines[first] != line)
                return "the preamble is not whole" + at(first, first < lines.size() ? lines[first] : "");
            ++first;
        }
    }
    // At least three lines were required and one was removed, so there is a last line to look at.
    const std::string_view call = lines.back();
    const bool callLine =
        language == ScriptLanguage::JavaScript
            ? startsWith(call, "executeAction( id") && endsWith(call, ", DialogModes.NO );")
            : startsWith(call, "Call objApp.ExecuteAction( id") && endsWith(call, ", dialogMode )");
    if (!callLine) return "the last line is not the call line" + at(lines.size() - 1, call);

    // JavaScript statements may run over several lines (raw data breaks after
    // a number of values); every VBScript statement is one line.
    std::string pending;
    std::size_t pendingFrom = 0;
    // The call line goes through this loop too, since the test above looked only at its two ends
    // and not at its parentheses.
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::string_view body = line.substr(indentOf(line));
        const bool comment = language == ScriptLanguage::JavaScript ? startsWith(body, "//")
                                                                    : startsWith(body, "REM ");
        // A comment counts as one only between statements; inside an unfinished statement the line
        // is joined to it.
        if (pending.empty() && comment) {
            if (indentOf(line) % 4 != 0) return "a comment off the indentation" + at(i, line);
            continue;
        }
        // Remembers where the statement began, because a problem in it is reported at its first
        // line.
        if (pending.empty()) pendingFrom = i;
        else pending += '\n';
        pending += line;
        // A JavaScript statement runs until a line ends in a semicolon. VBScript falls through at
        // once, so each line is checked alone.
        if (language == ScriptLanguage::JavaScript && !endsWith(line, ";")) continue;
        if (std::string problem = statementProblem(pending, language); !problem.empty())
            return problem + at(pendingFrom, pending);
        pending.clear();
    }
    if (!pending.empty()) return "a statement that does not end" + at(pendingFrom, pending);
    return {};
}

// Looks only at headers and closing empty lines and leaves the content to blockProblem. An empty
// log gives an empty list, not nullopt.
std::optional<std::vector<std::string>> splitLog(std::string_view log, ScriptLanguage language) {
    const std::string head = header(language) + std::string(lineEnd);
    std::vector<std::string> blocks;
    std::size_t start = 0;
    while (start < log.size()) {
        if (!startsWith(log.substr(start), head)) return std::nullopt;
        // No block holds an empty line before its closing one, so the first
        // pair of line ends ends the block.
        const std::size_t end = log.find("\r\n\r\n", start + head.size() - lineEnd.size());
        if (end == std::string_view::npos) return std::nullopt;
        blocks.emplace_back(log.substr(start, end + 4 - start));
        start = end + 4;
    }
    return blocks;
}

std::string gainProblem(std::string_view gained, ScriptLanguage language) {
    if (gained.empty()) return {};
    const std::optional<std::vector<std::string>> blocks = splitLog(gained, language);
    if (!blocks) return "the log gained something that is not a sequence of whole blocks";
    // Several blocks can each be well formed, so the count is checked before the content.
    if (blocks->size() != 1)
        return "the log gained " + std::to_string(blocks->size()) + " blocks for one event";
    return blockProblem(blocks->front(), language);
}

// "desc12 list7 desc12 desc15" becomes "desc1 list1 desc1 desc2": a repeated name keeps its new
// number, and each kind counts on its own.
std::string renumbered(std::string_view text) {
    std::map<std::string, std::string, std::less<>> seen;
    int counts[5] = {0, 0, 0, 0, 0};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // A name may start only where a word starts, so the "desc12" in "mydesc12" stays as it is.
        const bool boundary = i == 0 || !isWordChar(text[i - 1]);
        int kind = -1;
        std::size_t kindLength = 0;
        if (boundary) {
            if (startsWith(text.substr(i), "desc")) kind = 0, kindLength = 4;
            else if (startsWith(text.substr(i), "list")) kind = 1, kindLength = 4;
            else if (startsWith(text.substr(i), "ref")) kind = 2, kindLength = 3;
            else if (startsWith(text.substr(i), "data")) kind = 3, kindLength = 4;
            else if (startsWith(text.substr(i), "text")) kind = 4, kindLength = 4;
        }
        std::size_t end = i + kindLength;
        if (kind >= 0) {
            while (end < text.size() && isDigit(text[end])) ++end;
        }
        // Not a numbered variable: no kind, no digits, or more word characters after them, as in
        // "desc12a". Only one character is copied, and the boundary test then keeps the rest of
        // the word from matching.
        if (kind < 0 || end == i + kindLength || (end < text.size() && isWordChar(text[end]))) {
            out += text[i++];
            continue;
        }
        const std::string name(text.substr(i, end - i));
        auto found = seen.find(name);
        if (found == seen.end()) {
            std::string mapped(text.substr(i, kindLength));
            // Counting up before use makes the first number of each kind 1.
            mapped += std::to_string(++counts[kind]);
            found = seen.emplace(name, std::move(mapped)).first;
        }
        out += found->second;
        i = end;
    }
    return out;
}

}  // namespace reliability
