// The one failure rule for host calls, and the layer's own error.
#pragma once

#include <cstdint>

// Every non-zero host result code (and the layer's own code 8500) goes here.
// Host failures are ignored: the reads' defaults stand in. Throws nothing.
void checkHostResult(int32_t code) noexcept;

// Raises Basix::Error with `code` and its localized message.
[[noreturn]] void throwLocalizedError(int32_t code);
