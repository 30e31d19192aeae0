// Action references: chains of elements naming an object of the host.
// Every out-value is written only on success (result 0).
#pragma once

#include "hostapi/slot.h"
#include "hostapi/types.h"

extern "C" {

struct ReferenceSuite {
    ReservedSlot reserved0;
    // 1: frees an element the plug-in owns.
    HostResult (*free)(ReferenceHandle element);
    // 2: how the element picks its object ('Clss', 'Enmr', 'Idnt', 'indx', 'name', 'prop', 'rele').
    HostResult (*getForm)(ReferenceHandle element, TypeId* form);
    // 3: the class of the object the element names.
    HostResult (*getDesiredClass)(ReferenceHandle element, TypeId* desiredClass);
    ReservedSlot reserved4, reserved5, reserved6, reserved7, reserved8, reserved9,
        reserved10, reserved11, reserved12;
    // 13..15: the element's index, identifier, relative position.
    HostResult (*getIndex)(ReferenceHandle element, int32_t* index);
    HostResult (*getIdentifier)(ReferenceHandle element, int32_t* identifier);
    HostResult (*getOffset)(ReferenceHandle element, int32_t* offset);
    // 16: enumeration type and value.
    HostResult (*getEnumerated)(ReferenceHandle element, TypeId* enumType, TypeId* enumValue);
    // 17: a property.
    HostResult (*getProperty)(ReferenceHandle element, TypeId* property);
    // 18: a new element for the container, owned by the caller; null when there is none.
    HostResult (*getContainer)(ReferenceHandle element, ReferenceHandle* container);
    ReservedSlot reserved19;
    // 20: a new host string holding the name, owned by the caller.
    HostResult (*getName)(ReferenceHandle element, HostString* name);
};

}  // extern "C"

HOSTAPI_SLOT_AT(ReferenceSuite, free, 1);
HOSTAPI_SLOT_AT(ReferenceSuite, getDesiredClass, 3);
HOSTAPI_SLOT_AT(ReferenceSuite, getIndex, 13);
HOSTAPI_SLOT_AT(ReferenceSuite, getContainer, 18);
HOSTAPI_SLOT_AT(ReferenceSuite, getName, 20);
