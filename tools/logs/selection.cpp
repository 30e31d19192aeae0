#include "tools/logs/selection.h"

#include <charconv>

#include "tools/logs/literal_text.h"

namespace logs {

namespace {

bool readIndex(std::string_view text, uint64_t& value) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 1;
}

std::u16string trimmed(std::u16string text) {
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text;
}

}  // namespace

bool Selection::wanted(uint64_t index) const {
    if (ranges.empty()) return true;
    for (const auto& [from, to] : ranges)
        if (index >= from && index <= to) return true;
    return false;
}

bool Selection::skipped(const std::u16string& idText) const {
    for (const std::u16string& id : skipIds)
        if (id == idText || trimmed(id) == trimmed(idText)) return true;
    return false;
}

bool parseRanges(const std::string& text, Selection& selection, std::string& error) {
    std::string_view rest = text;
    if (rest.empty()) {
        error = "--events needs a list of block indexes, such as 3-7,12";
        return false;
    }
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t dash = item.find('-');
        uint64_t from = 0, to = 0;
        const bool ok = dash == std::string_view::npos
                            ? readIndex(item, from) && ((to = from), true)
                            : readIndex(item.substr(0, dash), from) && readIndex(item.substr(dash + 1), to) && from <= to;
        if (!ok || (comma != std::string_view::npos && rest.empty())) {
            error = "--events " + text + ": \"" + std::string(item) +
                    "\" is not a block index or a range FROM-TO of indexes (from 1, as list shows them)";
            return false;
        }
        selection.ranges.emplace_back(from, to);
    }
    return true;
}

bool parseSkip(const std::string& text, Selection& selection, std::string& error) {
    std::string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view id = rest.substr(0, comma);
        if (id.empty()) {
            error = "--skip " + text + ": an empty event id";
            return false;
        }
        selection.skipIds.push_back(fromUtf8(id));
        if (comma == std::string_view::npos) return true;
        rest = rest.substr(comma + 1);
    }
}

bool parseLast(const std::string& text, Selection& selection, std::string& error) {
    if (!readIndex(text, selection.last)) {
        error = "--last " + text + ": not a number of blocks from 1";
        return false;
    }
    return true;
}

}  // namespace logs
