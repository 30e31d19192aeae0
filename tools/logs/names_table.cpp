/*
 * Turns the lines of a names table into a map from id to name and answers lookups in it. A file
 * goes from loadNames through readNamesFile to parseNamesText, which cuts the text into lines, has
 * parseLine split each and hands the pair to add. The helpers throw a LineFault that holds only
 * the reason; parseNamesText adds the file and line number. Storing and looking up strip an id's
 * trailing spaces with the same function, so both must keep using it.
 */
#include "tools/logs/names_table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "basix/utf8.h"
#include "sysio/files.h"
#include "tools/logs/user_file.h"
#include "sysio/utf16.h"
#include "tools/logs/block_render.h"
#include "tools/logs/output_file.h"

namespace logs {

namespace {

// Why a line is not an id and a name.
struct LineFault {
    std::string why;
};

bool blank(char c) { return c == ' ' || c == '\t'; }
// The cast matters where char is signed: the bytes of a non-ASCII letter would be negative there
// and pass for control characters. Tab is let through because it separates id and name.
bool control(char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The item in quotes that starts at `at`; `at` ends past its closing quote.
std::string quoted(std::string_view line, std::size_t& at) {
    // The loop steps over the opening quote first, so the caller must pass `at` on that quote.
    std::string out;
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            ++at;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash that ends the line gives '\0', which matches no escape and so ends in the
        // backslash fault.
        const char e = at + 1 < line.size() ? line[++at] : '\0';
        if (e == '\\' || e == '"') out += e;
        else if (e == 't') out += '\t';
        else if (e == 'r') out += '\r';
        else if (e == 'n') out += '\n';
        else if (e == 'x' && at + 2 < line.size() && hexDigit(line[at + 1]) >= 0 && hexDigit(line[at + 2]) >= 0) {
            // The two digits are a code point, not a raw byte: \xE9 is 14 * 16 + 9 = 233, appended
            // as the UTF-8 of U+00E9, so the result stays valid UTF-8.
            Basix::utf8::appendCodePoint(out, unsigned(hexDigit(line[at + 1]) * 16 + hexDigit(line[at + 2])));
            at += 2;
        } else {
            throw LineFault{"a backslash in quotes that is not \\\\, \\\", \\t, \\r, \\n or \\xHH"};
        }
    }
    throw LineFault{"a quote that is not closed"};
}

// Dereferences without a test, so `bytes` must be valid UTF-8. parseLine checks the whole line
// first and cuts it only at ASCII characters, which cannot split a sequence.
std::u16string utf16(const std::string& bytes) { return *sysio::utf16Of(bytes); }

// The id and name of a line, or none for a blank or comment line.
std::optional<std::pair<std::u16string, std::u16string>> parseLine(std::string_view line) {
    if (!sysio::utf16Of(line)) throw LineFault{"it is not UTF-8 text"};
    for (const char c : line)
        if (control(c)) throw LineFault{"a control character (in quotes, \\xHH stands for it)"};
    std::size_t at = 0;
    while (at < line.size() && blank(line[at])) ++at;
    if (at == line.size() || line[at] == '#') return std::nullopt;

    std::string id;
    if (line[at] == '"') {
        id = quoted(line, at);
        if (id.empty()) throw LineFault{"an empty id"};
        // A quoted id that ends the line passes here and is reported below as an id without a
        // name.
        if (at < line.size() && !blank(line[at])) throw LineFault{"no blank between the quoted id and the name"};
    } else {
        const std::size_t from = at;
        while (at < line.size() && !blank(line[at])) ++at;
        id = line.substr(from, at - from);
        if (id.find('"') != std::string::npos) throw LineFault{"a quote inside an id that is not quoted (quote the whole id)"};
    }
    while (at < line.size() && blank(line[at])) ++at;
    // Blanks were just skipped, so a '#' here follows one and starts a comment: "Lyr # x" has no
    // name.
    if (at == line.size() || line[at] == '#') throw LineFault{"an id without a name (ID NAME)"};

    std::string name;
    if (line[at] == '"') {
        name = quoted(line, at);
        if (name.empty()) throw LineFault{"an empty name"};
        while (at < line.size() && blank(line[at])) ++at;
        // After a quoted name, "A" #x is a comment but "A"#x is a fault, the same rule as for
        // unquoted names.
        if (at < line.size() && (line[at] != '#' || !blank(line[at - 1])))
            throw LineFault{"more after the quoted name (a comment starts with a blank and '#')"};
    } else {
        // The name starts at a character that is neither blank nor '#', so the scan takes at least
        // one and the trimming stops there at the latest. "C# Minor  # x" gives "C# Minor": the
        // first '#' follows a letter.
        std::size_t end = at;
        while (end < line.size() && !(line[end] == '#' && blank(line[end - 1]))) ++end;
        while (blank(line[end - 1])) --end;
        name = line.substr(at, end - at);
        if (name.find('"') != std::string::npos)
            throw LineFault{"a quote inside a name that is not quoted (quote the whole name, a quote in it as \\\")"};
    }
    return std::pair{utf16(id), utf16(name)};
}

// Strips spaces only; a tab written as \t in a quoted id stays part of the key.
std::u16string withoutTrailingBlanks(std::u16string_view text) {
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    return std::u16string(text);
}

}  // namespace

const NamesTable::Entry* NamesTable::entry(std::u16string_view idText) const {
    if (entries_.empty()) return nullptr;
    const auto found = entries_.find(withoutTrailingBlanks(idText));
    // Points into the map. Later adds leave it valid, since unordered_map does not move its
    // elements when it rehashes, but it must not outlive the table.
    return found == entries_.end() ? nullptr : &found->second;
}

const std::u16string* NamesTable::find(std::u16string_view idText) const {
    const Entry* e = entry(idText);
    return e ? &e->name : nullptr;
}

const std::u16string* NamesTable::nameFor(std::u16string_view idText) const {
    const Entry* e = entry(idText);
    return e && e->usable ? &e->name : nullptr;
}

void NamesTable::add(std::u16string id, std::u16string name, std::size_t line, const std::string& path) {
    const bool usable = !cleanedName(name).empty();
    // try_emplace leaves an existing entry as it was, so the message can quote the first name and
    // line. The new name is copied, not moved, because the message needs it too.
    const auto [at, added] = entries_.try_emplace(withoutTrailingBlanks(id), Entry{name, line, usable});
    if (!added)
        throw NamesTableError(path + ":" + std::to_string(line) + ": " + quotedItem(id) + " is named a second time, " +
                              quotedItem(name) + "; line " + std::to_string(at->second.line) + " names it " +
                              quotedItem(at->second.name) + " (one name per id)");
}

NamesTable parseNamesText(std::string_view text, const std::string& path) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    NamesTable table;
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without LF is still read, and an LF at the very end starts no further line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        try {
            // A second name for an id leaves add as a NamesTableError, which the handler below
            // does not catch, so its message is not wrapped again.
            if (auto entry = parseLine(line)) table.add(std::move(entry->first), std::move(entry->second), number, path);
        } catch (const LineFault& fault) {
            throw NamesTableError(path + ":" + std::to_string(number) + ": not an id and a name (ID NAME): " + fault.why);
        }
    }
    return table;
}

