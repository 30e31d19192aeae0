#include "scriptgen/type_id_names.h"

#include <charconv>

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// FNV-1a over the name in lower case: VBScript folds ASCII case only, and
// names are ASCII by construction.
uint64_t foldedHash(std::string_view name) {
    uint64_t hash = 0xCBF29CE484222325ull;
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

std::string asciiOf(const Basix::String& text) {
    std::string out(text.length(), '\0');
    for (std::size_t i = 0; i < text.length(); ++i) out[i] = text[i] < 0x80 ? char(text[i]) : '?';
    return out;
}

}  // namespace

bool TypeIdNames::find(TypeId typeId, Declaration& found) const {
    if (byId_.empty()) return false;
    const std::size_t mask = byId_.size() - 1;
    for (std::size_t at = idHash(typeId) & mask; byId_[at].entry != 0; at = (at + 1) & mask) {
        if (byId_[at].id != typeId) continue;
        const Entry& entry = entries_[byId_[at].entry - 1];
        const std::string_view all(text_);
        found.name = all.substr(entry.start, entry.nameLength);
        found.js = all.substr(entry.start + entry.nameLength, entry.jsLength);
        found.vb = all.substr(entry.start + entry.nameLength + entry.jsLength, entry.vbLength);
        return true;
    }
    return false;
}

bool TypeIdNames::holds(std::string_view name, uint64_t hash) const {
    if (byName_.empty()) return false;
    const std::size_t mask = byName_.size() - 1;
    for (std::size_t at = hash & mask; byName_[at].entry != 0; at = (at + 1) & mask)
        if (byName_[at].hashTag == uint32_t(hash >> 32) && equalFolded(nameOf(entries_[byName_[at].entry - 1]), name))
            return true;
    return false;
}

void TypeIdNames::grow() {
    // Kept at most half full, so probes stay short.
    const std::size_t size = byId_.empty() ? 64 : byId_.size() * 2;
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

std::string_view TypeIdNames::add(TypeId typeId, const Basix::String& cleaned) {
    if (2 * (entries_.size() + 1) > byId_.size()) grow();

    std::string name = asciiOf(cleaned);
    uint64_t hash = foldedHash(name);
    if (holds(name, hash)) {
        std::string key(name);
        for (char& c : key) c = lower(c);
        int32_t& suffix = nextSuffix_.try_emplace(std::move(key), 2).first->second;
        const std::size_t base = name.size();
        do {
            char digits[12];
            const auto end = std::to_chars(digits, digits + sizeof digits, suffix++).ptr;
            name.resize(base);
            name += '_';
            name.append(digits, end);
            hash = foldedHash(name);
        } while (holds(name, hash));
    }

    const uint32_t index = uint32_t(entries_.size());
    entries_.push_back({typeId, uint32_t(text_.size()), uint32_t(name.size()), 0, 0});
    text_ += name;
    place(typeId, hash, index);
    return nameOf(entries_.back());
}

void TypeIdNames::setLines(std::string_view js, std::string_view vb) {
    Entry& entry = entries_.back();
    entry.jsLength = uint32_t(js.size());
    entry.vbLength = uint32_t(vb.size());
    text_.append(js).append(vb);
}
