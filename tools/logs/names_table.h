// The names table of `script --names FILE`: the user's readable names for
// the host's ids (four-character codes and runtime names), which a combined
// script names its id variables, parameters and functions after and shows
// in each step's comment. No table is built in: the words are the user's.
//
// One id and its name per line, separated by blanks or tabs:
//   Lyr     Layer
//   GsnB    Gaussian Blur          # the rest of the line is the name
//   "#Pxl"  Pixels
//   "a b "  "Two words"
// The id is written as the log shows it, a code's trailing blanks optional;
// either part may be quoted, and must be where it starts with '#' or '"'
// or (the id) holds a blank. In quotes, \\ \" \t \r \n and \xHH stand for
// their characters. Blank lines and, from a '#' that starts a line or
// follows a blank, comments are skipped. UTF-8, a byte-order mark allowed,
// LF or CR LF.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace logs {

// A names table that cannot be read, a line that is not an id and a name, or
// an id given twice; the message names the file and the line (both lines).
struct NamesTableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class NamesTable {
public:
    // The readable name of the id of `idText`, as the table gives it; null
    // where it gives none.
    const std::u16string* find(std::u16string_view idText) const;
    // The readable name to name the id's variables and functions after: null
    // where the table has none or one that cleaning leaves nothing of (the
    // id keeps its own text then).
    const std::u16string* nameFor(std::u16string_view idText) const;

    // The entry of line `line`; throws NamesTableError, naming both lines,
    // where the id has one already. `path` names the file.
    void add(std::u16string id, std::u16string name, std::size_t line, const std::string& path);

private:
    struct Entry {
        std::u16string name;
        std::size_t line;
        bool usable;  // cleaning keeps something of it
    };
    const Entry* entry(std::u16string_view idText) const;
    // By the id's text without its trailing blanks: "Lyr " and "Lyr" are one.
    std::unordered_map<std::u16string, Entry> entries_;
};

// `path` names the file in errors. Throws NamesTableError.
NamesTable parseNamesText(std::string_view text, const std::string& path);
NamesTable readNamesFile(const std::string& path);

// The table --names reads; an `output` (-o) that is that file is refused,
// since writing the script would lose the table. Throws NamesTableError.
NamesTable loadNames(const std::string& path, const std::string& output);

// The id or name as a quoted item of the table, for messages.
std::string quotedItem(std::u16string_view text);

}  // namespace logs
