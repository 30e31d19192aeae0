// Reads of action descriptors. Each accessor makes one host call (or a short
// fixed sequence) and returns its default when the host fails.
#pragma once

#include <cstdint>

#include "basix/file_spec.h"
#include "basix/string.h"
#include "hostdata/holders.h"

int32_t keyCount(const DescriptorHolder& descriptor);                   // 0; empty holder: 0, no call
TypeId keyAt(const DescriptorHolder& descriptor, uint32_t index);       // 'null'
TypeId valueType(const DescriptorHolder& descriptor, TypeId key);       // 'null'
bool hasKey(const DescriptorHolder& descriptor, TypeId key);            // false; empty holder: no call

int32_t readInteger(const DescriptorHolder& descriptor, TypeId key);    // 0
double readFloat(const DescriptorHolder& descriptor, TypeId key);       // 0.0
TypeId readUnitFloat(const DescriptorHolder& descriptor, TypeId key, double& value);  // unit 'null'
bool readBoolean(const DescriptorHolder& descriptor, TypeId key);       // false; presence check
void readText(const DescriptorHolder& descriptor, TypeId key, Basix::String& text);   // presence check
TypeId readEnumerated(const DescriptorHolder& descriptor, TypeId key, TypeId& enumType);
TypeId readClass(const DescriptorHolder& descriptor, TypeId key);       // 'null'
TypeId readObject(const DescriptorHolder& descriptor, TypeId key, DescriptorHolder& object);  // class 'null'
void readList(const DescriptorHolder& descriptor, TypeId key, ListHolder& list);      // presence check
void readReference(const DescriptorHolder& descriptor, TypeId key, ReferenceHolder& reference);
// No alias handle raises Basix::Error 1200.
void readPath(const DescriptorHolder& descriptor, TypeId key, Basix::FileSpec& path);
// One unit (0..255) per byte.
void readData(const DescriptorHolder& descriptor, TypeId key, Basix::String& bytes);
