// The events through which a replay has the plug-in take the numbers of a
// session's numbersTaken record. The plug-in numbers its desc, list, ref,
// data and text variables on across the whole run, and a replay reaches it
// only as the host does, so the numbers are taken as a recorded run took
// them: by events the plug-in translates up to a value it gives up at, and
// drops. Each takes one number per value it holds.
#pragma once

#include <cstdint>
#include <functional>

#include "model/action_model.h"

namespace replay {

// Hands each keeper event of `taken` to `deliver` in turn (none for a record
// of no numbers); together they take exactly the record's numbers, each at
// most simhost::numbersPerDesc, so that the plug-in holds one block of that
// size at a time. `taken` is within the bounds the session reader keeps.
void forEachKeeper(const simhost::NumbersTaken& taken, const std::function<void(const simhost::Event&)>& deliver);

// How many keeper events `taken` needs.
uint64_t keeperCount(const simhost::NumbersTaken& taken);

}  // namespace replay
