// Base64, the text form a session file gives raw data. (Its texts go
// between UTF-8 and UTF-16 through basix's codec.) Not for use outside
// model/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace simhost {

// Appends `data` as base64 text, padded with '='.
void appendBase64(std::string& out, const std::vector<uint8_t>& data);

// Decodes base64 text whose length is a multiple of 4 (the caller checks),
// where only the last group may end in one or two '='. Returns the index of
// the first character that is not a base64 digit, or npos when all are.
size_t decodeBase64(std::string_view text, std::vector<uint8_t>& out);

}  // namespace simhost