NamesTable readNamesFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = readUserFile(path, "the names table", error);
    if (!text) throw NamesTableError(error);
    return parseNamesText(*text, path);
}

NamesTable loadNames(const std::string& path, const std::string& output) {
    refuseUserFileAsOutput(output, path, "the names table");
    return readNamesFile(path);
}

std::string quotedItem(std::u16string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += char(unit);
        } else if (unit == u'\t' || unit == u'\r' || unit == u'\n') {
            out += unit == u'\t' ? "\\t" : unit == u'\r' ? "\\r" : "\\n";
        } else if (unit < 0x20 || unit == 0x7F) {
            // Only units below 0x20 and 0x7F get here, so two digits are enough: 0x1F is written
            // \x1F, four characters and the terminator.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(unit));
            out += escape;
        } else {
            // Ordinary units are converted as one run, because the two halves of a surrogate pair
            // mean nothing apart. If the conversion fails, the whole run becomes one '?' per unit.
            const std::size_t from = i;
            while (i + 1 < text.size() && text[i + 1] >= 0x20 && text[i + 1] != 0x7F && text[i + 1] != u'"' &&
                   text[i + 1] != u'\\')
                ++i;
            const std::optional<std::string> bytes = sysio::utf8Of(text.substr(from, i + 1 - from));
            out += bytes ? *bytes : std::string(i + 1 - from, '?');
        }
    }
    return out + "\"";
}

}  // namespace logs
