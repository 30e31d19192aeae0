#include "hostdata/reference_access.h"

#include "hostdata/host_call.h"
#include "hostdata/host_result.h"
#include "hostdata/host_string_text.h"
#include "hostdata/host_suites.h"
#include "hostdata/type_codes.h"

// The host gives no defaults for element data; the out-values still start at
// defined values so that a failed call never hands out stack contents.

namespace {

template <class Slot, class... Args>
void ask(Slot ReferenceSuite::*slot, const ReferenceHolder& element, Args... args) {
    HostResult result = callSlot(referenceSuite(), slot, element.handle, args...);
    if (result != 0) checkHostResult(result);
}

int32_t readNumber(HostResult (*ReferenceSuite::*slot)(ReferenceHandle, int32_t*),
                   const ReferenceHolder& element) {
    int32_t value = 0;
    ask(slot, element, &value);
    return value;
}

TypeId readCode(HostResult (*ReferenceSuite::*slot)(ReferenceHandle, TypeId*),
                const ReferenceHolder& element) {
    TypeId value = typecode::null;
    ask(slot, element, &value);
    return value;
}

}  // namespace

TypeId referenceForm(const ReferenceHolder& element) {
    return readCode(&ReferenceSuite::getForm, element);
}

TypeId desiredClass(const ReferenceHolder& element) {
    return readCode(&ReferenceSuite::getDesiredClass, element);
}

int32_t readIndex(const ReferenceHolder& element) {
    return readNumber(&ReferenceSuite::getIndex, element);
}

int32_t readIdentifier(const ReferenceHolder& element) {
    return readNumber(&ReferenceSuite::getIdentifier, element);
}

int32_t readOffset(const ReferenceHolder& element) {
    return readNumber(&ReferenceSuite::getOffset, element);
}

TypeId readEnumerated(const ReferenceHolder& element, TypeId& enumType) {
    TypeId value = typecode::null;
    enumType = typecode::null;
    ask(&ReferenceSuite::getEnumerated, element, &enumType, &value);
    return value;
}

TypeId readProperty(const ReferenceHolder& element) {
    return readCode(&ReferenceSuite::getProperty, element);
}

void container(const ReferenceHolder& element, ReferenceHolder& next) {
    ask(&ReferenceSuite::getContainer, element, &next.handle);
}

void readName(const ReferenceHolder& element, Basix::String& text) {
    HostString received = nullptr;
    HostResult fetched =
        callSlot(referenceSuite(), &ReferenceSuite::getName, element.handle, &received);
    hostStringToText(fetched, received, text);
}
