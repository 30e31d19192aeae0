// Fuzzing tracewell-logs' block reader: the first byte picks the language,
// the rest is a block as a user may have edited it by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace reliability {

// Empty when the reader behaved: it refused the block with a reason at a
// line of it, or read an event that renders in every script kind (or is
// refused as Unrenderable) and whose rendering in the block's language reads
// back and renders to the same bytes again. Otherwise what went
// wrong.
std::string runLogBlockCase(const uint8_t* data, std::size_t size);

}  // namespace reliability
