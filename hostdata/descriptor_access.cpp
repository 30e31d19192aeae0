#include "hostdata/descriptor_access.h"

#include "hostdata/value_reads.h"

namespace {

using Reads = ValueReads<DescriptorSuite, descriptorSuite, DescriptorHolder, TypeId>;

}  // namespace

int32_t keyCount(const DescriptorHolder& descriptor) { return Reads::count(descriptor); }

TypeId keyAt(const DescriptorHolder& descriptor, uint32_t index) {
    return readOr(typecode::null, descriptorSuite(), &DescriptorSuite::getKey, descriptor.handle, index);
}

TypeId valueType(const DescriptorHolder& descriptor, TypeId key) { return Reads::type(descriptor, key); }

bool hasKey(const DescriptorHolder& descriptor, TypeId key) {
    if (descriptor.handle == nullptr) return false;
    return readOr(uint8_t{0}, descriptorSuite(), &DescriptorSuite::hasKey, descriptor.handle, key) == 1;
}

int32_t readInteger(const DescriptorHolder& descriptor, TypeId key) { return Reads::integer(descriptor, key); }

double readFloat(const DescriptorHolder& descriptor, TypeId key) { return Reads::floating(descriptor, key); }

TypeId readUnitFloat(const DescriptorHolder& descriptor, TypeId key, double& value) {
    return Reads::unitFloat(descriptor, key, value);
}

// readBoolean, readText and readList ask the host whether it holds the key
// before they ask for its value. A missing key is no error either: the read
// keeps its default.

bool readBoolean(const DescriptorHolder& descriptor, TypeId key) {
    return hasKey(descriptor, key) && Reads::boolean(descriptor, key);
}

void readText(const DescriptorHolder& descriptor, TypeId key, Basix::String& text) {
    if (hasKey(descriptor, key)) Reads::text(descriptor, key, text);
}

TypeId readEnumerated(const DescriptorHolder& descriptor, TypeId key, TypeId& enumType) {
    return Reads::enumerated(descriptor, key, enumType);
}

TypeId readClass(const DescriptorHolder& descriptor, TypeId key) { return Reads::valueClass(descriptor, key); }

TypeId readObject(const DescriptorHolder& descriptor, TypeId key, DescriptorHolder& object) {
    return Reads::object(descriptor, key, object);
}

void readList(const DescriptorHolder& descriptor, TypeId key, ListHolder& list) {
    if (hasKey(descriptor, key)) Reads::list(descriptor, key, list);
}

void readReference(const DescriptorHolder& descriptor, TypeId key, ReferenceHolder& reference) {
    Reads::reference(descriptor, key, reference);
}

void readPath(const DescriptorHolder& descriptor, TypeId key, Basix::FileSpec& path) {
    Reads::path(descriptor, key, path);
}

void readData(const DescriptorHolder& descriptor, TypeId key, Basix::String& bytes) {
    Reads::data(descriptor, key, bytes);
}
