// Which blocks a command takes: --events, --only, --skip, --last, --collapse.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/action_model.h"

namespace logs {

// An event's id text and the id text of its target's class: the desired
// class of the first element of the reference under its `null` key, none
// when it has no such reference. As a filter (--only, --skip, a line of the
// noise file), no class matches any target.
struct EventTarget {
    std::u16string id;
    std::optional<std::u16string> targetClass;
};

// The target of `event`, its ids as the block writes them.
EventTarget eventTarget(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds);

// "slct" or "slct:HstS" (the class after the colon). False, with `why` set,
// for an empty id or class, or more than one colon.
bool parseEventTarget(std::string_view item, EventTarget& target, std::string& why);

struct Selection {
    std::vector<std::pair<uint64_t, uint64_t>> ranges;  // inclusive; none: every block
    std::vector<EventTarget> onlyIds;  // none: every id
    std::vector<EventTarget> skipIds;
    // --skip-noise: left out as --skip leaves out, but the log need not have
    // them (one noise file serves every log). `noiseFile` as given, empty
    // for the one beside the log.
    bool skipNoise = false;
    std::string noiseFile;
    std::vector<EventTarget> noiseIds;
    uint64_t last = 0;  // 0: no limit
    bool collapse = false;

    bool any() const { return !ranges.empty() || selectsIds() || last != 0 || collapse; }
    bool wanted(uint64_t index) const;
    // Whether an event of this id text may be kept by --only, --skip and the
    // noise file, before its block is read: false only where its id alone
    // leaves it out. An id text given matches the event's id text, also
    // with the trailing blanks of a four-character code left off.
    bool keptId(const std::u16string& idText) const;
    // Whether the event is kept, its target's class counted too.
    bool kept(const EventTarget& target) const;
    bool selectsIds() const { return !onlyIds.empty() || !skipIds.empty() || skipNoise; }
    // Whether a filter names a class, so that kept() needs the parsed event.
    bool selectsTargets() const;
};

bool sameIdText(const std::u16string& given, const std::u16string& idText);

// An event's id text as a message or a list shows it: its UTF-8, or, where
// it holds an unpaired surrogate, its ASCII with '?' for every other unit.
std::string shownId(const std::u16string& id);
// "slct" or "slct:HstS", as shownId shows each part.
std::string shownTarget(const EventTarget& target);

// The selection as options, in the order they apply ("--events 3-7,12 --skip
// Slct --last 2"), or "every block" for none: what a script's header says.
std::string selectionText(const Selection& selection);

// "3-7,12": false, with `error` set, when it is not a list of indexes and ranges from 1.
bool parseRanges(const std::string& text, Selection& selection, std::string& error);
bool parseSkip(const std::string& text, Selection& selection, std::string& error);
bool parseOnly(const std::string& text, Selection& selection, std::string& error);

// What of a log a selection can name: how many blocks it has, the
// distinct event ids of its blocks in the order they first appear, and the
// distinct targets with a class of the events read (see readLogContents).
struct LogContents {
    uint64_t blocks = 0;
    std::vector<std::u16string> ids;
    std::vector<EventTarget> targets;
};
// Adds `target` to `contents.targets` when it has a class not there yet.
void noteTarget(LogContents& contents, const EventTarget& target);

// Reads the log at `path` through for that (as list does). Only the blocks
// of an id that `selection` names with a class are read into their events,
// and only until a block of that target is found: where the log has it, the
// command's own reading follows, and where it does not, nothing else does.
// The log is read in `codePage`, as LogReader takes it. Throws LogError.
LogContents readLogContents(const std::string& path, const Selection& selection, uint32_t codePage = 0);

// The first thing `selection` names that the log does not have, as a
// message ("--events 40: the log has 19 blocks, 1 to 19"; "--skip Slcd: no
// block is an event Slcd; the nearest ids the log has: Slct, SetV";
// "--skip slct:HstZ: ... the nearest targets it has: slct:HstS"), or empty
// when it names only what the log has. The noise file's ids are not asked of
// the log.
std::string selectionFault(const Selection& selection, const LogContents& log);

// Of `ids`, the few nearest `given` by edit distance, ignoring ASCII case;
// ties in the order of `ids`.
std::vector<std::u16string> nearestIds(const std::u16string& given, const std::vector<std::u16string>& ids);
bool parseLast(const std::string& text, Selection& selection, std::string& error);

// Whether `b` is the same edit as `a` again, so that under --collapse it
// replaces `a`: the same event id and the same structure at every depth
// (keys in order, types, classes, units, enumeration types, list lengths,
// and references equal in every form and value), differing at most in the
// values of the same leaves (numbers, booleans, texts, paths, data and
// enumeration values). Each event's runtime ids are those of its own
// registry (same_target.cpp).
bool sameTarget(const simhost::Event& a, const simhost::RuntimeIdRegistry& aIds, const simhost::Event& b,
                const simhost::RuntimeIdRegistry& bIds);

// The selected events in order, after --collapse and --last; fed one by one,
// handed on as soon as nothing later can drop them.
template <class Item>
class SelectionQueue {
public:
    template <class Emit>
    SelectionQueue(const Selection& selection, Emit emit) : selection_(selection), emit_(std::move(emit)) {}

    template <class SameTarget>
    void push(Item item, SameTarget same) {
        if (selection_.collapse) {
            if (pending_ && same(*pending_, item)) {
                pending_ = std::move(item);
                return;
            }
            if (pending_) pass(std::move(*pending_));
            pending_ = std::move(item);
            return;
        }
        pass(std::move(item));
    }

    void finish() {
        if (pending_) pass(std::move(*pending_));
        pending_.reset();
        while (!tail_.empty()) {
            emit_(tail_.front());
            tail_.pop_front();
        }
    }

private:
    void pass(Item item) {
        if (selection_.last == 0) {
            emit_(item);
            return;
        }
        tail_.push_back(std::move(item));
        if (tail_.size() > selection_.last) tail_.pop_front();
    }

    const Selection& selection_;
    std::function<void(Item&)> emit_;
    std::optional<Item> pending_;
    std::deque<Item> tail_;
};

}  // namespace logs
