// ListSuite: reading lists.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "simhost/suite_support.h"

namespace simhost {

using namespace suites;

namespace {

// A read of the value at a list position: checks the handle, the
// out-pointers, the presence and the type, then lets `write` store the
// out-values.
template <typename Write>
HostResult readListValue(const CallSite& site, ListHandle list, uint32_t index,
                         std::initializer_list<TypeId> types,
                         std::initializer_list<const void*> outs, Write&& write) {
    // The lambda captures everything by reference, including `write` and the two initializer
    // lists, whose backing arrays last only until the caller's return expression ends. It
    // therefore has to run before dataCall returns and must not be stored for later.
    return dataCall(site, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(list, HandleKind::list);
        // The handle and the out-pointers are settled before the list is looked at, so a bad
        // argument gives badParameter whatever the index is. A caller cannot tell from the result
        // which of the two was wrong.
        if (entry == nullptr || !outsPresent(s, outs)) return results::badParameter;
        const std::vector<Value>& items = contentOf(entry->list).items;
        // The index counts from zero and is unsigned. With three items, 0 to 2 pass and 3 gives
        // missing; a caller's -1 arrives as 4294967295 and gives missing too. An empty list gives
        // missing for every index. This test must stay ahead of the subscript below, which does no
        // range check.
        if (index >= items.size()) return results::missing;
        const Value& value = items[index];
        // The stored type has to be one the getter names; nothing is converted here, so an integer
        // item read through getFloat gives wrongType.
        if (!typeIn(value.type, types)) return results::wrongType;
        // Nothing has been stored through the out-pointers by this function up to here. The
        // writer's own result becomes the result of the call, so a read can still fail after all
        // the checks have passed.
        return write(s, value);
    });
}

}  // namespace

// C linkage, as the host's own functions have.
extern "C" {

static HostResult listFree(ListHandle list) {
    return takeBackCall({SuiteId::list, 1, "free"}, list, HandleKind::list);
}

static HostResult listGetType(ListHandle l, uint32_t index, TypeId* type) {
    // The type list is empty because this getter reports the type instead of requiring one.
    // Callers can use it to pick the matching getter for an item.
    return readListValue({SuiteId::list, 2, "getType"}, l, index, {}, {type},
                         [&](State&, const Value& v) {
                             *type = v.type;
                             return HostResult{0};
                         });
}

// There is no index to check, so this bypasses readListValue and repeats only its handle and
// out-pointer checks. An empty list succeeds with a count of 0. Valid indexes for the other
// getters run from 0 to count - 1.
static HostResult listGetCount(ListHandle l, int32_t* count) {
    return dataCall({SuiteId::list, 3, "getCount"}, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(l, HandleKind::list);
        if (entry == nullptr || !outsPresent(s, {count})) return results::badParameter;
        *count = static_cast<int32_t>(contentOf(entry->list).items.size());
        return 0;
    });
}

static HostResult listGetInteger(ListHandle l, uint32_t index, int32_t* value) {
    return readListValue({SuiteId::list, 17, "getInteger"}, l, index, {codes::integer}, {value},
                         [&](State&, const Value& v) { return Writes::integer(v, value); });
}

static HostResult listGetFloat(ListHandle l, uint32_t index, double* value) {
    return readListValue({SuiteId::list, 18, "getFloat"}, l, index, {codes::floating}, {value},
                         [&](State&, const Value& v) { return Writes::number(v, value); });
}

static HostResult listGetUnitFloat(ListHandle l, uint32_t index, TypeId* unit, double* value) {
    // Both pointers are listed as outs, so a caller who wants only the number must still supply a
    // place for the unit.
    return readListValue({SuiteId::list, 19, "getUnitFloat"}, l, index, {codes::unitFloat},
                         {unit, value},
                         [&](State&, const Value& v) { return Writes::unitFloat(v, unit, value); });
}

static HostResult listGetBoolean(ListHandle l, uint32_t index, uint8_t* value) {
    return readListValue({SuiteId::list, 22, "getBoolean"}, l, index, {codes::boolean}, {value},
                         [&](State& s, const Value& v) { return Writes::boolean(s, v, value); });
}

