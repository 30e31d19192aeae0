// Host string objects, read as UTF-16.
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

// The version the plug-in acquires.
inline constexpr int32_t hostStringSuiteVersion = 1;

extern "C" {

// Every `text` is a non-null host string that the caller holds.
struct HostStringSuite {
    ReservedSlot reserved0, reserved1, reserved2, reserved3, reserved4, reserved5,
        reserved6, reserved7, reserved8, reserved9, reserved10, reserved11, reserved12;
    // 13: releases `text`, which the caller owns; it is gone afterwards whatever the result,
    // so a failure is only reported, never retried.
    HostResult (*release)(HostString text);
    ReservedSlot reserved14, reserved15, reserved16;
    // 17: the number of UTF-16 units in `text`, without a terminating zero. No result code:
    // 0 both for the empty text and for a string the host cannot read.
    uint32_t (*length)(HostString text);
    // 18: copies the text and a zero unit into `buffer`; 0 for success. Fails, writing nothing,
    // when `capacity` does not exceed the length. The plug-in passes `mode` as 1.
    int32_t (*copy)(HostString text, char16_t* buffer, uint32_t capacity, int32_t mode);
};

}  // extern "C"

HOSTAPI_SLOT_AT(HostStringSuite, release, 13);
HOSTAPI_SLOT_AT(HostStringSuite, length, 17);
HOSTAPI_SLOT_AT(HostStringSuite, copy, 18);
