// Action descriptors: ordered sets of values, each stored under a key.
// Every out-value is written only on success (result 0).
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

extern "C" {

struct DescriptorSuite {
    ReservedSlot reserved0;
    // 1: frees a descriptor the plug-in owns. Never for the event's own descriptor.
    HostResult (*free)(DescriptorHandle descriptor);
    // 2: the type code of the value stored under `key`.
    HostResult (*getType)(DescriptorHandle descriptor, TypeId key, TypeId* type);
    // 3: the key at position `index` (0 .. count - 1).
    HostResult (*getKey)(DescriptorHandle descriptor, uint32_t index, TypeId* key);
    // 4: writes 1 when `key` is present.
    HostResult (*hasKey)(DescriptorHandle descriptor, TypeId key, uint8_t* present);
    // 5: the number of keys.
    HostResult (*getCount)(DescriptorHandle descriptor, int32_t* count);
    ReservedSlot reserved6, reserved7, reserved8, reserved9, reserved10, reserved11,
        reserved12, reserved13, reserved14, reserved15, reserved16, reserved17,
        reserved18, reserved19, reserved20, reserved21;
    // 22..24: plain values.
    HostResult (*getInteger)(DescriptorHandle descriptor, TypeId key, int32_t* value);
    HostResult (*getFloat)(DescriptorHandle descriptor, TypeId key, double* value);
    HostResult (*getUnitFloat)(DescriptorHandle descriptor, TypeId key, TypeId* unit,
                               double* value);
    ReservedSlot reserved25, reserved26;
    // 27: writes the boolean as a byte; only 1 means true.
    HostResult (*getBoolean)(DescriptorHandle descriptor, TypeId key, uint8_t* value);
    // 28: a new list, owned by the caller (free through the list suite).
    HostResult (*getList)(DescriptorHandle descriptor, TypeId key, ListHandle* list);
    // 29: the class and a new descriptor, owned by the caller.
    HostResult (*getObject)(DescriptorHandle descriptor, TypeId key, TypeId* objectClass,
                            DescriptorHandle* object);
    ReservedSlot reserved30;
    // 31: enumeration type and value.
    HostResult (*getEnumerated)(DescriptorHandle descriptor, TypeId key, TypeId* enumType,
                                TypeId* enumValue);
    // 32: a new reference (its first element), owned by the caller.
    HostResult (*getReference)(DescriptorHandle descriptor, TypeId key,
                               ReferenceHandle* reference);
    // 33: a class.
    HostResult (*getClass)(DescriptorHandle descriptor, TypeId key, TypeId* valueClass);
    ReservedSlot reserved34;
    // 35: a new alias handle for a path value, owned by the caller (dispose
    // through the handle suite). May leave it null.
    HostResult (*getAlias)(DescriptorHandle descriptor, TypeId key, AliasHandle* alias);
    ReservedSlot reserved36, reserved37, reserved38, reserved39, reserved40, reserved41;
    // 42: a new host string, owned by the caller (release through the host string suite).
    HostResult (*getString)(DescriptorHandle descriptor, TypeId key, HostString* text);
    ReservedSlot reserved43;
    // 44: the length of raw data in bytes.
    HostResult (*getDataLength)(DescriptorHandle descriptor, TypeId key, int32_t* length);
    // 45: copies exactly that many bytes of raw data into `buffer`.
    HostResult (*getData)(DescriptorHandle descriptor, TypeId key, void* buffer);
};

}  // extern "C"

HOSTAPI_SLOT_AT(DescriptorSuite, free, 1);
HOSTAPI_SLOT_AT(DescriptorSuite, getCount, 5);
HOSTAPI_SLOT_AT(DescriptorSuite, getInteger, 22);
HOSTAPI_SLOT_AT(DescriptorSuite, getBoolean, 27);
HOSTAPI_SLOT_AT(DescriptorSuite, getEnumerated, 31);
HOSTAPI_SLOT_AT(DescriptorSuite, getClass, 33);
HOSTAPI_SLOT_AT(DescriptorSuite, getAlias, 35);
HOSTAPI_SLOT_AT(DescriptorSuite, getString, 42);
HOSTAPI_SLOT_AT(DescriptorSuite, getDataLength, 44);
HOSTAPI_SLOT_AT(DescriptorSuite, getData, 45);
