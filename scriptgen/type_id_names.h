// The id variable names of one event, shared by its two blocks, and the
// declarations written for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basix/string.h"
#include "hostapi/types.h"

// Two different ids may clean to the same name, or to names that differ only
// in case, which VBScript takes for one name: sharing a variable would let a
// nested declaration overwrite it before the outer put line reads it. So each
// distinct id of an event keeps a name of its own: its cleaned name, or, when
// another id of the event already holds that name (ignoring ASCII case), the
// name followed by "_2", "_3", ...: the first that no other id holds. A name
// longer than VBScript takes is cut first, and cut again to make room for a
// suffix (forms/variable_name.h).
//
// The table also keeps where declaring each id wrote what follows the
// indentation (its JavaScript line and its VBScript assignment), as offsets
// into the two blocks, which only grow during an event: an id declared again
// (the same key in every item of a list, say) is a copy of those bytes,
// without asking the host for its name again. Names live in one text and the
// tables are open-addressed, so an event of a hundred thousand keys costs no
// allocation per key.
class TypeIdNames {
public:
    // Where a declaration stands in a block: what follows its indentation.
    struct Span {
        std::size_t start = 0, length = 0;
    };
    struct Declaration {
        std::string_view name;
        Span js, vb;
    };

    // Starts empty in the storage the last event left, when it was small
    // enough to keep (see the destructor), so that an ordinary event
    // allocates nothing here.
    TypeIdNames();
    ~TypeIdNames();
    TypeIdNames(const TypeIdNames&) = delete;
    TypeIdNames& operator=(const TypeIdNames&) = delete;

    // The declaration of `typeId` in this event, or false when it has none
    // yet. The name lasts until the next add.
    bool find(TypeId typeId, Declaration& found) const;
    // Names `typeId`, new to the event, after its cleaned name (cut to
    // forms::maxNameLength already), and returns the name (valid until the
    // next add).
    std::string_view add(TypeId typeId, std::string_view cleaned);
    // Room for `more` ids ahead of a descriptor or list of that many items,
    // so that the tables grow once instead of doubling their way there.
    void expect(std::size_t more);
    // Where the lines that declare the id last added stand in the blocks.
    void setLines(Span js, Span vb);

private:
    struct Entry {
        TypeId id;
        uint32_t nameStart, nameLength;  // in text_
        Span js, vb;
        // When another id cleans to this entry's name (ignoring case): the
        // suffix to try next. Every lower one is held for good, so many ids
        // of one cleaned name never walk the suffixes from 2 again.
        int32_t nextSuffix;
    };

    std::string_view nameOf(const Entry& entry) const { return std::string_view(text_).substr(entry.nameStart, entry.nameLength); }
    // The entry + 1 that holds `name` ignoring case, or 0.
    uint32_t holder(std::string_view name, uint64_t foldedHash) const;
    void growTo(std::size_t ids);
    void place(TypeId typeId, uint64_t nameHash, uint32_t index);
    std::string_view keep(TypeId typeId, std::string_view name, uint64_t hash);

    struct Storage;
    static Storage& keptStorage();
    void takeStorage(Storage& from);
    void giveStorage(Storage& to);

    std::string text_;
    std::string suffixed_;  // a clashing name with its suffix, being tried
    std::vector<Entry> entries_;
    // Open-addressed slots: entry index + 1 (0 for a free slot) beside what
    // a probe compares first, so a probe that misses touches no entry.
    struct IdSlot {
        TypeId id;
        uint32_t entry;
    };
    struct NameSlot {
        uint32_t hashTag;
        uint32_t entry;
    };
    std::vector<IdSlot> byId_;
    std::vector<NameSlot> byName_;
};
