// Every accessor over a call that fails: the host refuses it, the suite is
// not held, or the host's table has no function in that slot. Each must give
// its default (or a defined value), and the last two must not call the host.
#include <optional>
#include <string>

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

using simhost::SuiteId;

enum class Failure { hostRefuses, suiteNotHeld, slotMissing };

const char* failureName(Failure failure) {
    switch (failure) {
    case Failure::hostRefuses: return "host refuses";
    case Failure::suiteNotHeld: return "suite not held";
    case Failure::slotMissing: return "slot missing";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

// Each case runs through these in this order on the same object, so every failure must be fully
// undone before the next one starts.
const Failure failures[] = {Failure::hostRefuses, Failure::suiteNotHeld, Failure::slotMissing};

class DefaultsTest : public HostFixture {
protected:
    // Runs `read` while (suite, slot) fails in the given way.
    template <class Read>
    void whileFailing(Failure failure, SuiteId suite, int slot, Read read) {
        SCOPED_TRACE(failureName(failure));
        // The count is compared with an earlier one, not with zero: the refused run comes first
        // and is recorded against the slot. If it leaves the count at 1, the two runs after it
        // must leave it at 1.
        const std::size_t before = callsTo(suite, slot);
        // Both guards are declared empty, outside the switch, so that only the chosen one is built
        // and it lasts past the read. Their destructors put the suite's table back when the
        // function returns, also when the read throws.
        std::optional<SuiteWithdrawn> withdrawn;
        std::optional<SlotOverride> missing;
        switch (failure) {
        // Only the named slot is refused, so other calls an accessor makes on its way, such as the
        // presence check before readBoolean, still succeed. The refused call itself reaches the
        // host, which is why no call count is expected of it below.
        case Failure::hostRefuses: host.faults().failSlots.insert({suite, slot}); break;
        case Failure::suiteNotHeld: withdrawn.emplace(suite); break;
        case Failure::slotMissing: missing.emplace(suite, slot, nullptr); break;
        }
        read();
        // Needed after a refusal and without effect after the other two failures. An exception
        // leaving the read would skip it, so reads that raise must catch their error themselves.
        host.faults().failSlots.clear();
        if (failure != Failure::hostRefuses) {
            EXPECT_EQ(callsTo(suite, slot), before);
        }
    }
};

// A path has no default to hand back, so its reads report failure by raising. A normal return is
// recorded as a test failure, and an exception of another type goes on to the test framework.
template <class Read>
void expectPathError(Read read) {
    try {
        read();
        ADD_FAILURE() << "no error raised";
    } catch (const Basix::Error& error) {
        EXPECT_EQ(error.code(), untranslatableCode);
    }
}

// The reads' out-values start away from their defaults, so a read that only
// left them alone would not pass.
constexpr double strayValue = 99.0;
constexpr TypeId strayType = fourCharCode("Stry");

// One table row: an accessor, the slot it depends on and the check to run. A plain function
// pointer is enough because the lambdas stored in it capture nothing.
template <class Holder>
struct Case {
    const char* accessor;
    // Position of the function in the suite's table, used for refusing, replacing and counting
    // alike. With a wrong number a refusal would miss its target: readInteger would give the
    // sample's 42 and the expected 0 would fail.
    int slot;
    void (*read)(const Holder&);
};

// The sample descriptor holds a value under each key asked for, 42 and 2.5 and true among them, so
// a default such as 0 or false can come only from the failure.
TEST_F(DefaultsTest, DescriptorReadsGiveTheirDefaults) {
    using namespace samples;
    const Case<DescriptorHolder> cases[] = {
        {"valueType", 2, [](const DescriptorHolder& d) { EXPECT_EQ(valueType(d, integerKey), typecode::null); }},
        {"keyAt", 3, [](const DescriptorHolder& d) { EXPECT_EQ(keyAt(d, 0), typecode::null); }},
        {"hasKey", 4, [](const DescriptorHolder& d) { EXPECT_FALSE(hasKey(d, integerKey)); }},
        {"keyCount", 5, [](const DescriptorHolder& d) { EXPECT_EQ(keyCount(d), 0); }},
        {"readInteger", 22, [](const DescriptorHolder& d) { EXPECT_EQ(readInteger(d, integerKey), 0); }},
        {"readFloat", 23, [](const DescriptorHolder& d) { EXPECT_EQ(readFloat(d, floatKey), 0.0); }},
        {"readUnitFloat", 24,
         [](const DescriptorHolder& d) {
             double value = strayValue;
             EXPECT_EQ(readUnitFloat(d, unitFloatKey, value), typecode::null);
             EXPECT_EQ(value, 0.0);
         }},
        {"readBoolean", 27, [](const DescriptorHolder& d) { EXPECT_FALSE(readBoolean(d, booleanKey)); }},
        {"readList", 28,
         [](const DescriptorHolder& d) {
             // The holder must stay empty: a handle left in it after a failed read would be freed
             // when the lambda ends.
             ListHolder list;
             readList(d, listKey, list);
             EXPECT_EQ(list.handle, nullptr);
         }},
        {"readObject", 29,
         [](const DescriptorHolder& d) {
             DescriptorHolder object;
             EXPECT_EQ(readObject(d, objectKey, object), typecode::null);
             EXPECT_EQ(object.handle, nullptr);
         }},
        {"readEnumerated", 31,
         [](const DescriptorHolder& d) {
             TypeId enumType = strayType;
             EXPECT_EQ(readEnumerated(d, enumKey, enumType), typecode::null);
             EXPECT_EQ(enumType, typecode::null);
         }},
        {"readReference", 32,
         [](const DescriptorHolder& d) {
             ReferenceHolder reference;
             readReference(d, referenceKey, reference);
             EXPECT_EQ(reference.handle, nullptr);
         }},
        {"readClass", 33, [](const DescriptorHolder& d) { EXPECT_EQ(readClass(d, classKey), typecode::null); }},
        {"readPath", 35,
         [](const DescriptorHolder& d) {
             // The error is caught here, inside the read, so that whileFailing goes on to clear
             // the fault it set.
             expectPathError([&] {
                 Basix::FileSpec path;
                 readPath(d, pathKey, path);
             });
         }},
        {"readText", 42,
         [](const DescriptorHolder& d) {
             // readText leaves its target as it was on failure, unlike readData below, which
             // empties it; a caller can thus put a fallback text in first.
             Basix::String text("kept");
             readText(d, textKey, text);
             EXPECT_EQ(text.units(), u"kept");
         }},
        {"readData", 44,
         [](const DescriptorHolder& d) {
             Basix::String bytes("stray");
             readData(d, dataKey, bytes);
             EXPECT_TRUE(bytes.empty());
         }},
    };
    // One descriptor serves all 16 cases under 3 failures, 48 reads. No case touches slot 1, the
    // free function, and each failure is undone after its read, so this holder can still give its
    // object back at the end.
    DescriptorHolder d(host.giveDescriptor(samples::descriptor()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accessor);
        for (Failure failure : failures)
            whileFailing(failure, SuiteId::descriptor, c.slot, [&] { c.read(d); });
    }
}

// The list suite numbers its slots differently: readInteger is 17 here and 22 in the descriptor
// suite. Items are addressed by position, with the at constants naming where each type sits in the
// sample.
TEST_F(DefaultsTest, ListReadsGiveTheirDefaults) {
    using namespace samples;
    const Case<ListHolder> cases[] = {
        {"valueType", 2, [](const ListHolder& l) { EXPECT_EQ(valueType(l, at::integer), typecode::null); }},
        {"itemCount", 3, [](const ListHolder& l) { EXPECT_EQ(itemCount(l), 0); }},
        {"readInteger", 17, [](const ListHolder& l) { EXPECT_EQ(readInteger(l, at::integer), 0); }},
        {"readFloat", 18, [](const ListHolder& l) { EXPECT_EQ(readFloat(l, at::floating), 0.0); }},
        {"readUnitFloat", 19,
         [](const ListHolder& l) {
             double value = strayValue;
             EXPECT_EQ(readUnitFloat(l, at::unitFloat, value), typecode::null);
             EXPECT_EQ(value, 0.0);
         }},
        {"readBoolean", 22, [](const ListHolder& l) { EXPECT_FALSE(readBoolean(l, at::boolean)); }},
        {"readList", 23,
         [](const ListHolder& l) {
             ListHolder nested;
             readList(l, at::list, nested);
             EXPECT_EQ(nested.handle, nullptr);
         }},
        {"readObject", 24,
         [](const ListHolder& l) {
             DescriptorHolder object;
             EXPECT_EQ(readObject(l, at::object, object), typecode::null);
             EXPECT_EQ(object.handle, nullptr);
         }},
        {"readEnumerated", 26,
         [](const ListHolder& l) {
             TypeId enumType = strayType;
             EXPECT_EQ(readEnumerated(l, at::enumerated, enumType), typecode::null);
             EXPECT_EQ(enumType, typecode::null);
         }},
        {"readReference", 27,
         [](const ListHolder& l) {
             ReferenceHolder reference;
             readReference(l, at::reference, reference);
             EXPECT_EQ(reference.handle, nullptr);
         }},
        {"readClass", 28, [](const ListHolder& l) { EXPECT_EQ(readClass(l, at::valueClass), typecode::null); }},
        {"readPath", 30,
         [](const ListHolder& l) {
             expectPathError([&] {
                 Basix::FileSpec path;
                 readPath(l, at::path, path);
             });
         }},
        {"readData", 34,
         [](const ListHolder& l) {
             Basix::String bytes("stray");
             readData(l, at::data, bytes);
             EXPECT_TRUE(bytes.empty());
         }},
        {"readText", 37,
         [](const ListHolder& l) {
             Basix::String text("kept");
             readText(l, at::text, text);
             EXPECT_EQ(text.units(), u"kept");
         }},
    };
    ListHolder l;
    l.handle = host.giveList(samples::list());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accessor);
        for (Failure failure : failures)
            whileFailing(failure, SuiteId::list, c.slot, [&] { c.read(l); });
    }
}

