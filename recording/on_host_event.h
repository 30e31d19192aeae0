// The notification callback registered for every host event.
#pragma once

#include <cstdint>

#include "hostapi/types.h"

// Writes one JavaScript and one VBScript block that replay the event. Never
// lets an exception out: a failure drops the event's output silently.
extern "C" void onHostEvent(TypeId event, DescriptorHandle descriptor, intptr_t options,
                            void* userData);
