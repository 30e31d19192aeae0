#include "scriptgen/type_id_names.h"

#include <algorithm>

#include "forms/variable_name.h"

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// FNV-1a over the name in lower case: VBScript folds ASCII case only, and
// names are ASCII by construction. From `hash`, the hash of what comes before
// `name`: a suffix extends its base name's hash.
constexpr uint64_t emptyHash = 0xCBF29CE484222325ull;
uint64_t foldedHash(std::string_view name, uint64_t hash = emptyHash) {
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(lower(c))) * 0x100000001B3ull;
    return hash;
}

bool equalFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

uint64_t idHash(TypeId id) { return (uint64_t(id) * 0x9E3779B97F4A7C15ull) >> 16; }

// Above this many ids an event's tables go back to the allocator instead of
// waiting for the next event (at most a few hundred KiB are kept).
constexpr std::size_t keptIds = 4096;

}  // namespace

struct TypeIdNames::Storage {
    std::string text;
    std::vector<Entry> entries;
    std::vector<IdSlot> byId;
    std::vector<NameSlot> byName;
};

TypeIdNames::Storage& TypeIdNames::keptStorage() {
    static Storage kept;
    return kept;
}

void TypeIdNames::takeStorage(Storage& from) {
    // A nested event (one the host reports while this one is read) finds
    // the storage taken and starts with fresh tables.
    text_.swap(from.text);
    entries_.swap(from.entries);
    byId_.swap(from.byId);
    byName_.swap(from.byName);
    text_.clear();
    entries_.clear();
    std::fill(byId_.begin(), byId_.end(), IdSlot{0, 0});
    std::fill(byName_.begin(), byName_.end(), NameSlot{0, 0});
}

void TypeIdNames::giveStorage(Storage& to) {
    to.text.swap(text_);
    to.entries.swap(entries_);
    to.byId.swap(byId_);
    to.byName.swap(byName_);
}

TypeIdNames::TypeIdNames() { takeStorage(keptStorage()); }

TypeIdNames::~TypeIdNames() {
    if (entries_.capacity() <= keptIds) giveStorage(keptStorage());
}

bool TypeIdNames::find(TypeId typeId, Declaration& found) const {
    if (byId_.empty()) return false;
    const std::size_t mask = byId_.size() - 1;
    for (std::size_t at = idHash(typeId) & mask; byId_[at].entry != 0; at = (at + 1) & mask) {
        if (byId_[at].id != typeId) continue;
        const Entry& entry = entries_[byId_[at].entry - 1];
        found = {nameOf(entry), entry.js, entry.vb};
        return true;
    }
    return false;
}

uint32_t TypeIdNames::holder(std::string_view name, uint64_t hash) const {
    if (byName_.empty()) return 0;
    const std::size_t mask = byName_.size() - 1;
    for (std::size_t at = hash & mask; byName_[at].entry != 0; at = (at + 1) & mask)
        if (byName_[at].hashTag == uint32_t(hash >> 32) && equalFolded(nameOf(entries_[byName_[at].entry - 1]), name))
            return byName_[at].entry;
    return 0;
}

void TypeIdNames::expect(std::size_t more) {
    // A count from the host is only a hint: past this the tables double as
    // ids actually come.
    constexpr std::size_t largestHint = std::size_t(1) << 16;
    const std::size_t ids = entries_.size() + std::min(more, largestHint);
    if (2 * ids > byId_.size()) growTo(ids);
    entries_.reserve(ids);
}

void TypeIdNames::growTo(std::size_t ids) {
    // Kept at most half full, so probes stay short.
    std::size_t size = byId_.empty() ? 64 : byId_.size() * 2;
    while (size < 2 * ids) size *= 2;
    byId_.assign(size, IdSlot{0, 0});
    byName_.assign(size, NameSlot{0, 0});
    for (uint32_t i = 0; i < entries_.size(); ++i) place(entries_[i].id, foldedHash(nameOf(entries_[i])), i);
}

void TypeIdNames::place(TypeId typeId, uint64_t nameHash, uint32_t index) {
    const std::size_t mask = byId_.size() - 1;
    std::size_t at = idHash(typeId) & mask;
    while (byId_[at].entry != 0) at = (at + 1) & mask;
    byId_[at] = {typeId, index + 1};
    at = nameHash & mask;
    while (byName_[at].entry != 0) at = (at + 1) & mask;
    byName_[at] = {uint32_t(nameHash >> 32), index + 1};
}

std::string_view TypeIdNames::add(TypeId typeId, std::string_view cleaned) {
    if (2 * (entries_.size() + 1) > byId_.size()) growTo(entries_.size() + 1);

    const std::string_view base = cleaned;
    const uint64_t baseHash = foldedHash(base);
    const uint32_t clash = holder(base, baseHash);
    if (clash == 0) return keep(typeId, base, baseHash);

    // Taken: the first free suffix, from where the last clash with this
    // name stopped. The name is put together in storage the table keeps.
    int32_t& nextSuffix = entries_[clash - 1].nextSuffix;
    suffixed_.assign(base);
    uint64_t hash;
    do {
        char room[forms::maxSuffixLength + 1];
        const std::string_view suffix = forms::suffixText(nextSuffix++, room);
        const std::size_t kept = forms::keptBeforeSuffix(base.size(), suffix.size());
        suffixed_.resize(kept);
        suffixed_ += suffix;
        // A suffix that needed no cut extends the base name's hash.
        hash = kept == base.size() ? foldedHash(suffix, baseHash) : foldedHash(suffixed_);
    } while (holder(suffixed_, hash) != 0);
    return keep(typeId, suffixed_, hash);
}

std::string_view TypeIdNames::keep(TypeId typeId, std::string_view name, uint64_t hash) {
    const uint32_t index = uint32_t(entries_.size());
    entries_.push_back({typeId, uint32_t(text_.size()), uint32_t(name.size()), {}, {}, 2});
    text_ += name;
    place(typeId, hash, index);
    return nameOf(entries_.back());
}

void TypeIdNames::setLines(Span js, Span vb) {
    entries_.back().js = js;
    entries_.back().vb = vb;
}
