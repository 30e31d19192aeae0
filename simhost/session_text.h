// The text encodings a session file needs: UTF-8 as JSON carries it, UTF-16
// as the host holds text, and base64 for raw data. Not for use outside
// simhost/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace simhost {

// Code points of a string that is already known to be UTF-8.
std::u32string decodeUtf8(std::string_view s);

// The same string as UTF-16 code units.
std::u16string utf8ToUtf16(std::string_view s);

// Appends the UTF-8 bytes of one code point.
void appendUtf8(std::string& out, char32_t cp);

// True when every surrogate in `s` is one of a high-low pair, so that the
// units are a sequence of code points.
bool surrogatesPaired(std::u16string_view s);

// The code point of a high and a low surrogate.
inline char32_t joinSurrogates(char16_t high, char16_t low) {
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

// Appends `data` as base64 text, padded with '='.
void appendBase64(std::string& out, const std::vector<uint8_t>& data);

// Decodes base64 text whose length is a multiple of 4 (the caller checks),
// where only the last group may end in one or two '='. Returns the index of
// the first character that is not a base64 digit, or npos when all are.
size_t decodeBase64(std::string_view text, std::vector<uint8_t>& out);

}  // namespace simhost
