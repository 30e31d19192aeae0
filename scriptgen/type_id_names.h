// The id variable names of one event, shared by its two blocks.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "basix/string.h"
#include "hostapi/types.h"

// Two different ids may clean to the same name, or to names that differ only
// in case, which VBScript takes for one name: sharing a variable would let a
// nested declaration overwrite it before the outer put line reads it. So each
// distinct id of an event keeps a name of its own: its cleaned name, or, when
// another id of the event already holds that name (ignoring ASCII case), the
// name followed by "_2", "_3", ...: the first that no other id holds.
class TypeIdNames {
public:
    // The name of `typeId` in this event, whose cleaned name is `cleaned`;
    // `first` tells whether the event had not named it before.
    const Basix::String& nameFor(TypeId typeId, const Basix::String& cleaned, bool& first);

private:
    std::unordered_map<TypeId, Basix::String> names_;
    std::unordered_set<std::string> held_;  // every name given, in lower case
    // Per cleaned name (in lower case), the suffix to try next: every lower
    // one is held for good, so many ids of one cleaned name never walk the
    // suffixes from 2 again.
    std::unordered_map<std::string, int32_t> nextSuffix_;
};
