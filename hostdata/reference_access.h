// Reads of one element of an action reference.
#pragma once

#include <cstdint>

#include "basix/string.h"
#include "hostdata/holders.h"

TypeId referenceForm(const ReferenceHolder& element);
TypeId desiredClass(const ReferenceHolder& element);
int32_t readIndex(const ReferenceHolder& element);
int32_t readIdentifier(const ReferenceHolder& element);
int32_t readOffset(const ReferenceHolder& element);
TypeId readEnumerated(const ReferenceHolder& element, TypeId& enumType);
TypeId readProperty(const ReferenceHolder& element);
// Fills `next` with the containing element; it stays empty when there is none.
void container(const ReferenceHolder& element, ReferenceHolder& next);
void readName(const ReferenceHolder& element, Basix::String& text);
