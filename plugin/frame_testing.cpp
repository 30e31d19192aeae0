/*
 * Rewrites the frame's shared globals directly, so tests can rerun start-up without reloading the
 * library.
 */
#include "plugin/frame_testing.h"

#include "plugin/frame_state.h"
#include "plugin/suite_table.h"
#include "recording/event_forms.h"

void setRegistryBuilderForTesting(void (*builder)()) {
    frame::registryBuilder = builder != nullptr ? builder : createEventFormRegistry;
}

void resetFrameForTesting() {
    destroyEventFormRegistry();
    frame::basicSuite = nullptr;
    frame::pluginRef = nullptr;
    // Only the flag clears; removeNotifier is not called, and a later pluginShutdown skips it.
    frame::notifierAdded = false;
    frame::registryBuilder = createEventFormRegistry;
    resetSuiteTableForTesting();
}
