// What the tools print. Every line ends in LF alone, on every system: a
// Windows program's standard streams would otherwise turn each LF into CR LF,
// and the outputs (sessions, scripts, reports) are the same bytes everywhere.
#pragma once

#include <cstdio>
#include <string>

namespace sysio {

// Standard output and standard error written as the bytes they are given.
// Call before anything is written. Nothing to do on POSIX.
void standardStreamsAsBytes();

// Writes the UTF-8 `text` to `stream` (stdout or stderr). A Windows console
// is given it as UTF-16, so that a path outside the console's code page
// still shows as it is; a file or a pipe, and everything elsewhere, gets the
// UTF-8 bytes.
void writeText(std::FILE* stream, const std::string& text);

}  // namespace sysio
