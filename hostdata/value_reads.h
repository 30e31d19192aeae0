// The reads that descriptors and lists share. The two suites name their value
// slots alike and differ only in how a value is addressed (a key, an item
// index), so each read is written once here over the suite; the accessors of
// descriptor_access.h and list_access.h are its public names.
//
// Every out-value starts at its default before the host is asked, so a failed
// call hands back the default and never an uninitialised value.
#pragma once

#include <cstdint>
#include <vector>

#include "basix/encoder.h"
#include "basix/file_spec.h"
#include "basix/string.h"
#include "hostapi/type_codes.h"
#include "hostdata/alias_path.h"
#include "hostdata/holders.h"
#include "hostdata/host_call.h"
#include "hostdata/host_string_text.h"

// `Where` is what addresses a value: the key for descriptors, the index for lists.
template <class Suite, auto suite, class Holder, class Where>
struct ValueReads {
    // An empty holder: 0, and no call.
    static int32_t count(const Holder& holder) {
        if (holder.handle == nullptr) return 0;
        return readOr(int32_t{0}, suite(), &Suite::getCount, holder.handle);
    }

    static TypeId type(const Holder& holder, Where where) {
        return readOr(typecode::null, suite(), &Suite::getType, holder.handle, where);
    }

    static int32_t integer(const Holder& holder, Where where) {
        return readOr(int32_t{0}, suite(), &Suite::getInteger, holder.handle, where);
    }

    static double floating(const Holder& holder, Where where) {
        return readOr(0.0, suite(), &Suite::getFloat, holder.handle, where);
    }

    static TypeId unitFloat(const Holder& holder, Where where, double& value) {
        TypeId unit = typecode::null;
        value = 0.0;
        readKeepingDefaults(suite(), &Suite::getUnitFloat, holder.handle, where, &unit, &value);
        return unit;
    }

    // The host writes a byte; only 1 means true.
    static bool boolean(const Holder& holder, Where where) {
        return readOr(uint8_t{0}, suite(), &Suite::getBoolean, holder.handle, where) == 1;
    }

    static void text(const Holder& holder, Where where, Basix::String& text) {
        HostString received = nullptr;
        const HostResult fetched = callSlot(suite(), &Suite::getString, holder.handle, where, &received);
        hostStringToText(fetched, received, text);
    }

    static TypeId enumerated(const Holder& holder, Where where, TypeId& enumType) {
        TypeId value = typecode::null;
        enumType = typecode::null;
        readKeepingDefaults(suite(), &Suite::getEnumerated, holder.handle, where, &enumType, &value);
        return value;
    }

    static TypeId valueClass(const Holder& holder, Where where) {
        return readOr(typecode::null, suite(), &Suite::getClass, holder.handle, where);
    }

    static TypeId object(const Holder& holder, Where where, DescriptorHolder& object) {
        TypeId objectClass = typecode::null;
        readKeepingDefaults(suite(), &Suite::getObject, holder.handle, where, &objectClass, &object.handle);
        return objectClass;
    }

    static void list(const Holder& holder, Where where, ListHolder& list) {
        readKeepingDefaults(suite(), &Suite::getList, holder.handle, where, &list.handle);
    }

    static void reference(const Holder& holder, Where where, ReferenceHolder& reference) {
        readKeepingDefaults(suite(), &Suite::getReference, holder.handle, where, &reference.handle);
    }

    static void path(const Holder& holder, Where where, Basix::FileSpec& path) {
        AliasHandle received = nullptr;
        readKeepingDefaults(suite(), &Suite::getAlias, holder.handle, where, &received);
        aliasToPath(received, path);
    }

    // A length below 1 gives the empty text without asking for the bytes.
    static void data(const Holder& holder, Where where, Basix::String& bytes) {
        const int32_t length = readOr(int32_t{0}, suite(), &Suite::getDataLength, holder.handle, where);
        if (length < 1) {
            bytes.clear();
            return;
        }
        // Exactly the reported size, zero-filled so that a failed fill decodes
        // to zero bytes rather than to whatever the heap held.
        std::vector<uint8_t> buffer(static_cast<std::size_t>(length));
        readKeepingDefaults(suite(), &Suite::getData, holder.handle, where, static_cast<void*>(buffer.data()));
        bytes.decode(reinterpret_cast<const char*>(buffer.data()), length, Basix::Encoder::getBinary());
    }
};
