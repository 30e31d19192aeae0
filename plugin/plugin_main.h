// The host's entry into the plug-in: PluginMain, start-up and shut-down, the
// notifier wrappers and the allocation-failure handler.
#pragma once

#include <cstdint>

#include "hostapi/types.h"

#if defined(_WIN32)
#define TRACEWELL_EXPORT __declspec(dllexport)
#else
#define TRACEWELL_EXPORT
#endif

// The library's only export. `message` is the host's message record (or null,
// which counts as no broker and no plug-in reference). Never lets an
// exception out: any failure inside becomes frameFailureResult.
extern "C" TRACEWELL_EXPORT int32_t PluginMain(const char* caller, const char* selector,
                                                void* message);

inline constexpr int32_t frameFailureResult = int32_t(fourCharCode("fbar"));
inline constexpr TypeId allEventsCode = fourCharCode("All ");

// Acquires the suites, initialises the core library, registers the listener
// when the suites are held, builds the event form registry. Returns the
// acquisition result.
int32_t pluginStartup();
// Tears down the registry, removes the listener if it was added, releases the suites.
void pluginShutdown();

// Forward to the action control suite; a missing suite or slot calls nothing.
// Host result codes are ignored.
void addNotifier(PluginRef plugin, TypeId event, NotifierCallback callback, void* userData);
void removeNotifier(PluginRef plugin, TypeId event);

// Installed as the new-handler on "Reload": never returns, throws std::bad_alloc.
[[noreturn]] void allocationFailureHandler();