// Failed reads give a null form or class and a zero index, identifier or offset. The elements
// carry 5, 6 and 7 there, so no intact read could produce the expected 0.
TEST_F(DefaultsTest, ReferenceReadsGiveDefinedValues) {
    using simhost::ReferenceElement;
    using namespace samples;
    // Each read gets an element of the form it asks about, inside a container,
    // so that only the failure can explain the value it gives.
    struct ReferenceCase {
        const char* accessor;
        int slot;
        ReferenceElement element;
        void (*read)(const ReferenceHolder&);
    };
    const ReferenceCase cases[] = {
        {"referenceForm", 2, ReferenceElement::makeIndex(layer, 5),
         [](const ReferenceHolder& r) { EXPECT_EQ(referenceForm(r), typecode::null); }},
        {"desiredClass", 3, ReferenceElement::makeIndex(layer, 5),
         [](const ReferenceHolder& r) { EXPECT_EQ(desiredClass(r), typecode::null); }},
        {"readIndex", 13, ReferenceElement::makeIndex(layer, 5),
         [](const ReferenceHolder& r) { EXPECT_EQ(readIndex(r), 0); }},
        {"readIdentifier", 14, ReferenceElement::makeIdentifier(layer, 6),
         [](const ReferenceHolder& r) { EXPECT_EQ(readIdentifier(r), 0); }},
        {"readOffset", 15, ReferenceElement::makeOffset(layer, 7),
         [](const ReferenceHolder& r) { EXPECT_EQ(readOffset(r), 0); }},
        {"readEnumerated", 16, ReferenceElement::makeEnumerated(layer, orientation, vertical),
         [](const ReferenceHolder& r) {
             TypeId enumType = strayType;
             EXPECT_EQ(readEnumerated(r, enumType), typecode::null);
             EXPECT_EQ(enumType, typecode::null);
         }},
        {"readProperty", 17, ReferenceElement::makeProperty(layer, horizontal),
         [](const ReferenceHolder& r) { EXPECT_EQ(readProperty(r), typecode::null); }},
        {"container", 18, ReferenceElement::makeIndex(layer, 5),
         [](const ReferenceHolder& r) {
             // The chain has a document class element after this one, so an intact call would give
             // a handle; null therefore shows the failed call.
             ReferenceHolder next;
             container(r, next);
             EXPECT_EQ(next.handle, nullptr);
         }},
        {"readName", 20, ReferenceElement::makeName(layer, u"Back"),
         [](const ReferenceHolder& r) {
             Basix::String name("kept");
             readName(r, name);
             EXPECT_EQ(name.units(), u"kept");
         }},
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.accessor);
        simhost::Reference chain;
        chain.add(c.element).add(ReferenceElement::makeClass(document));
        // Made anew for each row and shared by its three failures; the destructor returns the
        // element before the next row's chain is handed out.
        ReferenceHolder r;
        r.handle = host.giveReference(chain);
        for (Failure failure : failures)
            whileFailing(failure, SuiteId::reference, c.slot, [&] { c.read(r); });
    }
}

}  // namespace
