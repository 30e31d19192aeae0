#include "forms/fixed_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "forms/digit_pairs.h"

namespace forms {

namespace {


// Most values in scripts are short decimals (100, 72.5, 0.35). When |value|
// is below a million and value * 10^6 is an integer m with m / 10^6 == value
// (division rounds correctly), the value lies within half an ulp (< 1e-10)
// of m / 10^6, so its six-decimal rounding is m exactly: the digits of m are
// the answer, without the general conversion's exact arithmetic.
bool writeShortDecimal(double value, char* out, std::size_t& length) {
    if (!(std::fabs(value) < 1e6)) return false;
    const double scaled = value * 1e6;
    const double whole = std::nearbyint(scaled);
    if (whole != scaled || whole / 1e6 != value) return false;
    const uint64_t scaledDigits = uint64_t(std::fabs(whole));
    // Two digits at a time from a table: six decimals, then the integer part.
    char text[24];
    char* end = text + sizeof text;
    char* at = end;
    uint64_t fraction = scaledDigits % 1000000;
    for (int i = 0; i < 3; ++i, fraction /= 100) {
        at -= 2;
        std::memcpy(at, &decimalPairs[2 * (fraction % 100)], 2);
    }
    *--at = '.';
    uint64_t integer = scaledDigits / 1000000;
    while (integer >= 100) {
        at -= 2;
        std::memcpy(at, &decimalPairs[2 * (integer % 100)], 2);
        integer /= 100;
    }
    if (integer >= 10) {
        at -= 2;
        std::memcpy(at, &decimalPairs[2 * integer], 2);
    } else {
        *--at = char('0' + integer);
    }
    // "%lf" keeps the sign of a negative zero.
    if (std::signbit(value)) *--at = '-';
    length = std::size_t(end - at);
    std::memcpy(out, at, length);
    return true;
}

}  // namespace

std::size_t writeFixedNumber(double value, char (&out)[fixedNumberCapacity]) {
    if (std::isnan(value)) {
        std::memcpy(out, "NaN", 3);
        return 3;
    }
    if (std::isinf(value)) {
        const char* text = value > 0 ? "Infinity" : "-Infinity";
        const std::size_t length = std::strlen(text);
        std::memcpy(out, text, length);
        return length;
    }
    std::size_t length = 0;
    if (writeShortDecimal(value, out, length)) return length;
    const auto result = std::to_chars(out, out + fixedNumberCapacity, value, std::chars_format::fixed, 6);
    return std::size_t(result.ptr - out);
}

}  // namespace forms
