// Action lists: ordered values without keys, read by position.
// Every out-value is written only on success (result 0).
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

extern "C" {

struct ListSuite {
    ReservedSlot reserved0;
    // 1: frees a list the plug-in owns.
    HostResult (*free)(ListHandle list);
    // 2: the type code of the item at `index`.
    HostResult (*getType)(ListHandle list, uint32_t index, TypeId* type);
    // 3: the number of items.
    HostResult (*getCount)(ListHandle list, int32_t* count);
    ReservedSlot reserved4, reserved5, reserved6, reserved7, reserved8, reserved9,
        reserved10, reserved11, reserved12, reserved13, reserved14, reserved15, reserved16;
    // 17..19: plain values.
    HostResult (*getInteger)(ListHandle list, uint32_t index, int32_t* value);
    HostResult (*getFloat)(ListHandle list, uint32_t index, double* value);
    HostResult (*getUnitFloat)(ListHandle list, uint32_t index, TypeId* unit, double* value);
    ReservedSlot reserved20, reserved21;
    // 22: writes the boolean as a byte; only 1 means true.
    HostResult (*getBoolean)(ListHandle list, uint32_t index, uint8_t* value);
    // 23: a new list, owned by the caller.
    HostResult (*getList)(ListHandle list, uint32_t index, ListHandle* nested);
    // 24: the class and a new descriptor, owned by the caller.
    HostResult (*getObject)(ListHandle list, uint32_t index, TypeId* objectClass,
                            DescriptorHandle* object);
    ReservedSlot reserved25;
    // 26: enumeration type and value.
    HostResult (*getEnumerated)(ListHandle list, uint32_t index, TypeId* enumType,
                                TypeId* enumValue);
    // 27: a new reference, owned by the caller.
    HostResult (*getReference)(ListHandle list, uint32_t index, ReferenceHandle* reference);
    // 28: a class.
    HostResult (*getClass)(ListHandle list, uint32_t index, TypeId* valueClass);
    ReservedSlot reserved29;
    // 30: a new alias handle, owned by the caller. May leave it null.
    HostResult (*getAlias)(ListHandle list, uint32_t index, AliasHandle* alias);
    ReservedSlot reserved31, reserved32, reserved33;
    // 34: the length of raw data in bytes.
    HostResult (*getDataLength)(ListHandle list, uint32_t index, int32_t* length);
    // 35: copies exactly that many bytes of raw data into `buffer`.
    HostResult (*getData)(ListHandle list, uint32_t index, void* buffer);
    ReservedSlot reserved36;
    // 37: a new host string, owned by the caller.
    HostResult (*getString)(ListHandle list, uint32_t index, HostString* text);
};

}  // extern "C"

HOSTAPI_SLOT_AT(ListSuite, free, 1);
HOSTAPI_SLOT_AT(ListSuite, getCount, 3);
HOSTAPI_SLOT_AT(ListSuite, getInteger, 17);
HOSTAPI_SLOT_AT(ListSuite, getBoolean, 22);
HOSTAPI_SLOT_AT(ListSuite, getEnumerated, 26);
HOSTAPI_SLOT_AT(ListSuite, getAlias, 30);
HOSTAPI_SLOT_AT(ListSuite, getDataLength, 34);
HOSTAPI_SLOT_AT(ListSuite, getString, 37);
