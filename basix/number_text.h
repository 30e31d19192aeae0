// Numbers as text in the two C forms the scripts use, written straight into a
// Basix::String. Locale-independent and identical on every platform, since the
// logs must not depend on the machine that wrote them.
#pragma once

#include <cstdint>

#include "basix/string.h"

namespace Basix {

// The "%d" form: optional "-", decimal digits, no padding or grouping.
void appendDecimal(String& out, int32_t value);
// The "%lf" form for finite values: fixed point, exactly six decimals, rounded
// to nearest (ties to even on the exact binary value). NaN gives "nan",
// infinities "inf" and "-inf".
void appendFixed6(String& out, double value);

}  // namespace Basix
