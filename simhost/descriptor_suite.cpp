// DescriptorSuite: reading descriptors.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "simhost/suite_support.h"

namespace simhost {

using namespace suites;

namespace {

// A read of the value under a descriptor key: checks the handle, the
// out-pointers, the presence and the type, then lets `write` store the
// out-values.
template <typename Write>
HostResult readDescriptorValue(const CallSite& site, DescriptorHandle descriptor, TypeId key,
                               std::initializer_list<TypeId> types,
                               std::initializer_list<const void*> outs, Write&& write) {
    // The order decides which result a call with several mistakes gets: badParameter for the
    // handle or an out-pointer, then missing, then wrongType. Since write runs last, a read
    // refused by one of these checks leaves the caller's out-values as they were.
    return dataCall(site, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(descriptor, HandleKind::descriptor);
        // The handle comes first: when it is refused, the out-pointers are not looked at.
        if (entry == nullptr || !outsPresent(s, outs)) return results::badParameter;
        const Value* value = entry->find(key);
        if (value == nullptr) return results::missing;
        if (!typeIn(value->type, types)) return results::wrongType;
        // The State is passed on for the writers that take it (booleans, lists, objects,
        // references, aliases and texts); the others leave that parameter unnamed.
        return write(s, *value);
    });
}

}  // namespace

// C linkage, as the host's own functions have.
extern "C" {

static HostResult descFree(DescriptorHandle descriptor) {
    return dataCall(
        {SuiteId::descriptor, 1, "free"},
        [&](State& s) -> HostResult {
            HandleEntry* entry = s.use(descriptor, HandleKind::descriptor);
            if (entry == nullptr) return results::badParameter;
            // Refused before takeBack, so the host's descriptor stays usable after a caller has
            // wrongly tried to free it.
            if (entry->hostOwned) {
                s.violation("the host's own descriptor " + hexText(tokenOf(descriptor)) +
                            " freed by the caller");
                return results::badParameter;
            }
            // Has to come last, as both refusals above must leave the handle as it was; nothing
            // reads entry after it.
            s.takeBack(tokenOf(descriptor), HandleKind::descriptor);
            return 0;
        },
        true);
}

// Passes no type codes, since it asks what the type is rather than expecting one. Callers use the
// answer to pick the getter, as a getter of another type returns wrongType.
static HostResult descGetType(DescriptorHandle d, TypeId key, TypeId* type) {
    return readDescriptorValue({SuiteId::descriptor, 2, "getType"}, d, key, {}, {type},
                               [&](State&, const Value& v) {
                                   *type = v.type;
                                   return HostResult{0};
                               });
}

// Goes by position, not by key, so it cannot use readDescriptorValue. With getCount it lets a
// caller walk a descriptor: take index 0 up to count - 1, then read each value by the key written
// here.
static HostResult descGetKey(DescriptorHandle d, uint32_t index, TypeId* key) {
    return dataCall({SuiteId::descriptor, 3, "getKey"}, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(d, HandleKind::descriptor);
        if (entry == nullptr || !outsPresent(s, {key})) return results::badParameter;
        const auto& entries = contentOf(entry->descriptor).entries;
        // The index is unsigned, so this one test covers the whole range: with three entries, 0 to
        // 2 are answered and 3 is missing, as is a -1 that was converted on the way in.
        if (index >= entries.size()) return results::missing;
        *key = entries[index].first;
        return 0;
    });
}

// An absent key is a successful answer with the byte 0, not the missing result the getters return.
// The byte for a present key is taken from the faults and need not be 1, so callers should compare
// it with 0.
static HostResult descHasKey(DescriptorHandle d, TypeId key, uint8_t* present) {
    return dataCall({SuiteId::descriptor, 4, "hasKey"}, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(d, HandleKind::descriptor);
        if (entry == nullptr || !outsPresent(s, {present})) return results::badParameter;
        *present = entry->find(key) != nullptr ? s.faults.presentByte : 0;
        return 0;
    });
}

// An empty descriptor succeeds with 0. The count is signed here while getKey takes an unsigned
// index, so a caller's loop converts between the two.
static HostResult descGetCount(DescriptorHandle d, int32_t* count) {
    return dataCall({SuiteId::descriptor, 5, "getCount"}, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(d, HandleKind::descriptor);
        if (entry == nullptr || !outsPresent(s, {count})) return results::badParameter;
        *count = static_cast<int32_t>(contentOf(entry->descriptor).entries.size());
        return 0;
    });
}

// Nothing is converted between number types: a value stored as floating is refused with wrongType
// here, just as an integer is by getFloat.
static HostResult descGetInteger(DescriptorHandle d, TypeId key, int32_t* value) {
    return readDescriptorValue({SuiteId::descriptor, 22, "getInteger"}, d, key, {codes::integer},
                               {value}, [&](State&, const Value& v) { return Writes::integer(v, value); });
}

static HostResult descGetFloat(DescriptorHandle d, TypeId key, double* value) {
    return readDescriptorValue({SuiteId::descriptor, 23, "getFloat"}, d, key, {codes::floating},
                               {value}, [&](State&, const Value& v) { return Writes::number(v, value); });
}

