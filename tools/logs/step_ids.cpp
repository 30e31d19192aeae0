/*
 * Copies a step's text in runs and puts a name where each marker stands.
 */
#include "tools/logs/step_ids.h"

#include <cstring>

namespace logs {

void replaceMarkers(std::string& out, std::string_view text, const std::vector<const std::string*>& names) {
    std::size_t at = 0;
    while (at < text.size()) {
        const void* found = std::memchr(text.data() + at, StepIds::open, text.size() - at);
        const std::size_t open = found ? std::size_t(static_cast<const char*>(found) - text.data()) : text.size();
        out.append(text, at, open - at);
        if (open == text.size()) break;
        std::size_t index = 0;
        std::size_t close = open + 1;
        // With names "a" and "b", the digit 1 between the two control characters gives "b"; names
        // needs an entry for each index used.
        for (; close < text.size() && text[close] != StepIds::close; ++close) index = index * 10 + std::size_t(text[close] - '0');
        out += *names[index];
        at = close + 1;
    }
}

}  // namespace logs
