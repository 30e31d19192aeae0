// A double in the C form "%lf" (six decimals, no exponent), or NaN, Infinity,
// -Infinity, the same bytes on every machine and in every locale.
#pragma once

#include <cstddef>

// The largest double has 309 integer digits; with sign, point and six
// decimals there is still room to spare.
inline constexpr std::size_t fixedNumberCapacity = 400;

// Writes the text into `out` and returns its length.
std::size_t writeFixedNumber(double value, char (&out)[fixedNumberCapacity]);
