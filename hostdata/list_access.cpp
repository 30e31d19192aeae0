/*
 * Serves reads of a list's items by position, through the same shared value reads as descriptors,
 * bound here to the list suite. itemCount bounds the positions and valueType tells which typed
 * read fits an item.
 */
#include "hostdata/list_access.h"

#include "hostdata/value_reads.h"

// Items are addressed by position, so no read checks for presence first.

namespace {

using Reads = ValueReads<ListSuite, listSuite, ListHolder, uint32_t>;

}  // namespace

int32_t itemCount(const ListHolder& list) { return Reads::count(list); }

// TypeId is itself a uint32_t, so only the holder's type separates this overload from the
// descriptor's; a key passed here by mistake would compile as an index.
TypeId valueType(const ListHolder& list, uint32_t index) { return Reads::type(list, index); }

int32_t readInteger(const ListHolder& list, uint32_t index) { return Reads::integer(list, index); }

double readFloat(const ListHolder& list, uint32_t index) { return Reads::floating(list, index); }

TypeId readUnitFloat(const ListHolder& list, uint32_t index, double& value) {
    return Reads::unitFloat(list, index, value);
}

bool readBoolean(const ListHolder& list, uint32_t index) { return Reads::boolean(list, index); }

void readText(const ListHolder& list, uint32_t index, Basix::String& text) { Reads::text(list, index, text); }

TypeId readEnumerated(const ListHolder& list, uint32_t index, TypeId& enumType) {
    return Reads::enumerated(list, index, enumType);
}

TypeId readClass(const ListHolder& list, uint32_t index) { return Reads::valueClass(list, index); }

TypeId readObject(const ListHolder& list, uint32_t index, DescriptorHolder& object) {
    return Reads::object(list, index, object);
}

// `nested` frees the handle it holds through its own destructor, separately from `list`, so the
// two must be different holders.
void readList(const ListHolder& list, uint32_t index, ListHolder& nested) { Reads::list(list, index, nested); }

void readReference(const ListHolder& list, uint32_t index, ReferenceHolder& reference) {
    Reads::reference(list, index, reference);
}

void readPath(const ListHolder& list, uint32_t index, Basix::FileSpec& path) { Reads::path(list, index, path); }

void readData(const ListHolder& list, uint32_t index, Basix::String& bytes) { Reads::data(list, index, bytes); }
