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
    // Only one host exists at a time, so the tokens a table issues are
    // consecutive from first_ on and (token - first_) / step indexes kinds_.
    const uintptr_t token = nextToken.fetch_add(step);
    kinds_.push_back(entry.kind);
    live_.emplace(token, std::move(entry));
    return token;
}

bool HandleTable::issuedHere(uintptr_t token) const {
    return token >= first_ && (token - first_) % step == 0 &&
           (token - first_) / step < kinds_.size();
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
    kind = kinds_[(token - first_) / step];
    return true;
}

void HandleTable::retire(uintptr_t token) { live_.erase(token); }

}  // namespace simhost
