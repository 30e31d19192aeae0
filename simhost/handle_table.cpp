#include "simhost/handle_table.h"

#include <atomic>

namespace simhost {

namespace {

// Shared by every host in the process, so no two hosts hand out the same token.
std::atomic<uintptr_t> nextToken{0x100000};

}  // namespace

const char* handleKindName(HandleKind kind) {
    switch (kind) {
    case HandleKind::descriptor: return "descriptor";
    case HandleKind::list: return "list";
    case HandleKind::reference: return "reference element";
    case HandleKind::hostString: return "host string";
    case HandleKind::alias: return "alias handle";
    case HandleKind::plugin: return "plug-in reference";
    }
    return "handle";
}

HandleTable::HandleTable() : first_(nextToken.load()) {}

uintptr_t HandleTable::issue(HandleEntry entry) {
    const uintptr_t token = nextToken.fetch_add(step);
    // Only one host exists at a time, so the tokens a table issues run on
    // from first_; a token lost to a failed allocation leaves a marked gap.
    const size_t slot = (token - first_) / step;
    if (kinds_.size() <= slot) kinds_.resize(slot + 1, notIssued);
    const HandleKind kind = entry.kind;
    live_.emplace(token, std::move(entry));
    kinds_[slot] = static_cast<uint8_t>(kind);
    return token;
}

bool HandleTable::issuedHere(uintptr_t token) const {
    if (token < first_ || (token - first_) % step != 0) return false;
    const size_t slot = (token - first_) / step;
    return slot < kinds_.size() && kinds_[slot] != notIssued;
}

HandleTable::Status HandleTable::status(uintptr_t token) const {
    if (live_.count(token) != 0) return Status::live;
    return issuedHere(token) ? Status::freed : Status::foreign;
}

HandleEntry* HandleTable::find(uintptr_t token) {
    auto found = live_.find(token);
    return found == live_.end() ? nullptr : &found->second;
}

bool HandleTable::kindOf(uintptr_t token, HandleKind& kind) const {
    if (!issuedHere(token)) return false;
    kind = static_cast<HandleKind>(kinds_[(token - first_) / step]);
    return true;
}

const Value* HandleEntry::find(TypeId key) {
    if (!descriptor) return nullptr;
    const auto& entries = descriptor->entries;
    // Below this a scan is as quick as building the index.
    constexpr size_t indexedFrom = 32;
    if (entries.size() < indexedFrom) return descriptor->find(key);
    if (!index_) {
        auto index = std::make_shared<std::unordered_map<TypeId, size_t>>();
        index->reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) index->emplace(entries[i].first, i);
        index_ = std::move(index);
    }
    auto found = index_->find(key);
    return found == index_->end() ? nullptr : &entries[found->second].second;
}

void HandleTable::retire(uintptr_t token) { live_.erase(token); }

}  // namespace simhost
