// Reads a nested descriptor in full while the host fails its 1st, 2nd, 3rd
// ... call, until a run no longer reaches the fault. Whatever call fails,
// every object the host handed out must come back exactly once, and nothing
// but the layer's own error may come out.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "basix/error.h"
#include "hostapi/type_codes.h"
#include "hostdata/descriptor_access.h"
#include "hostdata/list_access.h"
#include "hostdata/localized_error.h"
#include "hostdata/reference_access.h"
#include "host_fixture.h"
#include "samples.h"

namespace {

// Declared ahead because dumpValue calls both and each calls dumpValue, so nested objects and
// lists are followed to any depth.
void dumpDescriptor(const DescriptorHolder& descriptor, std::string& out);
void dumpList(const ListHolder& list, std::string& out);

// Takes the chain over from `first`, freeing each element once it is read.
void dumpReference(ReferenceHolder& first, std::string& out) {
    out += "ref(";
    ReferenceHolder current;
    // The swap empties the caller's holder, so the first element has a single owner from here on.
    std::swap(current.handle, first.handle);
    while (current.handle != nullptr) {
        const TypeId form = referenceForm(current);
        out += std::to_string(form) + ":" + std::to_string(desiredClass(current));
        if (form == referenceform::name) {
            Basix::String name;
            readName(current, name);
            out += std::string("=") + name.encode();
        } else if (form == referenceform::index) {
            out += "=" + std::to_string(readIndex(current));
        }
        out += " ";
        // The next element must be asked for while the current one is still held. A failed call
        // leaves next empty, which ends the walk like the true end of the chain. After the swap
        // next has nothing to free.
        ReferenceHolder next;
        container(current, next);
        current.release();
        std::swap(current.handle, next.handle);
    }
    out += ")";
}

// Asks for the type first and then calls the one matching reader. `where` is a key for descriptors
// and a position for lists. A failed type query gives null, so the value is skipped and written as
// "?".
template <class Holder, class Where>
void dumpValue(const Holder& holder, Where where, std::string& out) {
    const TypeId type = valueType(holder, where);
    if (type == typecode::integer) {
        out += std::to_string(readInteger(holder, where));
    } else if (type == typecode::floating) {
        out += std::to_string(readFloat(holder, where));
    } else if (type == typecode::unitFloat) {
        double value = 0;
        out += std::to_string(readUnitFloat(holder, where, value)) + "/" + std::to_string(value);
    } else if (type == typecode::boolean) {
        out += readBoolean(holder, where) ? "true" : "false";
    } else if (type == typecode::text) {
        Basix::String text;
        readText(holder, where, text);
        out += std::string("'") + text.encode() + "'";
    } else if (type == typecode::enumerated) {
        TypeId enumType = 0;
        out += std::to_string(readEnumerated(holder, where, enumType)) + "/" +
               std::to_string(enumType);
    } else if (type == typecode::typeClass) {
        out += std::to_string(readClass(holder, where));
    } else if (type == typecode::object) {
        DescriptorHolder object;
        // On failure the holder stays empty and the dump below writes "{}", since an empty holder
        // counts no keys.
        out += std::to_string(readObject(holder, where, object));
        dumpDescriptor(object, out);
    } else if (type == typecode::list) {
        ListHolder list;
        readList(holder, where, list);
        dumpList(list, out);
    } else if (type == typecode::reference) {
        ReferenceHolder reference;
        readReference(holder, where, reference);
        dumpReference(reference, out);
    } else if (type == typecode::alias) {
        Basix::FileSpec path;
        // Raises on failure, where the other reads fall back to a default; the exception unwinds
        // through all the open dumps, and their holders free what they hold.
        readPath(holder, where, path);
        out += path.getPath().encode();
    } else if (type == typecode::rawData) {
        Basix::String bytes;
        readData(holder, where, bytes);
        out += "data" + std::to_string(bytes.length());
    } else {
        out += "?";
    }
}

void dumpDescriptor(const DescriptorHolder& descriptor, std::string& out) {
    out += "{";
    const int32_t count = keyCount(descriptor);
    for (int32_t i = 0; i < count; ++i) {
        const TypeId key = keyAt(descriptor, static_cast<uint32_t>(i));
        out += std::to_string(key) + ":";
        dumpValue(descriptor, key, out);
        out += " ";
    }
    out += "}";
}

void dumpList(const ListHolder& list, std::string& out) {
    out += "[";
    const int32_t count = itemCount(list);
    for (int32_t i = 0; i < count; ++i) {
        dumpValue(list, static_cast<uint32_t>(i), out);
        out += " ";
    }
    out += "]";
}

using FaultSweepTest = HostFixture;

TEST_F(FaultSweepTest, EveryFailedCallLeavesNothingOutstanding) {
    simhost::Descriptor model = samples::descriptor();
    simhost::List deeper = samples::list();
    // Puts the whole sample list under a thirteenth key, so that the sweep also fails calls made
    // deep inside nested values.
    model.add(fourCharCode("Deep"), simhost::Value::makeList(deeper));

    auto readAll = [&](std::string& out) {
        // Local to the lambda, so it is released before the host is checked, whether the read
        // returns or throws.
        DescriptorHolder top(host.giveDescriptor(model));
        dumpDescriptor(top, out);
    };
    std::string expected;
    readAll(expected);
    // Guards the baseline: if text were not read, later runs would be compared with a hollow
    // string. The two escaped bytes are é in UTF-8.
    ASSERT_NE(expected.find("'h\xC3\xA9llo"), std::string::npos) << expected;

    for (uint64_t k = 1;; ++k) {
        SCOPED_TRACE("failing call " + std::to_string(k));
        // The host counts calls over its whole life, so the target is offset from the current
        // count: after 500 calls, k = 3 fails call 503.
        const uint64_t failing = host.callCount() + k;
        host.faults().failCall = failing;
        std::string out;
        bool raised = false;
        try {
            readAll(out);
        } catch (const Basix::Error& error) {
            raised = true;
            EXPECT_EQ(error.code(), untranslatableCode);
        }
        // Later calls may follow the failed one, hence >= and not equality.
        const bool reached = host.callCount() >= failing;
        host.faults().failCall.reset();

        ASSERT_EQ(whyHostNotClean(host), "");
        // The first run that ends before the fault is reached must equal the undisturbed one, and
        // it closes the sweep.
        if (!reached) {
            EXPECT_FALSE(raised);
            EXPECT_EQ(out, expected);
            break;
        }
        ASSERT_LT(k, 10000u) << "the sweep does not end";
    }
}

}  // namespace
