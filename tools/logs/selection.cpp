/*
 * Turns the text of the selection options into a Selection, decides which blocks and events it
 * keeps, and words the fault when it names something the log lacks. The choice falls in steps,
 * cheapest first: by block index, then by event id before the block is parsed, then by the
 * target's class once it is. For faults, LogContents is gathered from the log, by readLogContents
 * or while the blocks are read, and selectionFault compares the selection with it. Choosing and
 * fault finding both match ids through sameIdText, so they agree on what counts as the same id.
 */
#include "tools/logs/selection.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_set>

#include "basix/utf8.h"
#include "sysio/utf16.h"
#include "tools/logs/block_parse.h"
#include "tools/logs/block_render.h"
#include "tools/logs/literal_text.h"
#include "tools/logs/log_reader.h"

namespace logs {

namespace {

// Takes decimal digits and nothing else: "0", "+3", "3x" and a number too large for 64 bits are
// refused. On false `value` may have changed all the same, as "3x" stores 3 before the leftover
// "x" is noticed.
bool readIndex(std::string_view text, uint64_t& value) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 1;
}

// Only spaces at the end go; those at the front or inside are part of the id.
std::u16string trimmed(std::u16string text) {
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text;
}

}  // namespace

// Both ends of a range count, and ranges may overlap or come in any order, since they are tried
// one by one.
bool Selection::wanted(uint64_t index) const {
    if (ranges.empty()) return true;
    for (const auto& [from, to] : ranges)
        if (index >= from && index <= to) return true;
    return false;
}

// Padding at the end does not matter but case does: "Mk" is the same id as "Mk  ", not as "mk".
bool sameIdText(const std::u16string& given, const std::u16string& idText) {
    return given == idText || trimmed(given) == trimmed(idText);
}

namespace {

// The two sides are not interchangeable. A filter without a class takes any target, while a filter
// with one refuses a target that has none.
bool sameClass(const EventTarget& filter, const EventTarget& target) {
    return !filter.targetClass || (target.targetClass && sameIdText(*filter.targetClass, *target.targetClass));
}

bool matches(const EventTarget& filter, const EventTarget& target) {
    return sameIdText(filter.id, target.id) && sameClass(filter, target);
}

// False for an empty list. That suits the skip lists, where empty drops nothing, but an empty
// onlyIds means everything, so callers test for that first.
template <class Test>
bool anyFilter(const std::vector<EventTarget>& filters, Test test) {
    return std::any_of(filters.begin(), filters.end(), test);
}

}  // namespace

// `runtimeIds` must be the registry the event was parsed with, since runtime ids are numbered per
// registry. The class stays unset when the event has no descriptor, or no non-empty reference
// under the null key.
EventTarget eventTarget(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds) {
    EventTarget target{typeIdText(event.id, runtimeIds), std::nullopt};
    if (!event.descriptor) return target;
    const simhost::Value* subject = event.descriptor->find(simhost::codes::null);
    if (!subject || subject->type != simhost::codes::reference || !subject->reference ||
        subject->reference->elements.empty())
        return target;
    // The first element alone gives the class, however many elements the reference has.
    target.targetClass = typeIdText(subject->reference->elements.front().desiredClass, runtimeIds);
    return target;
}

// The answer that the id alone allows, before the block is parsed. True may still be overruled by
// kept(): with "--skip ID:CLASS" an ID event passes here, because its target may be of another
// class. In the same way "--only ID:CLASS" lets each ID event through for now.
bool Selection::keptId(const std::u16string& idText) const {
    auto sameId = [&](const EventTarget& filter) { return sameIdText(filter.id, idText); };
    auto leftOut = [&](const EventTarget& filter) { return !filter.targetClass && sameId(filter); };
    if (anyFilter(skipIds, leftOut) || anyFilter(noiseIds, leftOut)) return false;
    return onlyIds.empty() || anyFilter(onlyIds, sameId);
}

// The full answer, with the target known. Skip and noise filters win over --only: an event named
// by both is dropped.
bool Selection::kept(const EventTarget& target) const {
    auto match = [&](const EventTarget& filter) { return matches(filter, target); };
    return (onlyIds.empty() || anyFilter(onlyIds, match)) && !anyFilter(skipIds, match) && !anyFilter(noiseIds, match);
}

