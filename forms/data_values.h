// The values of raw data as the two languages write them, as pieces of a
// printer's line: "0, 1, 255" in JavaScript (the arguments of
// String.fromCharCode) and "Chr(0) & Chr(1) & ChrW(255)" in VBScript.
// `bytes` holds one unit per byte, as readData gives them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "basix/string.h"
#include "forms/printer.h"

namespace forms {

// Values of bytes[start, start + count) (clipped to its end). With
// `breakEvery`, a line end (CR LF) follows every breakEvery-th value, so one
// call of many values stays readable (0 for none).
struct JsDataValues {
    const Basix::String& bytes;
    std::size_t start = 0;
    std::size_t count = std::size_t(-1);
    std::size_t breakEvery = 0;
    std::size_t most() const;
    void put(Room& room) const;
};

struct VbDataValues {
    const Basix::String& bytes;
    std::size_t start = 0;
    std::size_t count = std::size_t(-1);
    std::size_t most() const;
    void put(Room& room) const;
};

// The same values of bytes[0, n), appended to `out` (tracewell-logs renders
// its model's data by these).
void appendJsDataValues(std::string& out, const uint8_t* bytes, std::size_t n, std::size_t breakEvery = 0);
void appendVbDataValues(std::string& out, const uint8_t* bytes, std::size_t n);

}  // namespace forms
