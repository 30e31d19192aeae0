/*
 * Formats integers on the stack, then appends them.
 */
#include "basix/number_text.h"

#include <charconv>

namespace Basix {

void appendDecimal(String& out, int32_t value) {
    // The longest value, -2147483648, takes 11 characters.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.appendAscii(digits, static_cast<std::size_t>(result.ptr - digits));
}

}  // namespace Basix
