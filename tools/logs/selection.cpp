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

namespace {

// The items of a comma-separated option value; false, with `error` naming the
// option and which item is empty, when one is (",3", "3,,4", "3,").
bool splitItems(const char* option, const std::string& text, const char* items, std::vector<std::string_view>& out,
                std::string& error) {
    std::string_view rest = text;
    for (std::size_t number = 1;; ++number) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        if (item.empty()) {
            error = text.empty() ? std::string(option) + " needs " + items
                                 : std::string(option) + " " + text + ": item " + std::to_string(number) + " is empty (" +
                                       items + ", separated by single commas)";
            return false;
        }
        out.push_back(item);
        if (comma == std::string_view::npos) return true;
        rest = rest.substr(comma + 1);
    }
}

}  // namespace

bool parseRanges(const std::string& text, Selection& selection, std::string& error) {
    std::vector<std::string_view> items;
    if (!splitItems("--events", text, "block indexes and ranges such as 3-7,12", items, error)) return false;
    for (const std::string_view item : items) {
        const std::size_t dash = item.find('-');
        uint64_t from = 0, to = 0;
        const bool ok = dash == std::string_view::npos
                            ? readIndex(item, from) && ((to = from), true)
                            : readIndex(item.substr(0, dash), from) && readIndex(item.substr(dash + 1), to) && from <= to;
        if (!ok) {
            error = "--events " + text + ": \"" + std::string(item) +
                    "\" is not a block index or a range FROM-TO of indexes (from 1, as list shows them)";
            return false;
        }
        selection.ranges.emplace_back(from, to);
    }
    return true;
}

bool parseSkip(const std::string& text, Selection& selection, std::string& error) {
    std::vector<std::string_view> items;
    if (!splitItems("--skip", text, "event ids", items, error)) return false;
    for (const std::string_view id : items) selection.skipIds.push_back(fromUtf8(id));
    return true;
}

bool parseLast(const std::string& text, Selection& selection, std::string& error) {
    if (!readIndex(text, selection.last)) {
        error = "--last " + text + ": not a number of blocks from 1";
        return false;
    }
    return true;
}

}  // namespace logs
