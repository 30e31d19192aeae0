// Fuzzing tracewell-logs' log decoder: the first byte picks the code page a
// file without a byte-order mark is read in, the next four the sizes of the
// pieces the rest goes through in (as reads of a file or a pipe hand them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace reliability {

// Empty when the decoder behaved: the text and the error (if any) are the
// same whatever the pieces, and the text is UTF-8 whose only line ends are
// CR LF. Otherwise what went wrong.
std::string runLogDecoderCase(const uint8_t* data, std::size_t size);

}  // namespace reliability
