// The notification callback registered for every host event.
#pragma once

#include <cstdint>

#include "hostapi/types.h"

class EventFormRegistry;

// What start-up registers the listener with, as its user data; a call without
// any did not come through that registration.
struct ListenerData {
    // The event-specific forms that stand in for the generic JavaScript block
    // of their events, or null for none. The product's start-up gives none.
    const EventFormRegistry* eventForms = nullptr;
};

// `userData` is a ListenerData. Writes one JavaScript and one VBScript block that replay the event. Never
// lets an exception out: a failure drops the event's output silently.
extern "C" void onHostEvent(TypeId event, DescriptorHandle descriptor, intptr_t options,
                            void* userData);
