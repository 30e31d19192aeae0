// The one way this layer calls into the host: a suite that is not held or a
// slot the host left null answers as a failed call instead of being called.
#pragma once

#include "hostapi/types.h"

// Result of a call that could not be made: non-zero, so it reads as a failure.
inline constexpr HostResult notCalledResult = -1;

template <class Suite, class Slot, class... Args>
HostResult callSlot(const Suite* suite, Slot Suite::*slot, Args... args) {
    if (suite == nullptr || suite->*slot == nullptr) return notCalledResult;
    return (suite->*slot)(args...);
}

// A read the host refuses is not an error here. The host writes out-values
// only on success, so on failure they keep the defaults the caller gave them
// and the event is recorded with those: nothing is raised, logged or changed.
template <class Suite, class Slot, class... Args>
void readKeepingDefaults(const Suite* suite, Slot Suite::*slot, Args... args) {
    static_cast<void>(callSlot(suite, slot, args...));
}

// For a slot whose one out-value follows `in`: that value, or `fallback`
// when the host refuses.
template <class T, class Suite, class Slot, class... In>
T readOr(T fallback, const Suite* suite, Slot Suite::*slot, In... in) {
    T value = fallback;
    readKeepingDefaults(suite, slot, in..., &value);
    return value;
}
