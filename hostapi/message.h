// The message record the host passes to PluginMain.
#pragma once

#include <cstddef>

#include "hostapi/basic_suite.h"
#include "hostapi/types.h"

extern "C" {

// Only pluginRef and basicSuite are read; the other fields are the host's.
struct HostMessage {
    int32_t hostField0;
    int32_t hostField4;
    PluginRef pluginRef;          // byte offset 8
    void* hostField16;
    const BasicSuite* basicSuite; // byte offset 24
};

}  // extern "C"

static_assert(sizeof(void*) != 8 || offsetof(HostMessage, pluginRef) == 8,
              "pluginRef sits at byte offset 8");
static_assert(sizeof(void*) != 8 || offsetof(HostMessage, basicSuite) == 24,
              "basicSuite sits at byte offset 24");

// Signature of the library's single export.
typedef int32_t (*PluginMainFunction)(const char* caller, const char* selector,
                                      void* message);
