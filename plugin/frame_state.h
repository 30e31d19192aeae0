// The frame's process-wide values, shared between the entry point and the
// test seams that reset them. Nothing outside plugin/ includes this.
#pragma once

#include "hostapi/basic_suite.h"
#include "hostapi/types.h"

namespace frame {

// Both refreshed from the message on every PluginMain call.
extern const BasicSuite* basicSuite;
extern PluginRef pluginRef;

// True from the start-up that added the listener until the shut-down that removes it.
extern bool notifierAdded;

// Builds the event form registry at start-up.
extern void (*registryBuilder)();

}  // namespace frame
