// The values of raw data as the two languages write them: "0, 1, 255" in
// JavaScript (the arguments of String.fromCharCode) and
// "Chr(0) & Chr(1) & ChrW(255)" in VBScript. `bytes` holds one unit per byte,
// as readData gives them.
#pragma once

#include <cstddef>
#include "scriptgen/byte_buffer.h"

#include "basix/string.h"

// Values of bytes[start, start + count) appended to a block's bytes. With
// `breakEvery`, a line end (CR LF) follows every breakEvery-th value
// (JavaScript only; 0 for none).
void appendJsDataValues(ByteBuffer& out, const Basix::String& bytes, std::size_t start,
                        std::size_t count, std::size_t breakEvery);
void appendVbDataValues(ByteBuffer& out, const Basix::String& bytes, std::size_t start,
                        std::size_t count);
// The most bytes `count` values can take, separators and line ends included.
std::size_t jsDataValuesBound(std::size_t count);
std::size_t vbDataValuesBound(std::size_t count);
