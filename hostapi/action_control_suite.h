// Runtime identifier names and event notifiers.
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

extern "C" {

struct ActionControlSuite {
    ReservedSlot reserved0, reserved1, reserved2;
    // 3: the string name of a runtime identifier as 8-bit text from the start of
    // `buffer`, ended by a zero byte unless the name fills `capacity`.
    HostResult (*typeIdToStringId)(TypeId id, char* buffer, uint32_t capacity);
    // 4: calls `callback` with `userData` for every event `event` ('All ' for every event).
    HostResult (*addNotifier)(PluginRef plugin, TypeId event, NotifierCallback callback,
                              void* userData);
    // 5: removes the notifier added for `event`.
    HostResult (*removeNotifier)(PluginRef plugin, TypeId event);
};

}  // extern "C"

HOSTAPI_SLOT_AT(ActionControlSuite, typeIdToStringId, 3);
HOSTAPI_SLOT_AT(ActionControlSuite, removeNotifier, 5);
