// The one way this layer calls into the host: a suite that is not held or a
// slot the host left null answers as a failed call instead of being called.
#pragma once

#include "hostapi/types.h"

// Result of a call that could not be made. Non-zero, so it takes the failure
// path and goes to checkHostResult like any host error.
inline constexpr HostResult notCalledResult = -1;

template <class Suite, class Slot, class... Args>
HostResult callSlot(const Suite* suite, Slot Suite::*slot, Args... args) {
    if (suite == nullptr || suite->*slot == nullptr) return notCalledResult;
    return (suite->*slot)(args...);
}
