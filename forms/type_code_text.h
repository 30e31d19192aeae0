// A type code as the comment for a skipped value names it: 'ABCD'
// (0x41424344) when all four bytes are printable ASCII, 0x00000001 for any
// other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace forms {

inline constexpr std::size_t typeCodeTextCapacity = 20;

// The pieces of the text: 'ABCD' (0x41424344).
namespace typecode_text {
inline constexpr char codeQuote = '\'';
inline constexpr std::string_view open = " (", hexPrefix = "0x";
inline constexpr char close = ')';
inline constexpr char hexDigits[] = "0123456789ABCDEF";
inline constexpr bool printable(char byte) { return byte >= 0x20 && byte <= 0x7E; }
}  // namespace typecode_text

inline std::string_view typeCodeText(uint32_t type, char (&room)[typeCodeTextCapacity]) {
    using namespace typecode_text;
    const char bytes[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
    bool allPrintable = true;
    for (char byte : bytes) allPrintable = allPrintable && printable(byte);
    std::size_t n = 0;
    if (allPrintable) {
        room[n++] = codeQuote;
        for (char byte : bytes) room[n++] = byte;
        room[n++] = codeQuote;
        for (char c : open) room[n++] = c;
    }
    for (char c : hexPrefix) room[n++] = c;
    for (int i = 0; i < 8; ++i) room[n++] = hexDigits[(type >> (28 - 4 * i)) & 0xF];
    if (allPrintable) room[n++] = close;
    return {room, n};
}

// Reading typeCodeText's text back from `at` (moved past it on success).
// The four characters may be any printable ones, quote, parenthesis, blank
// and "0x" among them, so they are taken by count, never searched.
enum class TypeCodeRead { read, missing, notHex, notItsCharacters };
inline TypeCodeRead readTypeCodeText(std::string_view text, std::size_t& at, uint32_t& type) {
    using namespace typecode_text;
    std::size_t p = at;
    const bool quoted = p < text.size() && text[p] == codeQuote;
    std::string_view characters;
    if (quoted) {
        if (text.size() - p < 6 + open.size()) return TypeCodeRead::missing;
        characters = text.substr(p + 1, 4);
        p += 5;
        if (text[p] != codeQuote || text.substr(p + 1, open.size()) != open) return TypeCodeRead::missing;
        p += 1 + open.size();
    }
    if (text.substr(p, hexPrefix.size()) != hexPrefix || text.size() - p < hexPrefix.size() + 8) return TypeCodeRead::missing;
    p += hexPrefix.size();
    type = 0;
    for (const std::size_t end = p + 8; p < end; ++p) {
        const char c = text[p];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return TypeCodeRead::notHex;
        type = (type << 4) | uint32_t(digit);
    }
    if (quoted) {
        const char bytes[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
        if (characters != std::string_view(bytes, 4)) return TypeCodeRead::notItsCharacters;
        if (p >= text.size() || text[p] != close) return TypeCodeRead::missing;
        ++p;
    }
    at = p;
    return TypeCodeRead::read;
}

}  // namespace forms
