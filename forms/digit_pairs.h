// Two decimal digits for each value below a hundred: numbers and escapes are
// written two digits per table lookup instead of a division per digit.
#pragma once

#include <array>

namespace forms {

inline constexpr std::array<char, 200> decimalPairs = [] {
    std::array<char, 200> pairs{};
    for (unsigned v = 0; v < 100; ++v) {
        pairs[2 * v] = char('0' + v / 10);
        pairs[2 * v + 1] = char('0' + v % 10);
    }
    return pairs;
}();

}  // namespace forms