// When no filter names a class, keptId() has already given the same answer as kept(), and
// readSelected need not work out targets.
bool Selection::selectsTargets() const {
    auto hasClass = [](const EventTarget& filter) { return filter.targetClass.has_value(); };
    return anyFilter(onlyIds, hasClass) || anyFilter(skipIds, hasClass) || anyFilter(noiseIds, hasClass);
}

bool parseEventTarget(std::string_view item, EventTarget& target, std::string& why) {
    const std::size_t colon = item.find(':');
    // Without a colon the position is npos, and substr then takes the whole item as the id.
    const std::string_view id = item.substr(0, colon);
    if (id.empty()) {
        why = "the event id before the colon is empty (ID or ID:CLASS)";
        return false;
    }
    // Stored before the class is looked at, so when the class is refused `target` already holds
    // the id.
    target = EventTarget{Basix::utf8::decode(id), std::nullopt};
    if (colon == std::string_view::npos) return true;
    const std::string_view targetClass = item.substr(colon + 1);
    if (targetClass.empty() || targetClass.find(':') != std::string_view::npos) {
        // Reached by "a:" and by "a:b:c", whose part after the first colon, "b:c", still holds
        // one.
        why = targetClass.empty() ? "the class after the colon is empty (ID or ID:CLASS)"
                                  : "more than one colon (ID or ID:CLASS, one colon)";
        return false;
    }
    target.targetClass = Basix::utf8::decode(targetClass);
    return true;
}

namespace {

// The items of a comma-separated option value; false, with `error` naming the
// option and which item is empty, when one is (",3", "3,,4", "3,").
bool splitItems(const char* option, const std::string& text, const char* items, std::vector<std::string_view>& out,
                std::string& error) {
    std::string_view rest = text;
    // Counted from 1 for the message: in "3,,4" the first pass takes "3", the second finds nothing
    // before the next comma, and item 2 is named as empty.
    for (std::size_t number = 1;; ++number) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        if (item.empty()) {
            error = text.empty() ? std::string(option) + " needs " + items
                                 : std::string(option) + " " + text + ": item " + std::to_string(number) + " is empty (" +
                                       items + ", separated by single commas)";
            return false;
        }
        // A view into `text`, not a copy: `text` has to outlive `out`.
        out.push_back(item);
        if (comma == std::string_view::npos) return true;
        // After a comma at the very end this leaves an empty rest, which the next pass reports as
        // an empty item.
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
        // A single index is a range of one, "12" becoming 12 to 12. "7-3" fails on the order, "3-"
        // on its empty end, and "3-5-7" because "5-7" is not a number as a whole.
        const bool ok = dash == std::string_view::npos
                            ? readIndex(item, from) && ((to = from), true)
                            : readIndex(item.substr(0, dash), from) && readIndex(item.substr(dash + 1), to) && from <= to;
        if (!ok) {
            error = "--events " + text + ": \"" + std::string(item) +
                    "\" is not a block index or a range FROM-TO of indexes (from 1, as list shows them)";
            return false;
        }
        // Added as each item passes: when a later item is refused, the earlier ranges are already
        // in the selection.
        selection.ranges.emplace_back(from, to);
    }
    return true;
}

