// The default 8-bit encoding's two directions, shared by String's constructors,
// decode, appends and encode. Internal to the library.
#pragma once

#include <cstddef>
#include <string>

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

}  // namespace Basix::utf8
