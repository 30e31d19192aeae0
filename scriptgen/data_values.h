// The values of raw data as the two languages write them: "0, 1, 255" in
// JavaScript (the arguments of String.fromCharCode) and
// "Chr(0) & Chr(1) & ChrW(255)" in VBScript. `bytes` holds one unit per byte,
// as readData gives them.
#pragma once

#include <cstddef>

#include "basix/string.h"

// Values of bytes[start, start + count). With `breakEvery`, a line feed
// follows every breakEvery-th value (JavaScript only; 0 for none).
void appendJsDataValues(Basix::String& out, const Basix::String& bytes, std::size_t start,
                        std::size_t count, std::size_t breakEvery);
void appendVbDataValues(Basix::String& out, const Basix::String& bytes, std::size_t start,
                        std::size_t count);