namespace {

// Adds to `into` without clearing it, and the filters before a refused item stay there.
bool parseIds(const char* option, const std::string& text, std::vector<EventTarget>& into, std::string& error) {
    std::vector<std::string_view> items;
    if (!splitItems(option, text, "event ids", items, error)) return false;
    for (const std::string_view item : items) {
        EventTarget target;
        std::string why;
        if (!parseEventTarget(item, target, why)) {
            error = std::string(option) + " " + text + ": \"" + std::string(item) + "\": " + why;
            return false;
        }
        into.push_back(std::move(target));
    }
    return true;
}

// Folds ASCII letters only, and only for the distance: an id that differs in case alone is at
// distance 0, so it heads the suggestions though it does not match.
char16_t folded(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

// Levenshtein distance, one row at a time.
std::size_t editDistance(const std::u16string& a, const std::u16string& b) {
    // After pass i, row[j] is the distance between the first i units of `a` and the first j of
    // `b`. Row 0 is j itself: j insertions into an empty text.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The previous row's value one column to the left, kept aside because the row is
        // overwritten in place.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // On the right, row[j] is still the previous row's and row[j - 1] already this one's.
            // For "set" against "sat" the row goes 0 1 2 3, 1 0 1 2, 2 1 1 2, 3 2 2 1: distance 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// How many of the nearest ids a message names.
constexpr std::size_t nearestShown = 3;

}  // namespace

// The ID:CLASS form that parseEventTarget reads.
std::string shownTarget(const EventTarget& target) {
    return target.targetClass ? shownId(target.id) + ":" + shownId(*target.targetClass) : shownId(target.id);
}

std::string shownId(const std::u16string& id) {
    if (std::optional<std::string> bytes = sysio::utf8Of(id)) return std::move(*bytes);
    std::string out;
    // Where the id has no UTF-8 form, each unit outside ASCII shows as one "?", so a message can
    // still name the id.
    for (char16_t unit : id) out += unit < 0x80 ? char(unit) : '?';
    return out;
}

bool parseSkip(const std::string& text, Selection& selection, std::string& error) {
    return parseIds("--skip", text, selection.skipIds, error);
}

bool parseOnly(const std::string& text, Selection& selection, std::string& error) {
    return parseIds("--only", text, selection.onlyIds, error);
}

// Spells the selection as options in a fixed order, whatever order they were given in, such as
// "--events 3-7,12 --collapse".
std::string selectionText(const Selection& selection) {
    std::string out;
    auto option = [&](const char* name) {
        if (!out.empty()) out += ' ';
        out += name;
    };
    if (!selection.ranges.empty()) {
        option("--events ");
        for (std::size_t i = 0; i < selection.ranges.size(); ++i) {
            const auto& [from, to] = selection.ranges[i];
            if (i) out += ',';
            out += std::to_string(from);
            if (to != from) {
                out += '-';
                out += std::to_string(to);
            }
        }
    }
    for (const auto& [name, ids] : {std::pair{"--only ", &selection.onlyIds}, std::pair{"--skip ", &selection.skipIds}}) {
        if (ids->empty()) continue;
        option(name);
        for (std::size_t i = 0; i < ids->size(); ++i) {
            if (i) out += ',';
            out += shownTarget((*ids)[i]);
        }
    }
    // The noise ids are not listed one by one; the switch and the noise file, if one is set, stand
    // for them.
    if (selection.skipNoise) {
        option("--skip-noise");
        if (!selection.noiseFile.empty()) {
            out += " --noise ";
            out += selection.noiseFile;
        }
    }
    if (selection.collapse) option("--collapse");
    // 0 means no --last, which is why parseLast refuses it.
    if (selection.last != 0) {
        option("--last ");
        out += std::to_string(selection.last);
    }
    return out.empty() ? "every block" : out;
}

std::vector<std::u16string> nearestIds(const std::u16string& given, const std::vector<std::u16string>& ids) {
    const std::u16string key = trimmed(given);
    // Pairs compare by distance first and then by place, so among equally near ids the one earlier
    // in `ids` comes first.
    std::vector<std::pair<std::size_t, std::size_t>> ranked;  // distance, place
    for (std::size_t i = 0; i < ids.size(); ++i) ranked.emplace_back(editDistance(key, trimmed(ids[i])), i);
    // With fewer than three ids the sort must stop at the end of the list.
    const std::size_t shown = std::min(nearestShown, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(shown), ranked.end());
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < shown; ++i) out.push_back(ids[ranked[i].second]);
    return out;
}

// Targets without a class are not noted, so readers of contents.targets may use targetClass
// unchecked. The comparison is exact, unlike sameIdText: spellings that differ in padding are
// noted separately.
void noteTarget(LogContents& contents, const EventTarget& target) {
    if (!target.targetClass) return;
    const bool known = std::any_of(contents.targets.begin(), contents.targets.end(), [&](const EventTarget& seen) {
        return seen.id == target.id && seen.targetClass == target.targetClass;
    });
    if (!known) contents.targets.push_back(target);
}

LogContents readLogContents(const std::string& path, const Selection& selection, uint32_t codePage) {
    LogContents contents;
    // A reader of its own, opened on the path, so the caller's reader keeps its place in the log.
    LogReader reader(path, codePage);
    std::unordered_set<std::u16string> seen;
    // The filters that name a class and whose target no block read so far has.
    std::vector<const EventTarget*> sought;
    // The pointers lead into `selection`, which must stay unchanged during the reading. Noise
    // filters are not sought, as selectionFault does not check them.
    for (const std::vector<EventTarget>* filters : {&selection.onlyIds, &selection.skipIds})
        for (const EventTarget& filter : *filters)
            if (filter.targetClass) sought.push_back(&filter);
    simhost::RuntimeIdRegistry runtimeIds;
    Block block;
    while (reader.next(block)) {
        // Counted before the id is read: a block whose id cannot be read still has an index that
        // --events may name.
        ++contents.blocks;
        std::u16string id;
        if (!eventIdText(block.bytes, reader.language(), id)) continue;
        if (seen.insert(id).second) contents.ids.push_back(id);
        // A block is parsed only while a filter with its id still seeks a class; for the others
        // the id is enough.
        if (std::none_of(sought.begin(), sought.end(), [&](const EventTarget* f) { return sameIdText(f->id, id); }))
            continue;
        const ParsedBlock parsed = parseBlock(block.bytes, reader.language(), runtimeIds);
        if (!parsed.ok) continue;
        const EventTarget target = eventTarget(parsed.event, runtimeIds);
        noteTarget(contents, target);
        // A filter found is sought no more, so contents.targets may be incomplete for its id. A
        // filter never found stays to the end, and so the targets that its fault message lists are
        // complete for the blocks that parse.
        std::erase_if(sought, [&](const EventTarget* f) { return matches(*f, target); });
    }
    return contents;
}

namespace {

std::string shownList(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += items[i];
    }
    return out;
}

// What `option` names that no block of the log has, or empty.
std::string filterFault(const char* option, const EventTarget& given, const LogContents& log) {
    const std::string named = std::string(option) + " " + shownTarget(given);
    if (std::none_of(log.ids.begin(), log.ids.end(), [&](const std::u16string& id) { return sameIdText(given.id, id); })) {
        const std::string message = named + ": no block of the log is an event " + shownId(given.id);
        const std::vector<std::u16string> nearest = nearestIds(given.id, log.ids);
        // Empty only when the log gave no ids at all, since otherwise even a distant id is
        // returned.
        if (nearest.empty()) return message + " (it has no event ids)";
        std::vector<std::string> shown;
        for (const std::u16string& id : nearest) shown.push_back(shownId(id));
        return message + "; the nearest ids it has: " + shownList(shown);
    }
    if (!given.targetClass) return {};
    // The targets of this id's events, the nearest of them by their class.
    std::vector<std::u16string> classes;
    for (const EventTarget& target : log.targets) {
        if (matches(given, target)) return {};
        // The class is there to read because noteTarget stores no target without one.
        if (sameIdText(given.id, target.id)) classes.push_back(*target.targetClass);
    }
    const std::string message = named + ": no block of the log is an event " + shownId(given.id) +
                                " whose target is of class " + shownId(*given.targetClass);
    if (classes.empty()) return message + " (its " + shownId(given.id) + " events have no target)";
    std::vector<std::string> shown;
    for (const std::u16string& targetClass : nearestIds(*given.targetClass, classes))
        shown.push_back(shownId(given.id) + ":" + shownId(targetClass));
    return message + "; the nearest targets it has: " + shownList(shown);
}

}  // namespace

