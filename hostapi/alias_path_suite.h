// File aliases to path texts.
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

// The version the plug-in acquires.
inline constexpr int32_t aliasPathSuiteVersion = 4;

extern "C" {

struct AliasPathSuite {
    ReservedSlot reserved0, reserved1, reserved2, reserved3, reserved4, reserved5,
        reserved6, reserved7, reserved8, reserved9, reserved10, reserved11, reserved12,
        reserved13, reserved14, reserved15, reserved16, reserved17, reserved18;
    // 19: writes the full path of `alias` (non-null, still the caller's) into `buffer`,
    // ended by a zero unit unless it fills all `capacity` units. A failure writes nothing.
    HostResult (*pathOfAlias)(AliasHandle alias, char16_t* buffer, int32_t capacity);
};

}  // extern "C"

HOSTAPI_SLOT_AT(AliasPathSuite, pathOfAlias, 19);
