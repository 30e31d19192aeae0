// Host string objects, read as UTF-16.
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

extern "C" {

struct HostStringSuite {
    ReservedSlot reserved0, reserved1, reserved2, reserved3, reserved4, reserved5,
        reserved6, reserved7, reserved8, reserved9, reserved10, reserved11, reserved12;
    // 13: releases a host string the plug-in owns.
    HostResult (*release)(HostString text);
    ReservedSlot reserved14, reserved15, reserved16;
    // 17: the number of UTF-16 units, without a terminating zero.
    uint32_t (*length)(HostString text);
    // 18: copies the text and a terminating zero unit into `buffer`, within
    // `capacity` units. Returns 0 for success.
    int32_t (*copy)(HostString text, char16_t* buffer, uint32_t capacity, int32_t mode);
};

}  // extern "C"

HOSTAPI_SLOT_AT(HostStringSuite, release, 13);
HOSTAPI_SLOT_AT(HostStringSuite, length, 17);
HOSTAPI_SLOT_AT(HostStringSuite, copy, 18);
