// The tree's one UTF-8 codec: String's constructors, decode, appends and
// encode, the session file's texts, the tools' runtime id names and their
// command lines all go through it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Basix::utf8 {

// Appends the units of `count` bytes. Valid UTF-8 sequences become their code
// point (a surrogate pair above U+FFFF); every byte outside a valid sequence
// becomes the unit of its own value, so no byte is ever lost.
void decodeAppend(std::u16string& out, const char* bytes, std::size_t count);

// Writes the UTF-8 form of `count` units (encodedLength bytes) to `out`, an
// unpaired surrogate as U+FFFD; returns the end.
char* encodeInto(char* out, const char16_t* units, std::size_t count);

// The number of bytes encodeInto writes for `count` units.
std::size_t encodedLength(const char16_t* units, std::size_t count);

// decodeAppend of the whole text into a string of its own.
std::u16string decode(std::string_view bytes);

// The UTF-8 bytes of one code point, appended to `out`; a surrogate or a
// value above U+10FFFF as U+FFFD.
void appendCodePoint(std::string& out, char32_t codePoint);

// encodeInto, appended to `out`.
void encodeAppend(std::string& out, std::u16string_view units);

// True when every surrogate in `units` is one of a high-low pair, so that
// encoding them loses nothing.
bool surrogatesPaired(std::u16string_view units);

// The code point of a high and a low surrogate.
inline char32_t joinSurrogates(char16_t high, char16_t low) {
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

}  // namespace Basix::utf8
