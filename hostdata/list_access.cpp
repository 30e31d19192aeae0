#include "hostdata/list_access.h"

#include "hostdata/alias_path.h"
#include "hostdata/host_call.h"
#include "hostdata/host_result.h"
#include "hostdata/host_string_text.h"
#include "hostdata/host_suites.h"
#include "hostdata/raw_data.h"
#include "hostdata/type_codes.h"

// As for descriptors: every out-value starts at a defined value before the host
// is asked. Items are addressed by position, so there is no presence check.

namespace {

template <class Slot, class... Args>
void ask(Slot ListSuite::*slot, const ListHolder& list, Args... args) {
    HostResult result = callSlot(listSuite(), slot, list.handle, args...);
    if (result != 0) checkHostResult(result);
}

}  // namespace

int32_t itemCount(const ListHolder& list) {
    int32_t count = 0;
    if (list.handle == nullptr) return count;
    ask(&ListSuite::getCount, list, &count);
    return count;
}

TypeId valueType(const ListHolder& list, uint32_t index) {
    TypeId type = typecode::null;
    ask(&ListSuite::getType, list, index, &type);
    return type;
}

int32_t readInteger(const ListHolder& list, uint32_t index) {
    int32_t value = 0;
    ask(&ListSuite::getInteger, list, index, &value);
    return value;
}

double readFloat(const ListHolder& list, uint32_t index) {
    double value = 0.0;
    ask(&ListSuite::getFloat, list, index, &value);
    return value;
}

TypeId readUnitFloat(const ListHolder& list, uint32_t index, double& value) {
    TypeId unit = typecode::null;
    value = 0.0;
    ask(&ListSuite::getUnitFloat, list, index, &unit, &value);
    return unit;
}

bool readBoolean(const ListHolder& list, uint32_t index) {
    uint8_t value = 0;
    ask(&ListSuite::getBoolean, list, index, &value);
    return value == 1;
}

void readText(const ListHolder& list, uint32_t index, Basix::String& text) {
    HostString received = nullptr;
    HostResult fetched = callSlot(listSuite(), &ListSuite::getString, list.handle, index, &received);
    hostStringToText(fetched, received, text);
}

TypeId readEnumerated(const ListHolder& list, uint32_t index, TypeId& enumType) {
    TypeId value = typecode::null;
    enumType = typecode::null;
    ask(&ListSuite::getEnumerated, list, index, &enumType, &value);
    return value;
}

TypeId readClass(const ListHolder& list, uint32_t index) {
    TypeId valueClass = typecode::null;
    ask(&ListSuite::getClass, list, index, &valueClass);
    return valueClass;
}

TypeId readObject(const ListHolder& list, uint32_t index, DescriptorHolder& object) {
    TypeId objectClass = typecode::null;
    ask(&ListSuite::getObject, list, index, &objectClass, &object.handle);
    return objectClass;
}

void readList(const ListHolder& list, uint32_t index, ListHolder& nested) {
    ask(&ListSuite::getList, list, index, &nested.handle);
}

void readReference(const ListHolder& list, uint32_t index, ReferenceHolder& reference) {
    ask(&ListSuite::getReference, list, index, &reference.handle);
}

void readPath(const ListHolder& list, uint32_t index, Basix::FileSpec& path) {
    AliasHandle received = nullptr;
    HostResult fetched = callSlot(listSuite(), &ListSuite::getAlias, list.handle, index, &received);
    aliasToPath(fetched, received, path);
}

void readData(const ListHolder& list, uint32_t index, Basix::String& bytes) {
    readRawData(
        [&](int32_t* length) {
            return callSlot(listSuite(), &ListSuite::getDataLength, list.handle, index, length);
        },
        [&](void* buffer) {
            return callSlot(listSuite(), &ListSuite::getData, list.handle, index, buffer);
        },
        bytes);
}
