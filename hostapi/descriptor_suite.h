// Action descriptors: ordered sets of values, each stored under a key.
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

// The version the plug-in acquires.
inline constexpr int32_t descriptorSuiteVersion = 3;

extern "C" {

// Every slot takes a live, non-null `descriptor` and non-null out-pointers, and writes its
// out-values only on success (0). A failure (no such key, a value of another type than the
// codes named, a bad handle) leaves every out-value as the caller set it.
struct DescriptorSuite {
    ReservedSlot reserved0;
    // 1: frees `descriptor`, which the caller owns; it is gone afterwards whatever the result.
    // Never for a descriptor the host lent (an event's own).
    HostResult (*free)(DescriptorHandle descriptor);
    // 2: the type code of the value stored under `key`.
    HostResult (*getType)(DescriptorHandle descriptor, TypeId key, TypeId* type);
    // 3: the key at position `index`; 0 .. count - 1 give every key once, other positions fail.
    HostResult (*getKey)(DescriptorHandle descriptor, uint32_t index, TypeId* key);
    // 4: writes 1 when `key` is present and 0 when it is not; any byte but 1 means absent.
    HostResult (*hasKey)(DescriptorHandle descriptor, TypeId key, uint8_t* present);
    // 5: the number of keys.
    HostResult (*getCount)(DescriptorHandle descriptor, int32_t* count);
    ReservedSlot reserved6, reserved7, reserved8, reserved9, reserved10, reserved11,
        reserved12, reserved13, reserved14, reserved15, reserved16, reserved17,
        reserved18, reserved19, reserved20, reserved21;
    // 22: the signed 32-bit integer under `key` ('long').
    HostResult (*getInteger)(DescriptorHandle descriptor, TypeId key, int32_t* value);
    // 23: the double under `key` ('doub').
    HostResult (*getFloat)(DescriptorHandle descriptor, TypeId key, double* value);
    // 24: the unit and the double under `key` ('UntF'); both are written, or neither.
    HostResult (*getUnitFloat)(DescriptorHandle descriptor, TypeId key, TypeId* unit,
                               double* value);
    ReservedSlot reserved25, reserved26;
    // 27: the boolean under `key` ('bool') as a byte; only 1 means true. Asked only for a
    // key that hasKey reports present.
    HostResult (*getBoolean)(DescriptorHandle descriptor, TypeId key, uint8_t* value);
    // 28: a new list for the value under `key` ('VlLs'), owned by the caller, who frees it
    // through ListSuite::free. Asked only for a key that hasKey reports present.
    HostResult (*getList)(DescriptorHandle descriptor, TypeId key, ListHandle* list);
    // 29: the class and a new descriptor of the object under `key` ('Objc', 'GlbO'); the
    // caller owns the descriptor and frees it through `free`.
    HostResult (*getObject)(DescriptorHandle descriptor, TypeId key, TypeId* objectClass,
                            DescriptorHandle* object);
    ReservedSlot reserved30;
    // 31: the enumeration type and value under `key` ('enum').
    HostResult (*getEnumerated)(DescriptorHandle descriptor, TypeId key, TypeId* enumType,
                                TypeId* enumValue);
    // 32: a new handle on the first element of the reference under `key` ('obj '), owned by
    // the caller (ReferenceSuite::free). A reference without elements fails.
    HostResult (*getReference)(DescriptorHandle descriptor, TypeId key,
                               ReferenceHandle* reference);
    // 33: the class under `key` ('type', 'GlbC').
    HostResult (*getClass)(DescriptorHandle descriptor, TypeId key, TypeId* valueClass);
    ReservedSlot reserved34;
    // 35: a new alias handle for the path under `key` ('alis', 'Pth '), owned by the caller
    // (HandleSuite::dispose). Success may still write null: the value names no file.
    HostResult (*getAlias)(DescriptorHandle descriptor, TypeId key, AliasHandle* alias);
    ReservedSlot reserved36, reserved37, reserved38, reserved39, reserved40, reserved41;
    // 42: a new host string holding the text under `key` ('TEXT'), owned by the caller
    // (HostStringSuite::release). Asked only for a key that hasKey reports present.
    HostResult (*getString)(DescriptorHandle descriptor, TypeId key, HostString* text);
    ReservedSlot reserved43;
    // 44: the number of bytes of the raw data under `key` ('tdta'); slot 45 is asked only
    // when it is above 0.
    HostResult (*getDataLength)(DescriptorHandle descriptor, TypeId key, int32_t* length);
    // 45: copies exactly getDataLength's count of bytes into `buffer`, which must hold that
    // many; a failure copies nothing.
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
