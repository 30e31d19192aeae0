// The host's record of every object it has handed out: descriptors, lists,
// reference elements, host strings, alias handles and the plug-in reference.
// Each is a fresh token that is never handed out twice in a process, so a
// handle kept from an earlier host, or one already given back, is told apart
// from a live one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/action_model.h"

namespace simhost {

enum class HandleKind : uint8_t { descriptor, list, reference, hostString, alias, plugin };

const char* handleKindName(HandleKind kind);

// What a live token stands for. Only the fields of its kind are set.
struct HandleEntry {
    HandleKind kind = HandleKind::descriptor;
    // The host keeps owning it (the event's descriptor, the plug-in
    // reference): the caller must not free it.
    bool hostOwned = false;
    std::shared_ptr<const Descriptor> descriptor;
    std::shared_ptr<const List> list;
    std::shared_ptr<const Reference> reference;
    size_t element = 0;  // which element of `reference`
    std::u16string text; // host string text, or alias path
    // The room of the latest path answer for an alias when it could not hold
    // the whole path; 0 while none was cut.
    int32_t pathCutAt = 0;

    // The value under `key` in `descriptor`, or null; the first of equal keys.
    const Value* find(TypeId key);

private:
    // Built on the first lookup in a large descriptor, so that a caller
    // walking it key by key does not pay for a scan per question.
    std::shared_ptr<std::unordered_map<TypeId, size_t>> index_;
};

class HandleTable {
public:
    enum class Status { live, freed, foreign };

    HandleTable();

    uintptr_t issue(HandleEntry entry);
    Status status(uintptr_t token) const;
    // The entry of a live token, or null.
    HandleEntry* find(uintptr_t token);
    // The kind a token of this table was issued with, live or freed.
    bool kindOf(uintptr_t token, HandleKind& kind) const;
    // Ends a live token; afterwards its status is freed.
    void retire(uintptr_t token);

private:
    // Tokens are spaced like aligned pointers so that they look like the
    // host's own and a caller cannot mistake one for a small number.
    static constexpr uintptr_t step = 16;

    bool issuedHere(uintptr_t token) const;

    uintptr_t first_;
    // The kind of every token issued here, by (token - first_) / step: one
    // byte per object ever handed out, so freed entries need not be kept.
    // A token of the process-wide counter that this table did not keep (an
    // issue that ran out of memory) is marked `notIssued`.
    static constexpr uint8_t notIssued = 0xFF;
    std::vector<uint8_t> kinds_;
    std::unordered_map<uintptr_t, HandleEntry> live_;
};

}  // namespace simhost