// Both out-pointers are listed, so a null in either refuses the call before the unit or the number
// is written.
static HostResult descGetUnitFloat(DescriptorHandle d, TypeId key, TypeId* unit, double* value) {
    return readDescriptorValue({SuiteId::descriptor, 24, "getUnitFloat"}, d, key,
                               {codes::unitFloat}, {unit, value}, [&](State&, const Value& v) {
                                   return Writes::unitFloat(v, unit, value);
                               });
}

static HostResult descGetBoolean(DescriptorHandle d, TypeId key, uint8_t* value) {
    return readDescriptorValue({SuiteId::descriptor, 27, "getBoolean"}, d, key, {codes::boolean},
                               {value},
                               [&](State& s, const Value& v) { return Writes::boolean(s, v, value); });
}

static HostResult descGetList(DescriptorHandle d, TypeId key, ListHandle* list) {
    return readDescriptorValue({SuiteId::descriptor, 28, "getList"}, d, key, {codes::list}, {list},
                               [&](State& s, const Value& v) { return Writes::list(s, v, list); });
}

// Two type codes share this getter, and the result does not say which one was stored: a caller
// that must tell object from globalObject asks getType.
static HostResult descGetObject(DescriptorHandle d, TypeId key, TypeId* objectClass,
                                DescriptorHandle* object) {
    return readDescriptorValue({SuiteId::descriptor, 29, "getObject"}, d, key,
                               {codes::object, codes::globalObject}, {objectClass, object},
                               [&](State& s, const Value& v) {
                                   return Writes::object(s, v, objectClass, object);
                               });
}

static HostResult descGetEnumerated(DescriptorHandle d, TypeId key, TypeId* enumType,
                                    TypeId* enumValue) {
    return readDescriptorValue({SuiteId::descriptor, 31, "getEnumerated"}, d, key,
                               {codes::enumerated}, {enumType, enumValue},
                               [&](State&, const Value& v) {
                                   return Writes::enumerated(v, enumType, enumValue);
                               });
}

static HostResult descGetReference(DescriptorHandle d, TypeId key, ReferenceHandle* reference) {
    return readDescriptorValue({SuiteId::descriptor, 32, "getReference"}, d, key,
                               {codes::reference}, {reference}, [&](State& s, const Value& v) {
                                   return Writes::reference(s, v, reference);
                               });
}

// As with getObject, two codes are accepted, and only getType tells typeClass from globalClass.
static HostResult descGetClass(DescriptorHandle d, TypeId key, TypeId* valueClass) {
    return readDescriptorValue({SuiteId::descriptor, 33, "getClass"}, d, key,
                               {codes::typeClass, codes::globalClass}, {valueClass},
                               [&](State&, const Value& v) { return Writes::valueClass(v, valueClass); });
}

// A value stored as a path is also handed out as an alias handle, so a caller reads both kinds
// through AliasPathSuite's pathOfAlias.
static HostResult descGetAlias(DescriptorHandle d, TypeId key, AliasHandle* alias) {
    return readDescriptorValue({SuiteId::descriptor, 35, "getAlias"}, d, key,
                               {codes::alias, codes::path}, {alias},
                               [&](State& s, const Value& v) { return Writes::alias(s, v, alias); });
}

static HostResult descGetString(DescriptorHandle d, TypeId key, HostString* text) {
    return readDescriptorValue({SuiteId::descriptor, 42, "getString"}, d, key, {codes::text},
                               {text},
                               [&](State& s, const Value& v) { return Writes::text(s, v, text); });
}

// Meant to be called before getData, which is told nothing about the size of the caller's buffer.
static HostResult descGetDataLength(DescriptorHandle d, TypeId key, int32_t* length) {
    return readDescriptorValue({SuiteId::descriptor, 44, "getDataLength"}, d, key,
                               {codes::rawData}, {length},
                               [&](State&, const Value& v) { return Writes::dataLength(v, length); });
}

// Takes no capacity, so the buffer must already have room for the number of bytes getDataLength
// gives for the same key. The pointer is checked before the value is looked up, so even data of
// length zero needs a buffer that is not null.
static HostResult descGetData(DescriptorHandle d, TypeId key, void* buffer) {
    return readDescriptorValue({SuiteId::descriptor, 45, "getData"}, d, key, {codes::rawData},
                               {buffer},
                               [&](State&, const Value& v) { return Writes::data(v, buffer); });
}

}  // extern "C"

// The table is built once, on the first call, and later calls return the same address, so a suite
// pointer a plug-in has acquired stays valid for as long as the process runs normally.
const DescriptorSuite* descriptorSuite() {
    static const DescriptorSuite suite = [] {
        // Must come before the assignments, which replace single slots of the filled table: a
        // function left out below keeps what reservedTable put in its slot.
        auto table = reservedTable<SuiteId::descriptor, DescriptorSuite>();
        table.free = descFree;
        table.getType = descGetType;
        table.getKey = descGetKey;
        table.hasKey = descHasKey;
        table.getCount = descGetCount;
        table.getInteger = descGetInteger;
        table.getFloat = descGetFloat;
        table.getUnitFloat = descGetUnitFloat;
        table.getBoolean = descGetBoolean;
        table.getList = descGetList;
        table.getObject = descGetObject;
        table.getEnumerated = descGetEnumerated;
        table.getReference = descGetReference;
        table.getClass = descGetClass;
        table.getAlias = descGetAlias;
        table.getString = descGetString;
        table.getDataLength = descGetDataLength;
        table.getData = descGetData;
        return table;
    }();
    return &suite;
}

}  // namespace simhost
