#include "basix/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Basix {

void appendDecimal(String& out, int32_t value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.appendAscii(digits, static_cast<std::size_t>(result.ptr - digits));
}

void appendFixed6(String& out, double value) {
    if (std::isnan(value)) {
        // The sign of a NaN carries no meaning for a script reader.
        out.appendAscii("nan", 3);
        return;
    }
    if (std::isinf(value)) {
        if (value < 0) out.appendAscii("-inf", 4);
        else out.appendAscii("inf", 3);
        return;
    }
    // The largest double has 309 integer digits; add sign, point and six
    // decimals and there is still room to spare.
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value,
                                      std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return;  // cannot happen with this buffer
    out.appendAscii(digits, static_cast<std::size_t>(result.ptr - digits));
}

}  // namespace Basix
