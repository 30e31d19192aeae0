// Host memory handles; path values arrive as alias handles.
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

// The version the plug-in acquires.
inline constexpr int32_t handleSuiteVersion = 2;

extern "C" {

struct HandleSuite {
    ReservedSlot reserved0, reserved1;
    // 2: disposes of `handle`, which the caller owns and which must not be null; the handle
    // is gone afterwards whatever the result, so a failure is only reported, never retried.
    HostResult (*dispose)(AliasHandle handle);
};

}  // extern "C"

HOSTAPI_SLOT_AT(HandleSuite, dispose, 2);
