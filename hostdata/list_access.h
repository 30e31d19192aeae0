// Reads of action lists by item index; results as for the descriptor reads of
// the same name, without presence checks.
#pragma once

#include <cstdint>

#include "basix/file_spec.h"
#include "basix/string.h"
#include "hostdata/holders.h"

int32_t itemCount(const ListHolder& list);                              // 0; empty holder: 0, no call
TypeId valueType(const ListHolder& list, uint32_t index);               // 'null'

int32_t readInteger(const ListHolder& list, uint32_t index);
double readFloat(const ListHolder& list, uint32_t index);
TypeId readUnitFloat(const ListHolder& list, uint32_t index, double& value);  // unit 'null'
bool readBoolean(const ListHolder& list, uint32_t index);
void readText(const ListHolder& list, uint32_t index, Basix::String& text);
TypeId readEnumerated(const ListHolder& list, uint32_t index, TypeId& enumType);  // value 'null'
TypeId readClass(const ListHolder& list, uint32_t index);
TypeId readObject(const ListHolder& list, uint32_t index, DescriptorHolder& object);  // class 'null'
void readList(const ListHolder& list, uint32_t index, ListHolder& nested);
void readReference(const ListHolder& list, uint32_t index, ReferenceHolder& reference);
void readPath(const ListHolder& list, uint32_t index, Basix::FileSpec& path);
void readData(const ListHolder& list, uint32_t index, Basix::String& bytes);
