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

namespace {

struct SameIds {
    const simhost::RuntimeIdRegistry& a;
    const simhost::RuntimeIdRegistry& b;

    bool operator()(TypeId x, TypeId y) const {
        if (x >= firstFourCharCode || y >= firstFourCharCode) return x == y;
        const std::string* nx = a.nameOf(x);
        const std::string* ny = b.nameOf(y);
        return nx && ny ? *nx == *ny : !nx && !ny && x == y;
    }

    bool operator()(const simhost::Reference& x, const simhost::Reference& y) const {
        if (x.elements.size() != y.elements.size()) return false;
        for (std::size_t i = 0; i < x.elements.size(); ++i) {
            const simhost::ReferenceElement& e = x.elements[i];
            const simhost::ReferenceElement& f = y.elements[i];
            if (e.form != f.form || !(*this)(e.desiredClass, f.desiredClass) || !(*this)(e.enumType, f.enumType) ||
                !(*this)(e.enumValue, f.enumValue) || e.integer != f.integer || e.name != f.name ||
                !(*this)(e.property, f.property))
                return false;
        }
        return true;
    }
};

}  // namespace

bool sameTarget(const simhost::Event& a, const simhost::RuntimeIdRegistry& aIds, const simhost::Event& b,
                const simhost::RuntimeIdRegistry& bIds) {
    const SameIds same{aIds, bIds};
    if (!same(a.id, b.id) || a.descriptor.has_value() != b.descriptor.has_value()) return false;
    if (!a.descriptor) return true;
    const auto& x = a.descriptor->entries;
    const auto& y = b.descriptor->entries;
    if (x.size() != y.size()) return false;
    const simhost::Reference none;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!same(x[i].first, y[i].first) || x[i].second.type != y[i].second.type) return false;
        if (x[i].second.type == simhost::codes::reference &&
            !same(x[i].second.reference ? *x[i].second.reference : none, y[i].second.reference ? *y[i].second.reference : none))
            return false;
    }
    return true;
}

}  // namespace logs
