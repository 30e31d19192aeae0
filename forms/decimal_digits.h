// The decimal digits of an unsigned number, two at a time from a table: the
// integers of every line and the parts of a short decimal are written by
// these, inlined where they stand, instead of a general conversion's call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "forms/byte_buffer.h"
#include "forms/digit_pairs.h"

namespace forms {

// How many digits `value` has: most values in a line are short, so the
// comparisons go from the fewest.
constexpr std::size_t decimalLength(uint32_t value) {
    std::size_t length = 1;
    for (uint32_t bound = 10; value >= bound; bound *= 10) {
        ++length;
        if (length == 10) break;  // 10^10 does not fit in 32 bits
    }
    return length;
}

// Writes the `length` last digits of `value` into out[0, length), zeros first
// where it has fewer.
FORMS_INLINE void writeDigits(uint32_t value, char* out, std::size_t length) {
    char* at = out + length;
    while (at - out >= 2) {
        at -= 2;
        std::memcpy(at, &decimalPairs[2 * (value % 100)], 2);
        value /= 100;
    }
    if (at != out) *--at = char('0' + value % 10);
}

// The six digits of `value` (below a million, zeros first) into out[0, 6),
// a pair per multiplication: value times 2^32 / 10^4 (rounded up, 429,497)
// holds the first pair in its upper half and the rest as a fraction in its
// lower, from which each multiplication by a hundred lifts the next pair.
// The rounding adds less than 10^-4 to the fraction, too little to reach
// the next digit of any value below a million in the three pairs.
FORMS_INLINE void writeSixDigits(uint32_t value, char* out) {
    uint64_t y = uint64_t(value) * 429497u;
    std::memcpy(out, &decimalPairs[2 * (y >> 32)], 2);
    y = uint64_t(uint32_t(y)) * 100u;
    std::memcpy(out + 2, &decimalPairs[2 * (y >> 32)], 2);
    y = uint64_t(uint32_t(y)) * 100u;
    std::memcpy(out + 4, &decimalPairs[2 * (y >> 32)], 2);
}

// How many digits a value below a million has.
constexpr std::size_t sixDigitLength(uint32_t value) {
    return value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : value < 10000 ? 4 : value < 100000 ? 5 : 6;
}

// The digits of `value` into `out`; returns how many. `out` has room for
// ten digits, which the common case's eight-byte copy may reach into.
FORMS_INLINE std::size_t writeDecimal(uint32_t value, char* out) {
    if (value < 1000000) {
        char six[16];
        writeSixDigits(value, six);
        const std::size_t length = sixDigitLength(value);
        std::memcpy(out, six + 6 - length, 8);
        return length;
    }
    const std::size_t length = decimalLength(value);
    writeDigits(value, out, length);
    return length;
}

}  // namespace forms
