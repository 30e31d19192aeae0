// The noise file of --skip-noise: the event ids a user leaves out of every
// session and script, kept in a file of their own so that one list serves
// every log.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/logs/selection.h"

namespace logs {

// A noise file that cannot be read or holds a line that is not an id; the
// message names the file and, for a line, its number.
struct NoiseFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where --skip-noise looks without --noise FILE: beside the log read.
inline constexpr const char* noiseFileName = "TracewellNoise.txt";
std::string noiseFileBeside(const std::string& logPath);

// One ID or ID:CLASS per line; blank lines, and from a '#' at the start of
// a line or after a blank, comments. LF or CR LF, a UTF-8 byte-order mark
// allowed. `path` names the file in errors. Throws NoiseFileError.
std::vector<EventTarget> parseNoiseText(std::string_view text, const std::string& path);

// Reads the file at `path`. Throws NoiseFileError.
std::vector<EventTarget> readNoiseFile(const std::string& path);

// The noise ids of `selection` read in, where it asks for --skip-noise: from
// its noise file, else from the one beside `logPath`. An `output` (-o) that
// is that file is refused: the list would be lost.
void loadNoise(Selection& selection, const std::string& logPath, const std::string& output);

}  // namespace logs
