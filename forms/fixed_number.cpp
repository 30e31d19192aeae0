#include "forms/fixed_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "forms/decimal_digits.h"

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
    // |scaled| is below 10^12, so it converts to an integer, and back to
    // itself exactly when it is whole.
    const int64_t whole = int64_t(scaled);
    if (double(whole) != scaled || double(whole) / 1e6 != value) return false;
    const uint64_t scaledDigits = uint64_t(whole < 0 ? -whole : whole);
    const uint32_t integer = uint32_t(scaledDigits / 1000000);
    // Both parts as six digits and the point between them; the integer part
    // is then copied from its first digit on (its leading zeros left out).
    char text[16];
    writeSixDigits(integer, text);
    text[6] = '.';
    writeSixDigits(uint32_t(scaledDigits % 1000000), text + 7);
    const std::size_t integerDigits = sixDigitLength(integer);
    // "%lf" keeps the sign of a negative zero.
    const bool negative = std::signbit(value);
    out[0] = '-';
    char* const to = out + std::size_t(negative);
    // Eight to thirteen bytes, the text's last: two moves of eight that
    // overlap.
    const std::size_t count = integerDigits + 7;
    std::memcpy(to, text + 6 - integerDigits, 8);
    std::memcpy(to + count - 8, text + 13 - 8, 8);
    length = std::size_t(negative) + count;
    return true;
}

}  // namespace

std::size_t writeFixedNumber(double value, char (&out)[fixedNumberCapacity]) {
    // The common case first: NaN and the infinities are not below a million.
    std::size_t length = 0;
    if (writeShortDecimal(value, out, length)) return length;
    if (std::isnan(value)) {
        std::memcpy(out, "NaN", 3);
        return 3;
    }
    if (std::isinf(value)) {
        const char* text = value > 0 ? "Infinity" : "-Infinity";
        const std::size_t textLength = std::strlen(text);
        std::memcpy(out, text, textLength);
        return textLength;
    }
    const auto result = std::to_chars(out, out + fixedNumberCapacity, value, std::chars_format::fixed, 6);
    return std::size_t(result.ptr - out);
}

}  // namespace forms
