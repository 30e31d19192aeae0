// The layer's own error.
#pragma once

#include <cstdint>

// The code of host data that cannot be translated.
inline constexpr int32_t untranslatableCode = 1200;

// Raises Basix::Error with `code` and its localized message.
[[noreturn]] void throwLocalizedError(int32_t code);
