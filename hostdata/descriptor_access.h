// Reads of action descriptors. Each accessor makes one host call (or a short
// fixed sequence) and returns its default when the host fails.
#pragma once

#include <cstdint>

#include "basix/file_spec.h"
#include "basix/string.h"
#include "hostdata/holders.h"
#include "hostdata/host_suites.h"
#include "hostdata/value_reads.h"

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

// The reads descriptors share with lists, addressed by key.
using DescriptorReads = ValueReads<DescriptorSuite, descriptorSuite, DescriptorHolder, TypeId>;

// Every key of a descriptor asks these, so they are inlined where they are
// asked: a call of our own around each host call was a tenth of its cost.
inline TypeId keyAt(const DescriptorHolder& descriptor, uint32_t index) {
    return readOr(typecode::null, descriptorSuite(), &DescriptorSuite::getKey, descriptor.handle, index);
}

inline TypeId valueType(const DescriptorHolder& descriptor, TypeId key) {
    return DescriptorReads::type(descriptor, key);
}

inline bool hasKey(const DescriptorHolder& descriptor, TypeId key) {
    if (descriptor.handle == nullptr) return false;
    return readOr(uint8_t{0}, descriptorSuite(), &DescriptorSuite::hasKey, descriptor.handle, key) == 1;
}
