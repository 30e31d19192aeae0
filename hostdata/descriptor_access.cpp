#include "hostdata/descriptor_access.h"

#include "hostdata/alias_path.h"
#include "hostdata/host_call.h"
#include "hostdata/host_result.h"
#include "hostdata/host_string_text.h"
#include "hostdata/host_suites.h"
#include "hostdata/raw_data.h"
#include "hostdata/type_codes.h"

// Every out-value starts at its default before the host is asked, so a failed
// call hands back the default and never an uninitialised value.

namespace {

template <class Slot, class... Args>
void ask(Slot DescriptorSuite::*slot, const DescriptorHolder& descriptor, Args... args) {
    HostResult result = callSlot(descriptorSuite(), slot, descriptor.handle, args...);
    if (result != 0) checkHostResult(result);
}

// The three reads whose value slots the host must not be asked for a key it
// does not hold.
bool keyPresent(const DescriptorHolder& descriptor, TypeId key) {
    if (hasKey(descriptor, key)) return true;
    checkHostResult(missingKeyCode);
    return false;
}

}  // namespace

int32_t keyCount(const DescriptorHolder& descriptor) {
    int32_t count = 0;
    if (descriptor.handle == nullptr) return count;
    ask(&DescriptorSuite::getCount, descriptor, &count);
    return count;
}

TypeId keyAt(const DescriptorHolder& descriptor, uint32_t index) {
    TypeId key = typecode::null;
    ask(&DescriptorSuite::getKey, descriptor, index, &key);
    return key;
}

TypeId valueType(const DescriptorHolder& descriptor, TypeId key) {
    TypeId type = typecode::null;
    ask(&DescriptorSuite::getType, descriptor, key, &type);
    return type;
}

bool hasKey(const DescriptorHolder& descriptor, TypeId key) {
    uint8_t present = 0;
    if (descriptor.handle == nullptr) return false;
    ask(&DescriptorSuite::hasKey, descriptor, key, &present);
    return present == 1;
}

int32_t readInteger(const DescriptorHolder& descriptor, TypeId key) {
    int32_t value = 0;
    ask(&DescriptorSuite::getInteger, descriptor, key, &value);
    return value;
}

double readFloat(const DescriptorHolder& descriptor, TypeId key) {
    double value = 0.0;
    ask(&DescriptorSuite::getFloat, descriptor, key, &value);
    return value;
}

TypeId readUnitFloat(const DescriptorHolder& descriptor, TypeId key, double& value) {
    TypeId unit = typecode::null;
    value = 0.0;
    ask(&DescriptorSuite::getUnitFloat, descriptor, key, &unit, &value);
    return unit;
}

bool readBoolean(const DescriptorHolder& descriptor, TypeId key) {
    uint8_t value = 0;
    if (!keyPresent(descriptor, key)) return false;
    ask(&DescriptorSuite::getBoolean, descriptor, key, &value);
    return value == 1;
}

void readText(const DescriptorHolder& descriptor, TypeId key, Basix::String& text) {
    if (!keyPresent(descriptor, key)) return;
    HostString received = nullptr;
    HostResult fetched =
        callSlot(descriptorSuite(), &DescriptorSuite::getString, descriptor.handle, key, &received);
    hostStringToText(fetched, received, text);
}

TypeId readEnumerated(const DescriptorHolder& descriptor, TypeId key, TypeId& enumType) {
    TypeId value = typecode::null;
    enumType = typecode::null;
    ask(&DescriptorSuite::getEnumerated, descriptor, key, &enumType, &value);
    return value;
}

TypeId readClass(const DescriptorHolder& descriptor, TypeId key) {
    TypeId valueClass = typecode::null;
    ask(&DescriptorSuite::getClass, descriptor, key, &valueClass);
    return valueClass;
}

TypeId readObject(const DescriptorHolder& descriptor, TypeId key, DescriptorHolder& object) {
    TypeId objectClass = typecode::null;
    ask(&DescriptorSuite::getObject, descriptor, key, &objectClass, &object.handle);
    return objectClass;
}

void readList(const DescriptorHolder& descriptor, TypeId key, ListHolder& list) {
    if (!keyPresent(descriptor, key)) return;
    ask(&DescriptorSuite::getList, descriptor, key, &list.handle);
}

void readReference(const DescriptorHolder& descriptor, TypeId key, ReferenceHolder& reference) {
    ask(&DescriptorSuite::getReference, descriptor, key, &reference.handle);
}

void readPath(const DescriptorHolder& descriptor, TypeId key, Basix::FileSpec& path) {
    AliasHandle received = nullptr;
    HostResult fetched =
        callSlot(descriptorSuite(), &DescriptorSuite::getAlias, descriptor.handle, key, &received);
    aliasToPath(fetched, received, path);
}

void readData(const DescriptorHolder& descriptor, TypeId key, Basix::String& bytes) {
    readRawData(
        [&](int32_t* length) {
            return callSlot(descriptorSuite(), &DescriptorSuite::getDataLength, descriptor.handle,
                            key, length);
        },
        [&](void* buffer) {
            return callSlot(descriptorSuite(), &DescriptorSuite::getData, descriptor.handle, key,
                            buffer);
        },
        bytes);
}
