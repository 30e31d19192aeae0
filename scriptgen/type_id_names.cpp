#include "scriptgen/type_id_names.h"

#include <algorithm>
#include <cstring>

#include "forms/variable_name.h"

namespace {

// ASCII letters of a word in lower case, eight bytes at a time: VBScript
// folds ASCII case only, and names are ASCII by construction. A byte from
// 'A' to 'Z' is the one where adding 0x3F sets the top bit and adding 0x25
// does not; no byte below 0x80 carries into its neighbour.
uint64_t folded(uint64_t word) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    const uint64_t upper = ((word + 0x3F * ones) & ~(word + 0x25 * ones)) & (0x80 * ones);
    return word | (upper >> 2);
}

// A hash of the name in lower case, a word at a time (the padding is
// zero), finished so that every bit of every word reaches the low bits a
// slot is chosen by: names of one event often differ in a byte or two.
uint64_t foldedHash(const forms::Name& name) {
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ name.size();
    for (std::size_t i = 0; i < name.words(); ++i) {
        hash = (hash ^ folded(name.word(i))) * 0x9E3779B97F4A7C15ull;
        hash = (hash << 29) | (hash >> 35);
    }
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 33);
}

// Above this many ids an event's tables go back to the allocator instead of
// waiting for the next event (at most a few hundred KiB are kept).
constexpr std::size_t keptIds = 4096;

}  // namespace

struct TypeIdNames::Storage {
    forms::ByteBuffer text;
    std::vector<Entry> entries;
    std::vector<IdSlot> byId;
    std::vector<NameSlot> byName;
    uint32_t generation = 0;
};

// Constant-initialised: no guard is tested on the way to it.
constinit TypeIdNames::Storage TypeIdNames::kept_;

void TypeIdNames::takeStorage(Storage& from) {
    // Moved, not swapped: this table starts empty. A nested event (one the
    // host reports while this one is read) finds the storage taken and
    // starts with fresh tables.
    text_ = std::move(from.text);
    entries_ = std::move(from.entries);
    byId_ = std::move(from.byId);
    byName_ = std::move(from.byName);
    generation_ = from.generation;
    mask_ = byId_.empty() ? 0 : byId_.size() - 1;
    text_.clear();
    entries_.clear();
    startEvent();
}

void TypeIdNames::startEvent() {
    // Slots stamped with another event's generation are free. Once in four
    // billion events the stamps wrap and the slots are cleared after all.
    if (++generation_ == 0) {
        std::fill(byId_.begin(), byId_.end(), IdSlot{0, 0, 0});
        std::fill(byName_.begin(), byName_.end(), NameSlot{0, 0, 0});
        generation_ = 1;
    }
}

void TypeIdNames::giveStorage(Storage& to) {
    // What a nested event gave back meanwhile is let go for this event's.
    to.text = std::move(text_);
    to.entries = std::move(entries_);
    to.byId = std::move(byId_);
    to.byName = std::move(byName_);
    to.generation = generation_;
}

TypeIdNames::TypeIdNames() { takeStorage(kept_); }

TypeIdNames::~TypeIdNames() {
    if (entries_.capacity() <= keptIds) giveStorage(kept_);
}

inline std::size_t TypeIdNames::freeIdSlot(TypeId typeId) const {
    const std::size_t mask = mask_;
    std::size_t at = idHash(typeId) & mask;
    while (byId_[at].generation == generation_) at = (at + 1) & mask;
    return at;
}

forms::Name TypeIdNames::nameOf(const Entry& entry) const {
    return forms::Name::fromWords(text_.data() + entry.nameStart, entry.nameLength);
}

inline bool TypeIdNames::holdsName(const Entry& entry, const forms::Name& name) const {
    if (entry.nameLength != name.size()) return false;
    const char* held = text_.data() + entry.nameStart;
    for (std::size_t i = 0; i < name.words(); ++i) {
        uint64_t word;
        std::memcpy(&word, held + i * 8, sizeof word);
        if (folded(word) != folded(name.word(i))) return false;
    }
    return true;
}

inline TypeIdNames::NameProbe TypeIdNames::probeName(const forms::Name& name, uint64_t hash) {
    // Only an add probes, and it has grown the tables first: never empty.
    const std::size_t mask = mask_;
    std::size_t at = hash & mask;
    for (; byName_[at].generation == generation_; at = (at + 1) & mask) {
        Entry& entry = entries_[byName_[at].entry - 1];
        if (byName_[at].hashTag == uint32_t(hash >> 32) && holdsName(entry, name)) return {&entry, at};
    }
    return {nullptr, at};
}

void TypeIdNames::expect(std::size_t more) {
    // A count from the host is only a hint: past this the tables double as
    // ids actually come.
    constexpr std::size_t largestHint = std::size_t(1) << 16;
    const std::size_t ids = entries_.size() + std::min(more, largestHint);
    if (2 * ids > mask_ + 1) growTo(ids);
    // The values' own ids (units, enumerations, classes) come beside the
    // keys: room for some, so that a table of many keys is not copied once
    // more for the last few. Names take a few words each.
    entries_.reserve(ids + ids / 8 + 16);
    text_.reserve(text_.size() + 32 * (ids - entries_.size()));
}

