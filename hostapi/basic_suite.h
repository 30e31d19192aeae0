// The suite broker: how a plug-in acquires and releases the host's suites.
#pragma once

#include "hostapi/types.h"

extern "C" {

struct BasicSuite {
    // Slot 0. On success (0) stores the suite's function table through `suite`;
    // on failure stores nothing. The suite stays valid until released.
    BrokerResult (*acquireSuite)(const char* name, int32_t version, const void** suite);
    // Slot 1. Gives back a suite acquired with the same name and version.
    BrokerResult (*releaseSuite)(const char* name, int32_t version);
    // Slot 2. Non-zero when the two names are equal; the only way the plug-in
    // compares caller and selector names.
    int32_t (*isEqual)(const char* a, const char* b);
};

}  // extern "C"
