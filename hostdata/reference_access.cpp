/*
 * Reads the parts of one reference element through the reference suite and steps outward to its
 * containing element. Reads with a single plain result share readElement, while the enumerated
 * value, the container and the name make their calls themselves.
 */
#include "hostdata/reference_access.h"

#include "hostapi/type_codes.h"
#include "hostdata/host_call.h"
#include "hostdata/host_string_text.h"
#include "hostdata/host_suites.h"

// The host gives no defaults for element data; the out-values still start at
// defined values so that a failed call never hands out stack contents.

namespace {

// T has to be the type the slot writes, since readOr passes the address of a T: int32_t{0} hands
// the slot an int32_t*.
template <class T, class Slot>
T readElement(T fallback, Slot ReferenceSuite::*slot, const ReferenceHolder& element) {
    return readOr(fallback, referenceSuite(), slot, element.handle);
}

}  // namespace

TypeId referenceForm(const ReferenceHolder& element) {
    return readElement(typecode::null, &ReferenceSuite::getForm, element);
}

TypeId desiredClass(const ReferenceHolder& element) {
    return readElement(typecode::null, &ReferenceSuite::getDesiredClass, element);
}

int32_t readIndex(const ReferenceHolder& element) {
    return readElement(int32_t{0}, &ReferenceSuite::getIndex, element);
}

int32_t readIdentifier(const ReferenceHolder& element) {
    return readElement(int32_t{0}, &ReferenceSuite::getIdentifier, element);
}

int32_t readOffset(const ReferenceHolder& element) {
    return readElement(int32_t{0}, &ReferenceSuite::getOffset, element);
}

TypeId readEnumerated(const ReferenceHolder& element, TypeId& enumType) {
    TypeId value = typecode::null;
    enumType = typecode::null;
    // Type first, then value: both are TypeId pointers, so the compiler would not notice a swap.
    readKeepingDefaults(referenceSuite(), &ReferenceSuite::getEnumerated, element.handle, &enumType, &value);
    return value;
}

TypeId readProperty(const ReferenceHolder& element) {
    return readElement(typecode::null, &ReferenceSuite::getProperty, element);
}

void container(const ReferenceHolder& element, ReferenceHolder& next) {
    // The handle is written straight into `next` without releasing an earlier one, so `next` must
    // come in empty.
    readKeepingDefaults(referenceSuite(), &ReferenceSuite::getContainer, element.handle, &next.handle);
}

void readName(const ReferenceHolder& element, Basix::String& text) {
    HostString received = nullptr;
    // `received` goes on even after a failed fetch, because hostStringToText releases it either
    // way.
    const HostResult fetched = callSlot(referenceSuite(), &ReferenceSuite::getName, element.handle, &received);
    hostStringToText(fetched, received, text);
}