void TypeIdNames::growTo(std::size_t ids) {
    // Kept at most half full, so probes stay short.
    std::size_t size = byId_.empty() ? 64 : byId_.size() * 2;
    while (size < 2 * ids) size *= 2;
    byId_.assign(size, IdSlot{0, 0, 0});
    byName_.assign(size, NameSlot{0, 0, 0});
    mask_ = size - 1;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        byId_[freeIdSlot(entries_[i].id)] = {entries_[i].id, i + 1, generation_};
        // Only the names that a lookup can meet are in the name table (see add).
        if (entries_[i].nextSuffix != 0) placeName(foldedHash(nameOf(entries_[i])), i);
    }
}

inline void TypeIdNames::placeNameAt(std::size_t slot, uint64_t nameHash, uint32_t index) {
    byName_[slot] = {uint32_t(nameHash >> 32), index + 1, generation_};
}

void TypeIdNames::placeName(uint64_t nameHash, uint32_t index) {
    const std::size_t mask = mask_;
    std::size_t at = nameHash & mask;
    while (byName_[at].generation == generation_) at = (at + 1) & mask;
    placeNameAt(at, nameHash, index);
}

inline TypeIdNames::Entry& TypeIdNames::keep(TypeId typeId, std::size_t idSlot, const forms::Name& name,
                                      int32_t nextSuffix, std::string_view jsLiteral, std::string_view vbLiteral) {
    const uint32_t index = uint32_t(entries_.size());
    const std::size_t nameStart = text_.size();
    // The name's words, zero padding included, so it is compared and copied
    // a word at a time as it is.
    const std::size_t padded = paddedLength(name.size());
    const std::size_t length = padded + jsLiteral.size() + vbLiteral.size();
    // Sixteen bytes more than it keeps, so that every name in it can be
    // read in steps of sixteen (forms::Name::fromWords).
    char* const at = text_.room(length + 16);
    for (std::size_t i = 0; i < padded; i += 16) std::memcpy(at + i, name.data() + i, 16);
    if (!jsLiteral.empty()) std::memcpy(at + padded, jsLiteral.data(), jsLiteral.size());
    if (!vbLiteral.empty()) std::memcpy(at + padded + jsLiteral.size(), vbLiteral.data(), vbLiteral.size());
    text_.commit(length);
    entries_.push_back({typeId, uint32_t(nameStart), nextSuffix, uint32_t(jsLiteral.size()),
                        uint32_t(vbLiteral.size()), uint8_t(name.size()), 0, {}});
    byId_[idSlot] = {typeId, index + 1, generation_};
    return entries_.back();
}

// Turns `name`, held by `holder`, into the first free suffixed name, from
// where the last clash with it stopped; returns the next suffix the new
// name's entry keeps. A cleaned name holds no digit, so a suffixed name
// never meets a cleaned one, and one of another base name only where a cut
// made both as long as a name can be: every suffixed name shorter than that
// is new as it is, and only those of the full length are looked up and kept
// in the name table.
inline int32_t TypeIdNames::takeSuffix(Entry& holder, forms::Name& name) {
    const std::size_t cleanedLength = name.size();
    for (;;) {
        const int32_t n = holder.nextSuffix++;
        // Zero past the suffix, so the name takes it in one step.
        char room[16] = {};
        const std::size_t length = forms::suffixText(n, room).size();
        name.replaceTail(forms::keptBeforeSuffix(cleanedLength, length), room, length);
        // 0: no clash is ever counted from a suffixed name.
        if (name.size() != forms::maxNameLength) return 0;
        const uint64_t hash = foldedHash(name);
        const NameProbe probe = probeName(name, hash);
        if (!probe.holder) {
            placeNameAt(probe.slot, hash, uint32_t(entries_.size()));
            return -1;
        }
    }
}

// Inlined into both adds, so that a plain code's empty literals cost nothing.
FORMS_INLINE TypeIdNames::Entry& TypeIdNames::addName(TypeId typeId, std::size_t idSlot, forms::Name& name,
                                         std::string_view jsLiteral, std::string_view vbLiteral) {
    if (2 * (entries_.size() + 1) > mask_ + 1) {
        growTo(entries_.size() + 1);
        // The lookup's slot was one of the smaller table.
        idSlot = freeIdSlot(typeId);
    }

    const uint64_t hash = foldedHash(name);
    const NameProbe probe = probeName(name, hash);
    // A name of its own: the first id to clash with it takes "_2".
    int32_t nextSuffix = 2;
    if (probe.holder) nextSuffix = takeSuffix(*probe.holder, name);
    else placeNameAt(probe.slot, hash, uint32_t(entries_.size()));
    return keep(typeId, idSlot, name, nextSuffix, jsLiteral, vbLiteral);
}

const TypeIdNames::Entry& TypeIdNames::add(TypeId typeId, const Lookup& missed, forms::Name& name,
                                           std::string_view jsLiteral, std::string_view vbLiteral) {
    return addName(typeId, missed.slot, name, jsLiteral, vbLiteral);
}

const TypeIdNames::Entry& TypeIdNames::addPlainCode(TypeId code, const Lookup& missed, forms::Name& name,
                                                    std::string_view literal) {
    Entry& entry = addName(code, missed.slot, name, {}, {});
    // At most the four bytes and the quotes: the word is copied whole.
    std::memcpy(entry.codeLiteral, literal.data(), sizeof entry.codeLiteral);
    entry.codeLiteralLength = uint8_t(literal.size());
    return entry;
}