// The result is itself a ListHandle, so nested lists are read one level at a time by passing it
// back to these functions.
static HostResult listGetList(ListHandle l, uint32_t index, ListHandle* nested) {
    return readListValue({SuiteId::list, 23, "getList"}, l, index, {codes::list}, {nested},
                         [&](State& s, const Value& v) { return Writes::list(s, v, nested); });
}

static HostResult listGetObject(ListHandle l, uint32_t index, TypeId* objectClass,
                                DescriptorHandle* object) {
    return readListValue({SuiteId::list, 24, "getObject"}, l, index,
                         {codes::object, codes::globalObject}, {objectClass, object},
                         [&](State& s, const Value& v) {
                             return Writes::object(s, v, objectClass, object);
                         });
}

static HostResult listGetEnumerated(ListHandle l, uint32_t index, TypeId* enumType,
                                    TypeId* enumValue) {
    return readListValue({SuiteId::list, 26, "getEnumerated"}, l, index, {codes::enumerated},
                         {enumType, enumValue}, [&](State&, const Value& v) {
                             return Writes::enumerated(v, enumType, enumValue);
                         });
}

static HostResult listGetReference(ListHandle l, uint32_t index, ReferenceHandle* reference) {
    return readListValue({SuiteId::list, 27, "getReference"}, l, index, {codes::reference},
                         {reference},
                         [&](State& s, const Value& v) { return Writes::reference(s, v, reference); });
}

static HostResult listGetClass(ListHandle l, uint32_t index, TypeId* valueClass) {
    // Two stored types are accepted but only the class is handed out. A caller who must tell them
    // apart asks getType for the same index.
    return readListValue({SuiteId::list, 28, "getClass"}, l, index,
                         {codes::typeClass, codes::globalClass}, {valueClass},
                         [&](State&, const Value& v) { return Writes::valueClass(v, valueClass); });
}

static HostResult listGetAlias(ListHandle l, uint32_t index, AliasHandle* alias) {
    return readListValue({SuiteId::list, 30, "getAlias"}, l, index, {codes::alias, codes::path},
                         {alias},
                         [&](State& s, const Value& v) { return Writes::alias(s, v, alias); });
}

static HostResult listGetDataLength(ListHandle l, uint32_t index, int32_t* length) {
    return readListValue({SuiteId::list, 34, "getDataLength"}, l, index, {codes::rawData},
                         {length},
                         [&](State&, const Value& v) { return Writes::dataLength(v, length); });
}

// No buffer size is passed, so the copy cannot be limited to what the caller has room for. Call
// getDataLength with the same list and index first, and supply at least that much space.
static HostResult listGetData(ListHandle l, uint32_t index, void* buffer) {
    return readListValue({SuiteId::list, 35, "getData"}, l, index, {codes::rawData}, {buffer},
                         [&](State&, const Value& v) { return Writes::data(v, buffer); });
}

static HostResult listGetString(ListHandle l, uint32_t index, HostString* text) {
    return readListValue({SuiteId::list, 37, "getString"}, l, index, {codes::text}, {text},
                         [&](State& s, const Value& v) { return Writes::text(s, v, text); });
}

}  // extern "C"

const ListSuite* listSuite() {
    // The table is built once, on the first call, and C++ makes that initialization safe when
    // several threads arrive together. Later calls skip the lambda.
    static const ListSuite suite = [] {
        // The reserved table has to come first: the assignments below replace single entries, and
        // whatever is not assigned keeps what reservedTable put there. A new getter needs its own
        // line here to be reachable through the suite.
        auto table = reservedTable<SuiteId::list, ListSuite>();
        table.free = listFree;
        table.getType = listGetType;
        table.getCount = listGetCount;
        table.getInteger = listGetInteger;
        table.getFloat = listGetFloat;
        table.getUnitFloat = listGetUnitFloat;
        table.getBoolean = listGetBoolean;
        table.getList = listGetList;
        table.getObject = listGetObject;
        table.getEnumerated = listGetEnumerated;
        table.getReference = listGetReference;
        table.getClass = listGetClass;
        table.getAlias = listGetAlias;
        table.getDataLength = listGetDataLength;
        table.getData = listGetData;
        table.getString = listGetString;
        return table;
    }();
    // Every call returns the same address. The table has static storage, so callers may keep the
    // pointer and must not free it.
    return &suite;
}

}  // namespace simhost
