// ReferenceSuite: reading the elements of a reference chain.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "simhost/suite_support.h"

namespace simhost {

using namespace suites;

namespace {

// A read of a reference element; `forms` empty means any form.
template <typename Write>
HostResult readElement(const CallSite& site, ReferenceHandle element,
                       std::initializer_list<TypeId> forms,
                       std::initializer_list<const void*> outs, Write&& write) {
    // The getters below share this order of checks: handle and out pointers, then position, then
    // form, with `write` last. A failed check returns before `write` runs, so the getter stores
    // nothing.
    return dataCall(site, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(element, HandleKind::reference);
        // The lambdas store through their pointers with no test of their own, so `outs` has to
        // list each pointer that `write` uses.
        if (entry == nullptr || !outsPresent(s, outs)) return results::badParameter;
        const auto& elements = elementsOf(entry->reference);
        // A handle names a chain and a position in it. In a chain of 2 elements, positions 0 and 1
        // pass and 2 gives `missing`; in an empty chain even 0 does.
        if (entry->element >= elements.size()) return results::missing;
        const ReferenceElement& e = elements[entry->element];
        // Tested before `write`, because a getter reads a member that belongs to its form.
        // getIndex on a name element ends here with `wrongType` and does not hand out an unrelated
        // `integer`.
        if (!typeIn(e.form, forms)) return results::wrongType;
        return write(s, *entry, e);
    });
}

}  // namespace

// C linkage, as the host's own functions have.
extern "C" {

static HostResult refFree(ReferenceHandle element) {
    return takeBackCall({SuiteId::reference, 1, "free"}, element, HandleKind::reference);
}

static HostResult refGetForm(ReferenceHandle r, TypeId* form) {
    // The form list is empty because a caller needs the form first, to choose among the getters
    // that accept just one.
    return readElement({SuiteId::reference, 2, "getForm"}, r, {}, {form},
                       [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *form = e.form;
                           return HostResult{0};
                       });
}

static HostResult refGetDesiredClass(ReferenceHandle r, TypeId* desiredClass) {
    return readElement({SuiteId::reference, 3, "getDesiredClass"}, r, {}, {desiredClass},
                       [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *desiredClass = e.desiredClass;
                           return HostResult{0};
                       });
}

static HostResult refGetIndex(ReferenceHandle r, int32_t* index) {
    // Index, identifier and offset share the member `integer`, and the form alone tells them
    // apart. The form list keeps an identifier from being handed out as an index.
    return readElement({SuiteId::reference, 13, "getIndex"}, r, {codes::formIndex}, {index},
                       [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *index = e.integer;
                           return HostResult{0};
                       });
}

static HostResult refGetIdentifier(ReferenceHandle r, int32_t* identifier) {
    return readElement({SuiteId::reference, 14, "getIdentifier"}, r, {codes::formIdentifier},
                       {identifier}, [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *identifier = e.integer;
                           return HostResult{0};
                       });
}

static HostResult refGetOffset(ReferenceHandle r, int32_t* offset) {
    return readElement({SuiteId::reference, 15, "getOffset"}, r, {codes::formOffset}, {offset},
                       [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *offset = e.integer;
                           return HostResult{0};
                       });
}

static HostResult refGetEnumerated(ReferenceHandle r, TypeId* enumType, TypeId* enumValue) {
    // Both out pointers go into one check ahead of the lambda, so a refused call stores neither
    // half of the pair.
    return readElement({SuiteId::reference, 16, "getEnumerated"}, r, {codes::formEnumerated},
                       {enumType, enumValue}, [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *enumType = e.enumType;
                           *enumValue = e.enumValue;
                           return HostResult{0};
                       });
}

static HostResult refGetProperty(ReferenceHandle r, TypeId* property) {
    return readElement({SuiteId::reference, 17, "getProperty"}, r, {codes::formProperty},
                       {property}, [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *property = e.property;
                           return HostResult{0};
                       });
}

static HostResult refGetContainer(ReferenceHandle r, ReferenceHandle* container) {
    return readElement({SuiteId::reference, 18, "getContainer"}, r, {}, {container},
                       [&](State& s, HandleEntry& entry, const ReferenceElement&) {
                           // Steps to the next element of the same chain. With 2 elements,
                           // position 0 yields a handle to position 1; from position 1, `next` is
                           // 2, so the container is null and the call still succeeds.
                           const size_t next = entry.element + 1;
                           *container = next < elementsOf(entry.reference).size()
                                            ? newElement(s, entry.reference, next)
                                            : nullptr;
                           return HostResult{0};
                       });
}

static HostResult refGetName(ReferenceHandle r, HostString* name) {
    return readElement({SuiteId::reference, 20, "getName"}, r, {codes::formName}, {name},
                       [&](State& s, HandleEntry&, const ReferenceElement& e) {
                           *name = newString(s, e.name);
                           return HostResult{0};
                       });
}

}  // extern "C"

const ReferenceSuite* referenceSuite() {
    // A local static is built once, on the first call, so later calls return the same address.
    static const ReferenceSuite suite = [] {
        // reservedTable fills the table first and the assignments replace single slots; a slot not
        // assigned here keeps what reservedTable gave it. A new function needs its assignment here
        // besides its definition above.
        auto table = reservedTable<SuiteId::reference, ReferenceSuite>();
        table.free = refFree;
        table.getForm = refGetForm;
        table.getDesiredClass = refGetDesiredClass;
        table.getIndex = refGetIndex;
        table.getIdentifier = refGetIdentifier;
        table.getOffset = refGetOffset;
        table.getEnumerated = refGetEnumerated;
        table.getProperty = refGetProperty;
        table.getContainer = refGetContainer;
        table.getName = refGetName;
        return table;
    }();
    return &suite;
}

}  // namespace simhost