// Returns the first fault only, looking at the ranges, then --only, then --skip; empty means none.
std::string selectionFault(const Selection& selection, const LogContents& log) {
    for (const auto& [from, to] : selection.ranges) {
        // Checking the upper end is enough, as parseRanges lets no range through whose start is
        // above its end. "--events 3-7" on a log of 5 blocks gives "the log has 5 blocks, 1 to 5".
        if (to <= log.blocks) continue;
        const std::string range = from == to ? std::to_string(from) : std::to_string(from) + "-" + std::to_string(to);
        const std::string has = log.blocks == 0   ? "no blocks"
                                : log.blocks == 1 ? "1 block"
                                                  : std::to_string(log.blocks) + " blocks, 1 to " + std::to_string(log.blocks);
        return "--events " + range + ": the log has " + has;
    }
    for (const auto& [option, filters] : {std::pair{"--only", &selection.onlyIds}, std::pair{"--skip", &selection.skipIds}})
        for (const EventTarget& given : *filters)
            if (std::string fault = filterFault(option, given, log); !fault.empty()) return fault;
    return {};
}

bool parseLast(const std::string& text, Selection& selection, std::string& error) {
    if (!readIndex(text, selection.last)) {
        error = "--last " + text + ": not a number of blocks from 1";
        return false;
    }
    return true;
}

}  // namespace logs
