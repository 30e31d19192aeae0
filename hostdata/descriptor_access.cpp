/*
 * Serves reads of a descriptor by key, passing each one to the value reads that lists use too,
 * here bound to the descriptor suite. Single results are returned; text, nested objects, paths and
 * second results go into the caller's out-parameters. Three of the reads go through hasKey first,
 * so a key that is present costs them a host call more.
 */
#include "hostdata/descriptor_access.h"

int32_t keyCount(const DescriptorHolder& descriptor) { return DescriptorReads::count(descriptor); }

int32_t readInteger(const DescriptorHolder& descriptor, TypeId key) {
    return DescriptorReads::integer(descriptor, key);
}

double readFloat(const DescriptorHolder& descriptor, TypeId key) { return DescriptorReads::floating(descriptor, key); }

TypeId readUnitFloat(const DescriptorHolder& descriptor, TypeId key, double& value) {
    return DescriptorReads::unitFloat(descriptor, key, value);
}

// readBoolean, readText and readList ask the host whether it holds the key
// before they ask for its value. A missing key is no error either: the read
// keeps its default.

bool readBoolean(const DescriptorHolder& descriptor, TypeId key) {
    // The && stops at a missing key or an empty holder, so false comes back without the value
    // being asked for.
    return hasKey(descriptor, key) && DescriptorReads::boolean(descriptor, key);
}

void readText(const DescriptorHolder& descriptor, TypeId key, Basix::String& text) {
    // With the key missing, `text` is not cleared: a string reused from an earlier key still shows
    // that key's text.
    if (hasKey(descriptor, key)) DescriptorReads::text(descriptor, key, text);
}

TypeId readEnumerated(const DescriptorHolder& descriptor, TypeId key, TypeId& enumType) {
    return DescriptorReads::enumerated(descriptor, key, enumType);
}

TypeId readClass(const DescriptorHolder& descriptor, TypeId key) {
    return DescriptorReads::valueClass(descriptor, key);
}

TypeId readObject(const DescriptorHolder& descriptor, TypeId key, DescriptorHolder& object) {
    return DescriptorReads::object(descriptor, key, object);
}

void readList(const DescriptorHolder& descriptor, TypeId key, ListHolder& list) {
    if (hasKey(descriptor, key)) DescriptorReads::list(descriptor, key, list);
}

void readReference(const DescriptorHolder& descriptor, TypeId key, ReferenceHolder& reference) {
    DescriptorReads::reference(descriptor, key, reference);
}

void readPath(const DescriptorHolder& descriptor, TypeId key, Basix::FileSpec& path) {
    DescriptorReads::path(descriptor, key, path);
}

void readData(const DescriptorHolder& descriptor, TypeId key, Basix::String& bytes) {
    DescriptorReads::data(descriptor, key, bytes);
}
