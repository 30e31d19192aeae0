// Action lists: ordered values without keys, read by position.
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

// The version the plug-in acquires.
inline constexpr int32_t listSuiteVersion = 2;

extern "C" {

// Every slot takes a live, non-null `list` and non-null out-pointers, and writes its
// out-values only on success (0). A failure (a position at or past the count, an item of
// another type than the codes named, a bad handle) leaves every out-value as the caller set it.
struct ListSuite {
    ReservedSlot reserved0;
    // 1: frees `list`, which the caller owns; it is gone afterwards whatever the result.
    HostResult (*free)(ListHandle list);
    // 2: the type code of the item at `index`.
    HostResult (*getType)(ListHandle list, uint32_t index, TypeId* type);
    // 3: the number of items; positions 0 .. count - 1 hold them.
    HostResult (*getCount)(ListHandle list, int32_t* count);
    ReservedSlot reserved4, reserved5, reserved6, reserved7, reserved8, reserved9,
        reserved10, reserved11, reserved12, reserved13, reserved14, reserved15, reserved16;
    // 17: the signed 32-bit integer at `index` ('long').
    HostResult (*getInteger)(ListHandle list, uint32_t index, int32_t* value);
    // 18: the double at `index` ('doub').
    HostResult (*getFloat)(ListHandle list, uint32_t index, double* value);
    // 19: the unit and the double at `index` ('UntF'); both are written, or neither.
    HostResult (*getUnitFloat)(ListHandle list, uint32_t index, TypeId* unit, double* value);
    ReservedSlot reserved20, reserved21;
    // 22: the boolean at `index` ('bool') as a byte; only 1 means true.
    HostResult (*getBoolean)(ListHandle list, uint32_t index, uint8_t* value);
    // 23: a new list for the item at `index` ('VlLs'), owned by the caller, who frees it
    // through `free`.
    HostResult (*getList)(ListHandle list, uint32_t index, ListHandle* nested);
    // 24: the class and a new descriptor of the object at `index` ('Objc', 'GlbO'); the
    // caller owns the descriptor and frees it through DescriptorSuite::free.
    HostResult (*getObject)(ListHandle list, uint32_t index, TypeId* objectClass,
                            DescriptorHandle* object);
    ReservedSlot reserved25;
    // 26: the enumeration type and value at `index` ('enum').
    HostResult (*getEnumerated)(ListHandle list, uint32_t index, TypeId* enumType,
                                TypeId* enumValue);
    // 27: a new handle on the first element of the reference at `index` ('obj '), owned by
    // the caller (ReferenceSuite::free). A reference without elements fails.
    HostResult (*getReference)(ListHandle list, uint32_t index, ReferenceHandle* reference);
    // 28: the class at `index` ('type', 'GlbC').
    HostResult (*getClass)(ListHandle list, uint32_t index, TypeId* valueClass);
    ReservedSlot reserved29;
    // 30: a new alias handle for the path at `index` ('alis', 'Pth '), owned by the caller
    // (HandleSuite::dispose). Success may still write null: the item names no file.
    HostResult (*getAlias)(ListHandle list, uint32_t index, AliasHandle* alias);
    ReservedSlot reserved31, reserved32, reserved33;
    // 34: the number of bytes of the raw data at `index` ('tdta'); slot 35 is asked only
    // when it is above 0.
    HostResult (*getDataLength)(ListHandle list, uint32_t index, int32_t* length);
    // 35: copies exactly getDataLength's count of bytes into `buffer`, which must hold that
    // many; a failure copies nothing.
    HostResult (*getData)(ListHandle list, uint32_t index, void* buffer);
    ReservedSlot reserved36;
    // 37: a new host string holding the text at `index` ('TEXT'), owned by the caller
    // (HostStringSuite::release).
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
