// The suite broker: how a plug-in acquires and releases the host's suites.
// The host hands it over in every message record; it has no version of its own.
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

extern "C" {

// Names are zero-ended 8-bit texts and must not be null.
struct BasicSuite {
    // 0: on success (0) stores the table of suite `name` in `version` through the non-null
    // `suite`, valid until released; a failure stores nothing the caller may use.
    BrokerResult (*acquireSuite)(const char* name, int32_t version, const void** suite);
    // 1: gives back one acquisition of the same name and version; its table must not be
    // called once the release has begun. Non-zero: unknown name or version, or not held.
    BrokerResult (*releaseSuite)(const char* name, int32_t version);
    // 2: non-zero when the two names are equal, 0 otherwise; no failure. The only way the
    // plug-in compares caller and selector names.
    int32_t (*isEqual)(const char* a, const char* b);
};

}  // extern "C"

HOSTAPI_SLOT_AT(BasicSuite, acquireSuite, 0);
HOSTAPI_SLOT_AT(BasicSuite, releaseSuite, 1);
HOSTAPI_SLOT_AT(BasicSuite, isEqual, 2);
