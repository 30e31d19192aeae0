// The id variable names of one event, shared by its two blocks, and what
// their declarations are written again from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "forms/byte_buffer.h"
#include "forms/name.h"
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
// The table also keeps each id's literals (JavaScript and VBScript), so an id
// declared again (the same key in every item of a list, say) is written from
// its name and literals without asking the host for its text again. Names
// and literals live in one text and the tables are open-addressed, so an
// event of a hundred thousand keys costs no allocation per key.
class TypeIdNames {
public:
    struct Entry {
        TypeId id;
        // In text_, at a multiple of eight, zero-padded to the next; then
        // the JavaScript literal, then the VBScript one (none where it is
        // the same). A code whose bytes need no escape keeps none: its
        // literal is its bytes in quotes.
        uint32_t nameStart;
        // When another id cleans to this entry's name (ignoring case): the
        // suffix to try next. Every lower one is held for good, so many ids
        // of one cleaned name never walk the suffixes from 2 again.
        int32_t nextSuffix;
        uint32_t jsLiteralLength, vbLiteralLength;
        uint8_t nameLength;  // at most forms::maxNameLength
        // A code that is its own literal: its bytes in quotes, in a word.
        uint8_t codeLiteralLength;
        char codeLiteral[8];
    };
    static_assert(forms::maxNameLength <= UINT8_MAX);

    // Starts empty in the storage the last event left, when it was small
    // enough to keep (see the destructor), so that an ordinary event
    // allocates nothing here.
    TypeIdNames();
    ~TypeIdNames();
    TypeIdNames(const TypeIdNames&) = delete;
    TypeIdNames& operator=(const TypeIdNames&) = delete;

    // What looking an id up found: its entry in this event (valid until the
    // next add), or, where it has none yet, the free slot the probe ended
    // at, which is where the id is placed when it is added next.
    struct Lookup {
        const Entry* entry;
        std::size_t slot;
    };
    // Inline, as every declaration looks its id up first.
    Lookup find(TypeId typeId) const {
        // An empty table grows on the first add, which probes again.
        if (mask_ == 0) return {nullptr, 0};
        const std::size_t mask = mask_;
        std::size_t at = idHash(typeId) & mask;
        for (; byId_[at].generation == generation_; at = (at + 1) & mask)
            if (byId_[at].id == typeId) return {&entries_[byId_[at].entry - 1], at};
        return {nullptr, at};
    }
    // Names `typeId`, just looked up and missed (`missed`, with no add in
    // between), and keeps its literals (none for a code that is its own
    // literal, vbLiteral empty where it is jsLiteral). `name` comes as its
    // cleaned name (cut to forms::maxNameLength already) and leaves as the
    // name the id holds, suffixed where another id held the cleaned one.
    // Returns its entry (valid until the next add).
    const Entry& add(TypeId typeId, const Lookup& missed, forms::Name& name, std::string_view jsLiteral,
                     std::string_view vbLiteral);
    // A code whose bytes need no escape in either language: its literal is
    // its bytes in quotes, given as a word (eight readable bytes).
    const Entry& addPlainCode(TypeId code, const Lookup& missed, forms::Name& name, std::string_view literal);
    // Room for `more` ids ahead of a descriptor or list of that many items,
    // so that the tables grow once instead of doubling their way there.
    void expect(std::size_t more);
    // Asks the processor for the slot `typeId` will be looked up in, ahead
    // of the lookup: a table of many ids is mostly not in the cache.
    void prefetch(TypeId typeId) const {
#if defined(__GNUC__)
        if (mask_ != 0) __builtin_prefetch(&byId_[idHash(typeId) & mask_]);
#else
        (void)typeId;
#endif
    }

    void nameInto(const Entry& entry, forms::Name& name) const {
        name.assignWords(text_.data() + entry.nameStart, entry.nameLength);
    }
    std::string_view jsLiteralOf(const Entry& entry) const {
        return {text_.data() + literalStart(entry), entry.jsLiteralLength};
    }
    std::string_view vbLiteralOf(const Entry& entry) const {
        return {text_.data() + literalStart(entry) + entry.jsLiteralLength, entry.vbLiteralLength};
    }

private:
    static uint64_t idHash(TypeId id) { return (uint64_t(id) * 0x9E3779B97F4A7C15ull) >> 16; }
    static std::size_t paddedLength(std::size_t length) { return (length + 7) / 8 * 8; }
    static std::size_t literalStart(const Entry& entry) { return entry.nameStart + paddedLength(entry.nameLength); }

    // Open-addressed slots, free unless stamped with this event's
    // generation, so that a new event starts without clearing them: entry
    // index + 1 beside what a probe compares first, so a probe that misses
    // touches no entry.
    struct IdSlot {
        TypeId id;
        uint32_t entry;
        uint32_t generation;
    };
    struct NameSlot {
        uint32_t hashTag;
        uint32_t entry;
        uint32_t generation;
    };

    // What a probe of the name table found: the entry that holds the name
    // ignoring case, or null and the free slot the probe ended at, where the
    // name goes when it is kept.
    struct NameProbe {
        Entry* holder;
        std::size_t slot;
    };
    NameProbe probeName(const forms::Name& name, uint64_t foldedHash);
    bool holdsName(const Entry& entry, const forms::Name& name) const;
    forms::Name nameOf(const Entry& entry) const;
    void growTo(std::size_t ids);
    std::size_t freeIdSlot(TypeId typeId) const;
    void placeName(uint64_t nameHash, uint32_t index);
    void placeNameAt(std::size_t slot, uint64_t nameHash, uint32_t index);
    Entry& addName(TypeId typeId, std::size_t idSlot, forms::Name& name, std::string_view jsLiteral,
                   std::string_view vbLiteral);
    int32_t takeSuffix(Entry& holder, forms::Name& name);
    Entry& keep(TypeId typeId, std::size_t idSlot, const forms::Name& name, int32_t nextSuffix,
                std::string_view jsLiteral, std::string_view vbLiteral);
    void startEvent();

    struct Storage;
    static Storage kept_;
    void takeStorage(Storage& from);
    void giveStorage(Storage& to);

    forms::ByteBuffer text_;
    std::vector<Entry> entries_;
    std::vector<IdSlot> byId_;
    std::vector<NameSlot> byName_;
    uint32_t generation_ = 0;
    // The slots of either table less one, for a probe's wrap: 0 while they
    // are empty (they start at 64).
    std::size_t mask_ = 0;
};
