// A double in the C form "%lf" (six decimals, no exponent), or NaN, Infinity,
// -Infinity, the same bytes on every machine and in every locale.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "forms/printer.h"

namespace forms {

// The largest double has 309 integer digits; with sign, point and six
// decimals there is still room to spare.
inline constexpr std::size_t fixedNumberCapacity = 400;

// Writes the text into `out` and returns its length.
std::size_t writeFixedNumber(double value, char (&out)[fixedNumberCapacity]);

inline void appendFixedNumber(std::string& out, double value) {
    char digits[fixedNumberCapacity];
    out.append(digits, writeFixedNumber(value, digits));
}

// A double formatted once, as a piece of a line: the same text goes into
// both languages' lines.
class FixedNumber {
public:
    explicit FixedNumber(double value) : length_(writeFixedNumber(value, digits_)) {}
    std::string_view view() const { return {digits_, length_}; }
    // Copied as it is, sixteen bytes at a time (the tail into the room's
    // slack or under the next piece): the array can be read whole.
    static constexpr bool exact = true;
    std::size_t most() const { return length_; }
    FORMS_INLINE void put(Room& room) const { room.copyWords(digits_, length_); }
    FORMS_INLINE void putExact(char* at) const {
        // Most numbers are one step.
        std::memcpy(at, digits_, 16);
        for (std::size_t i = 16; i < length_; i += 16) std::memcpy(at + i, digits_ + i, 16);
    }

private:
    char digits_[fixedNumberCapacity];
    std::size_t length_;
};

}  // namespace forms
