// Action references: chains of elements naming an object of the host.
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

// The version the plug-in acquires.
inline constexpr int32_t referenceSuiteVersion = 3;

extern "C" {

// Every slot takes a live, non-null `element` (one element of a reference) and non-null
// out-pointers, and writes its out-values only on success (0). A failure (an element of
// another form than the one named, a bad handle) leaves every out-value as the caller set it.
struct ReferenceSuite {
    ReservedSlot reserved0;
    // 1: frees `element`, which the caller owns; it is gone afterwards whatever the result.
    // Its container, if taken, is a handle of its own and freed on its own.
    HostResult (*free)(ReferenceHandle element);
    // 2: how the element picks its object, for any element: 'Clss', 'Enmr', 'Idnt', 'indx',
    // 'name', 'prop' or 'rele'.
    HostResult (*getForm)(ReferenceHandle element, TypeId* form);
    // 3: the class of the object the element names, for any element.
    HostResult (*getDesiredClass)(ReferenceHandle element, TypeId* desiredClass);
    ReservedSlot reserved4, reserved5, reserved6, reserved7, reserved8, reserved9,
        reserved10, reserved11, reserved12;
    // 13: the signed 32-bit index of an 'indx' element.
    HostResult (*getIndex)(ReferenceHandle element, int32_t* index);
    // 14: the signed 32-bit identifier of an 'Idnt' element.
    HostResult (*getIdentifier)(ReferenceHandle element, int32_t* identifier);
    // 15: the signed 32-bit relative position of a 'rele' element.
    HostResult (*getOffset)(ReferenceHandle element, int32_t* offset);
    // 16: the enumeration type and value of an 'Enmr' element.
    HostResult (*getEnumerated)(ReferenceHandle element, TypeId* enumType, TypeId* enumValue);
    // 17: the property of a 'prop' element.
    HostResult (*getProperty)(ReferenceHandle element, TypeId* property);
    // 18: a new handle on the element that contains this one, for any element, owned by the
    // caller (`free`). Success writes null when there is none: the chain ends here.
    HostResult (*getContainer)(ReferenceHandle element, ReferenceHandle* container);
    ReservedSlot reserved19;
    // 20: a new host string holding the name of a 'name' element, owned by the caller
    // (HostStringSuite::release).
    HostResult (*getName)(ReferenceHandle element, HostString* name);
};

}  // extern "C"

HOSTAPI_SLOT_AT(ReferenceSuite, free, 1);
HOSTAPI_SLOT_AT(ReferenceSuite, getDesiredClass, 3);
HOSTAPI_SLOT_AT(ReferenceSuite, getIndex, 13);
HOSTAPI_SLOT_AT(ReferenceSuite, getContainer, 18);
HOSTAPI_SLOT_AT(ReferenceSuite, getName, 20);
