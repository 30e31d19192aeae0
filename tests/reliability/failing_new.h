// A replacement of the global allocation functions for one test binary: while
// armed, the n-th allocation throws std::bad_alloc (or, in its nothrow form,
// gives null), as a process that ran out of memory would. Every form of
// operator new and delete goes through it.
#pragma once

#include <cstdint>

namespace failingnew {

// From now on the `n`-th allocation (1 = the next one) fails.
void arm(uint64_t n);
// Stops counting; returns whether the failing allocation was reached.
bool disarm();
// Allocations made since the last arm.
uint64_t count();

}  // namespace failingnew
