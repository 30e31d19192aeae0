// The small files a user gives tracewell-logs beside the log (a noise file,
// a values file, a names table): read whole, and never the command's output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace logs {

// The bytes of the file at `path`, or none with `error` saying why, naming
// the file as `what` ("the names table"): a folder, a file that cannot be
// opened (and the system's reason) or read.
std::optional<std::string> readUserFile(const std::string& path, std::string_view what, std::string& error);

// Throws OutputError when `output` is the file at `path` that the command
// reads as `what` ("the values file"): writing it would lose it.
void refuseUserFileAsOutput(const std::string& output, const std::string& path, std::string_view what);

}  // namespace logs
