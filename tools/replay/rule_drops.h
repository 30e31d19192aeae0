// The events the plug-in writes no block for by its own rules, found in the
// session's model before anything is replayed, so that a log that falls
// short by exactly those is no fault of the log, and a log that falls short
// by more is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/action_model.h"
#include "simhost/sim_host.h"

namespace replay {

// The one event the plug-in writes nothing for.
inline constexpr TypeId notifyEvent = fourCharCode("Ntfy");

// Why the plug-in gives an event up as untranslatable.
enum class DropRule {
    nesting,          // a descriptor, list or reference nested past the plug-in's limit
    pathWithoutAlias, // a path value the host has no alias handle for
    emptyReference,   // a reference with no element to read
    unknownForm,      // a reference element of a form outside the seven
    longChain,        // a reference chain longer than the plug-in writes
};

struct RuleDrop {
    size_t event;  // its place in the session, from 0
    TypeId id;
    DropRule rule;  // the first the plug-in meets in its walk
};

// The rule by which the plug-in drops `event`, if any: the first it meets in
// its walk, which starts with the event's descriptor at level 1, takes keys
// in order, each key's value as the host finds it (the first of equal keys),
// and nested values one level deeper. Events the plug-in may still lose for
// reasons no model shows (memory running out) are not counted here.
std::optional<DropRule> ruleDrop(const simhost::Event& event);

// "nests values past 64 levels" and the like: what the rule says of an event.
std::string ruleText(DropRule rule);

// What a reader is told of `drops` among `events` delivered: how many, and
// the first few events by place, id and rule.
std::string ruleDropsText(const std::vector<RuleDrop>& drops, size_t events,
                          const simhost::RuntimeIdRegistry& runtimeIds);

// What a reader is told of paths the plug-in took cut.
std::string cutPathsText(const simhost::CutPaths& cut);

}  // namespace replay
