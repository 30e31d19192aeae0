// Numbers as text in the C form "%d", written straight into a Basix::String.
// Locale-independent and identical on every platform, since the logs must not
// depend on the machine that wrote them.
#pragma once

#include <cstdint>

#include "basix/string.h"

namespace Basix {

// The "%d" form: optional "-", decimal digits, no padding or grouping.
void appendDecimal(String& out, int32_t value);

}  // namespace Basix
