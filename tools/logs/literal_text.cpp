/*
 * Writes and reads decimal integers through std::to_chars and std::from_chars, so neither a locale
 * nor a terminating zero plays a part.
 */
#include "tools/logs/literal_text.h"

#include <charconv>

namespace logs {

void appendInteger(std::string& out, int64_t value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// At most 12 digits are taken, so the value fits int64_t; a 13th stays unread. On false `at` may
// have moved: "007" leaves it after the 7.
bool readInteger(std::string_view line, std::size_t& at, int64_t& value) {
    std::size_t start = at;
    if (at < line.size() && line[at] == '-') ++at;
    std::size_t digitsStart = at;
    while (at < line.size() && at - digitsStart < 12 && line[at] >= '0' && line[at] <= '9') ++at;
    if (at == digitsStart) return false;
    // No leading zeros: the plug-in writes none.
    if (line[digitsStart] == '0' && at - digitsStart > 1) return false;
    const auto result = std::from_chars(line.data() + start, line.data() + at, value);
    return result.ec == std::errc() && result.ptr == line.data() + at;
}

}  // namespace logs
