// Host memory handles; path values arrive as alias handles.
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

extern "C" {

struct HandleSuite {
    ReservedSlot reserved0, reserved1;
    // 2: disposes of a handle the plug-in owns.
    HostResult (*dispose)(AliasHandle handle);
};

}  // extern "C"

HOSTAPI_SLOT_AT(HandleSuite, dispose, 2);
