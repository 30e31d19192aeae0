// Turns one event's tree (session_tree.h) into the action model, checking
// every rule of the session format. Not for use outside simhost/.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>

#include "model/action_model.h"
#include "model/session_tree.h"

namespace simhost::sessiontree {

// Runtime identifiers by name get numbers from 0x1000 upward in order of first
// appearance, skipping numbers that the file has already used raw, so that a
// raw number never turns into a name behind the writer's back. One numbering
// serves a whole session.
class RuntimeIdNumbering {
public:
    explicit RuntimeIdNumbering(RuntimeIdRegistry& registry) : registry_(registry) {}

    std::optional<TypeId> forName(const std::string& name);

    // The name already numbered `id`, when a raw `id` would clash with it.
    const std::string* useRaw(TypeId id);

private:
    RuntimeIdRegistry& registry_;
    std::unordered_set<TypeId> usedRaw_;
    TypeId next_ = 0x1000;
};

// One element of the events array: an event or a numbersTaken record.
using SessionItem = std::variant<Event, NumbersTaken>;

// The item whose tree is `node`, at `index` in the events array. Throws
// Fault at the first rule it breaks.
SessionItem convertItem(const Arena& arena, RuntimeIdNumbering& ids, const Node& node, size_t index);

}  // namespace simhost::sessiontree
