// How an id's text becomes the name of its script variable: "id" and the
// text without " #@^-", digits as English words, A-Z a-z _ as they are, and
// "_" for anything else, which could end the identifier or the statement.
// The plug-in names ids by this rule and tracewell-logs renders them again by
// it, so the two agree byte for byte; the bound and the suffixes are in
// variable_name.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace forms {

inline constexpr std::string_view idPrefix = "id";

// What each unit below 256 becomes in a cleaned name. Each piece can be
// copied as a whole word of eight bytes and the name moves on by its length,
// so a name is built without a test per character. `plain` says the unit
// stands in a literal of either language as it is (printable ASCII without
// quote or backslash).
struct NamePiece {
    char text[8];
    uint8_t length;
    bool plain;
};

inline constexpr std::array<NamePiece, 256> namePieces = [] {
    constexpr const char* digitWords[10] = {"zero", "one", "two",   "three", "four",
                                            "five", "six", "seven", "eight", "nine"};
    std::array<NamePiece, 256> pieces{};
    for (unsigned unit = 0; unit < 256; ++unit) {
        NamePiece& piece = pieces[unit];
        piece.plain = unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\\';
        if (unit == ' ' || unit == '#' || unit == '@' || unit == '^' || unit == '-') continue;
        if (unit >= '0' && unit <= '9') {
            for (const char* c = digitWords[unit - '0']; *c; ++c) piece.text[piece.length++] = *c;
        } else if ((unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z') || unit == '_') {
            piece.text[piece.length++] = char(unit);
        } else {
            piece.text[piece.length++] = '_';
        }
    }
    return pieces;
}();

// The piece of any unit: every unit from 256 on is cleaned as '~' is.
constexpr const NamePiece& namePiece(unsigned unit) { return namePieces[unit < 256 ? unit : '~']; }

// Writes the cleaned units after `length` bytes of `text`, stopping once the
// name has passed `stopPast` bytes; returns the new length. `text` has room
// for stopPast plus two pieces (each piece is copied as its whole word).
template <class Unit>
std::size_t writeCleaned(char* text, std::size_t length, const Unit* units, std::size_t n, std::size_t stopPast) {
    for (std::size_t i = 0; i < n && length <= stopPast; ++i) {
        const NamePiece& piece = namePiece(unsigned(units[i]));
        std::memcpy(text + length, piece.text, sizeof piece.text);
        length += piece.length;
    }
    return length;
}

// The cleaned text of `text`, without the prefix and without a bound.
inline std::string cleanedText(std::u16string_view text) {
    std::string name;
    for (char16_t unit : text) {
        const NamePiece& piece = namePiece(unit);
        name.append(piece.text, piece.length);
    }
    return name;
}

}  // namespace forms
