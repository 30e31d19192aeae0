// A type code as the comment for a skipped value names it: 'ABCD'
// (0x41424344) when all four bytes are printable ASCII, 0x00000001 for any
// other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace forms {

inline constexpr std::size_t typeCodeTextCapacity = 20;

inline std::string_view typeCodeText(uint32_t type, char (&room)[typeCodeTextCapacity]) {
    const char bytes[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
    bool printable = true;
    for (char byte : bytes) printable = printable && byte >= 0x20 && byte <= 0x7E;
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::size_t n = 0;
    if (printable) {
        room[n++] = '\'';
        for (char byte : bytes) room[n++] = byte;
        room[n++] = '\'';
        room[n++] = ' ';
        room[n++] = '(';
    }
    room[n++] = '0';
    room[n++] = 'x';
    for (int i = 0; i < 8; ++i) room[n++] = hexDigits[(type >> (28 - 4 * i)) & 0xF];
    if (printable) room[n++] = ')';
    return {room, n};
}

}  // namespace forms
