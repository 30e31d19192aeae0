// Where in a log a report points: "path:LINE", or "path:LINE:COLUMN" where
// the column is known, the form editors and compilers take you to.
#pragma once

#include <cstdint>
#include <string>

namespace logs {

// `column` from 1; 0 leaves it out.
inline std::string logPlace(const std::string& path, uint64_t line, uint64_t column = 0) {
    std::string place = path;
    place += ':';
    place += std::to_string(line);
    if (column != 0) {
        place += ':';
        place += std::to_string(column);
    }
    return place;
}

}  // namespace logs
