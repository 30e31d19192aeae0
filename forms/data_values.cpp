#include "forms/data_values.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace forms {

namespace {

// The text of one raw data value with the separator that follows it, for each
// of the 256 byte values: "255, " in JavaScript, "ChrW(255) & " in VBScript.
// Raw data can run to many megabytes, so each value is one table lookup and
// one fixed-size copy.
struct ValueText {
    char text[16];
    uint8_t length;     // with the separator
    uint8_t separator;  // the separator's length
};

using ValueTable = std::array<ValueText, 256>;

ValueText valueText(unsigned value, const char* before, const char* after, const char* separator) {
    ValueText entry{};
    std::size_t n = 0;
    for (const char* p = before; *p; ++p) entry.text[n++] = *p;
    char digits[3];
    std::size_t count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) entry.text[n++] = digits[--count];
    for (const char* p = after; *p; ++p) entry.text[n++] = *p;
    std::size_t separatorLength = 0;
    for (const char* p = separator; *p; ++p, ++separatorLength) entry.text[n++] = *p;
    entry.length = uint8_t(n);
    entry.separator = uint8_t(separatorLength);
    return entry;
}

const ValueTable& jsValues() {
    static const ValueTable table = [] {
        ValueTable t{};
        for (unsigned v = 0; v < 256; ++v) t[v] = valueText(v, "", "", ", ");
        return t;
    }();
    return table;
}

// Chr is the same in every code page only for ASCII, so the upper half goes
// through ChrW.
const ValueTable& vbValues() {
    static const ValueTable table = [] {
        ValueTable t{};
        for (unsigned v = 0; v < 256; ++v) t[v] = valueText(v, v < 0x80 ? "Chr(" : "ChrW(", ")", " & ");
        return t;
    }();
    return table;
}

// The longest value texts with their separators: "255, " and "ChrW(255) & ".
constexpr std::size_t jsValueMax = 5;
constexpr std::size_t vbValueMax = 12;
// Room past the last value for the fixed-size copies below.
constexpr std::size_t copySlack = sizeof(ValueText::text);

// Copies a value's text whole, a fixed 16 units whatever its length: that
// compiles to a pair of vector moves instead of a loop, and the units past
// the value's length are overwritten by the next one (or lie in the slack).
inline void putValue(char* out, const ValueText& value) {
    std::memcpy(out, value.text, sizeof value.text);
}

// Each value followed by its separator but the last, and a line end after
// every breakEvery-th value; returns the bytes written.
template <class Byte>
std::size_t writeValues(char* out, const ValueTable& table, const Byte* bytes, std::size_t n,
                        std::size_t breakEvery) {
    char* const start = out;
    std::size_t sinceBreak = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const ValueText& value = table[bytes[i] & 0xFF];
        putValue(out, value);
        out += i + 1 == n ? value.length - value.separator : value.length;
        if (breakEvery != 0 && ++sinceBreak == breakEvery) {
            *out++ = '\r';
            *out++ = '\n';
            sinceBreak = 0;
        }
    }
    return std::size_t(out - start);
}

// The values a piece of `start` and `count` covers, clipped to the data.
std::size_t covered(const Basix::String& bytes, std::size_t start, std::size_t count) {
    if (start >= bytes.length()) return 0;
    return count < bytes.length() - start ? count : bytes.length() - start;
}

// The most bytes `count` values take, line ends and the fixed-size copies'
// slack included.
std::size_t valuesBound(std::size_t count, std::size_t valueMax, std::size_t breakEvery) {
    if (count == 0) return 0;
    return count * valueMax + (breakEvery ? 2 * (count / breakEvery) : 0) + copySlack;
}

void putValues(Room& room, const ValueTable& table, std::size_t most, const Basix::String& bytes,
               std::size_t start, std::size_t count, std::size_t breakEvery) {
    if (count == 0) return;
    room.write(most, [&](char* at) {
        return bytes.visit(
            [&](const auto* units, std::size_t) { return at + writeValues(at, table, units + start, count, breakEvery); });
    });
}

}  // namespace

std::size_t JsDataValues::most() const { return valuesBound(covered(bytes, start, count), jsValueMax, breakEvery); }

void JsDataValues::put(Room& room) const {
    putValues(room, jsValues(), most(), bytes, start, covered(bytes, start, count), breakEvery);
}

std::size_t VbDataValues::most() const { return valuesBound(covered(bytes, start, count), vbValueMax, 0); }

void VbDataValues::put(Room& room) const {
    putValues(room, vbValues(), most(), bytes, start, covered(bytes, start, count), 0);
}

namespace {

void appendValues(std::string& out, const ValueTable& table, std::size_t valueMax, const uint8_t* bytes,
                  std::size_t n, std::size_t breakEvery) {
    const std::size_t from = out.size();
    out.resize(from + valuesBound(n, valueMax, breakEvery));
    out.resize(from + writeValues(out.data() + from, table, bytes, n, breakEvery));
}

}  // namespace

void appendJsDataValues(std::string& out, const uint8_t* bytes, std::size_t n, std::size_t breakEvery) {
    appendValues(out, jsValues(), jsValueMax, bytes, n, breakEvery);
}

void appendVbDataValues(std::string& out, const uint8_t* bytes, std::size_t n) {
    appendValues(out, vbValues(), vbValueMax, bytes, n, 0);
}

}  // namespace forms
