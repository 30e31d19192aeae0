// Fuzzing the session-file loader on raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace reliability {

// Empty when the loader behaved: it either refused the bytes with a
// SessionFileError or read a session whose canonical text reads back to
// itself. Otherwise what went wrong.
std::string runSessionFileCase(const uint8_t* data, std::size_t size);

}  // namespace reliability
