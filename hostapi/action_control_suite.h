// Runtime identifier names and event notifiers.
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

// The version the plug-in acquires.
inline constexpr int32_t actionControlSuiteVersion = 3;

extern "C" {

struct ActionControlSuite {
    ReservedSlot reserved0, reserved1, reserved2;
    // 3: writes the string name of the runtime identifier `id` into `buffer` as 8-bit text,
    // zero-ended unless it fills `capacity`. Fails, writing nothing, for an id without a name.
    HostResult (*typeIdToStringId)(TypeId id, char* buffer, uint32_t capacity);
    // 4: from now on calls `callback` (non-null) for every event `event` ('All ' for all),
    // passing `userData` back untouched; the host never reads it. On failure adds nothing.
    HostResult (*addNotifier)(PluginRef plugin, TypeId event, NotifierCallback callback,
                              void* userData);
    // 5: removes the notifier `plugin` added for `event`, whose callback is not called again.
    // Fails, changing nothing, when there is none.
    HostResult (*removeNotifier)(PluginRef plugin, TypeId event);
};

}  // extern "C"

HOSTAPI_SLOT_AT(ActionControlSuite, typeIdToStringId, 3);
HOSTAPI_SLOT_AT(ActionControlSuite, removeNotifier, 5);
