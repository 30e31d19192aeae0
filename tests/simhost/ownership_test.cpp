// Who owns what: every object a read hands out must come back exactly once,
// and every misuse is recorded, answered with an error and survived.
#include <gtest/gtest.h>

#include "simhost/sim_host.h"
#include "tests/support/host_clean.h"

namespace simhost {
namespace {

// These tests check the host's bookkeeping of handles. Objects that reads or the give functions
// hand out are counted per kind until freed, released or disposed of, while a lent descriptor
// stays the host's, is not counted and ends with endLoan. Misuse adds a text to violations() in
// call order and the call returns an error, so later calls can go on. The records belong to one
// SimHost and start empty with the next.
constexpr TypeId key(const char (&code)[5]) { return fourCharCode(code); }

// Holds a value for each kind of handle the host counts: an object, a list with a second object at
// index 1, a reference of two elements, a text and a path.
Descriptor nestedSample() {
    Descriptor inner;
    inner.add(key("Rd  "), Value::makeFloat(12.5));
    List list;
    list.add(Value::makeText(u"a")).add(Value::makeObject(key("Clr "), inner));
    Reference ref;
    ref.add(ReferenceElement::makeName(key("Lyr "), u"Back"))
        .add(ReferenceElement::makeIndex(key("Dcmn"), 2));
    Descriptor d;
    d.add(key("Objc"), Value::makeObject(key("Clr "), inner))
        .add(key("Lst "), Value::makeList(list))
        .add(key("null"), Value::makeReference(ref))
        .add(key("Txt "), Value::makeText(u"hello"))
        .add(key("File"), Value::makePath(u"C:\\a.png"));
    return d;
}

TEST(Ownership, EveryNestedReadIsANewHandleThatComesBackOnce) {
    SimHost host;
    const auto* ds = descriptorSuite();
    const auto* ls = listSuite();
    const auto* rs = referenceSuite();
    const auto* hs = hostStringSuite();
    DescriptorHandle event = host.lendDescriptor(nestedSample());

    TypeId cls = 0;
    DescriptorHandle object = nullptr, again = nullptr;
    ASSERT_EQ(ds->getObject(event, key("Objc"), &cls, &object), 0);
    ASSERT_EQ(ds->getObject(event, key("Objc"), &cls, &again), 0);
    EXPECT_NE(object, again);  // two reads, two handles, two frees

    ListHandle list = nullptr;
    ASSERT_EQ(ds->getList(event, key("Lst "), &list), 0);
    DescriptorHandle inList = nullptr;
    ASSERT_EQ(ls->getObject(list, 1, &cls, &inList), 0);

    ReferenceHandle element = nullptr, container = nullptr;
    // Starts as a non-null marker that is never dereferenced, so finding nullptr afterwards proves
    // that getContainer wrote it.
    auto end = reinterpret_cast<ReferenceHandle>(uintptr_t{1});
    ASSERT_EQ(ds->getReference(event, key("null"), &element), 0);
    ASSERT_EQ(rs->getContainer(element, &container), 0);
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(rs->getContainer(container, &end), 0);
    EXPECT_EQ(end, nullptr);  // the last element has no container
    HostString name = nullptr, text = nullptr;
    ASSERT_EQ(rs->getName(element, &name), 0);
    ASSERT_EQ(ds->getString(event, key("Txt "), &text), 0);
    AliasHandle alias = nullptr;
    ASSERT_EQ(ds->getAlias(event, key("File"), &alias), 0);

    // In order: descriptors (object, again, inList), lists (list), references (element,
    // container), host strings (name, text) and aliases (alias). The lent event is not among them.
    EXPECT_EQ(host.outstanding(), (Outstanding{3, 1, 2, 2, 1}));
    // Nothing has been given back yet, so what was issued and what is still out agree. The frees
    // below lower only the second.
    EXPECT_EQ(host.outstanding(), host.issued());

    EXPECT_EQ(ds->free(object), 0);
    EXPECT_EQ(ds->free(again), 0);
    EXPECT_EQ(ds->free(inList), 0);
    EXPECT_EQ(ls->free(list), 0);
    EXPECT_EQ(rs->free(element), 0);
    EXPECT_EQ(rs->free(container), 0);
    EXPECT_EQ(hs->release(name), 0);
    EXPECT_EQ(hs->release(text), 0);
    EXPECT_EQ(handleSuite()->dispose(alias), 0);
    EXPECT_EQ(whyHostNotClean(host), "");
    host.endLoan(event);
}

TEST(Ownership, MisusesAreViolationsAnsweredWithErrors) {
    SimHost host;
    const auto* ds = descriptorSuite();
    DescriptorHandle own = host.lendDescriptor(nestedSample());
    DescriptorHandle given = host.giveDescriptor(nestedSample());
    ListHandle list = host.giveList(List{});
    int32_t count = -7;

    EXPECT_EQ(ds->free(given), 0);
    EXPECT_NE(ds->free(given), 0);                       // freed twice
    EXPECT_NE(ds->getCount(given, &count), 0);           // used after free
    EXPECT_NE(ds->free(own), 0);                         // the host's own descriptor
    EXPECT_EQ(ds->getCount(own, &count), 0);             // ... which stays usable
    // The handle is live but belongs to a list. The host checks the kind as well as the address,
    // and the list itself stays out.
    EXPECT_NE(ds->getCount(reinterpret_cast<DescriptorHandle>(list), &count), 0);  // wrong kind
    EXPECT_NE(ds->getCount(nullptr, &count), 0);         // null handle
    EXPECT_NE(ds->getCount(own, nullptr), 0);            // null out-pointer
    EXPECT_NE(hostStringSuite()->release(reinterpret_cast<HostString>(0x1234)), 0);  // never given out
    EXPECT_NE(handleSuite()->dispose(nullptr), 0);
    // Views the suite table as an array of function pointers to reach an entry by its index. The
    // call's result is not looked at; only the violation it leaves is checked.
    reinterpret_cast<const ReservedSlot*>(ds)[6]();      // a slot the host leaves reserved

    // Eight calls above that expect an error, plus the reserved slot, make nine. The successful
    // free and the getCount on own add none. This is an ASSERT because index 8 is read next.
    ASSERT_EQ(host.violations().size(), 9u);
    EXPECT_NE(host.violations()[8].find("descriptorSuite slot 6"), std::string::npos);
    // Violations keep call order: index 0 is the second free of given, index 2 the attempt to free
    // own.
    EXPECT_NE(host.violations()[0].find("descriptorSuite slot 1 (free)"), std::string::npos);
    EXPECT_NE(host.violations()[0].find("given back"), std::string::npos);
    EXPECT_NE(host.violations()[2].find("host's own"), std::string::npos);
    // Only the list is still out: given came back with its first free, and the refused calls
    // changed no count.
    EXPECT_EQ(host.outstanding(), (Outstanding{0, 1, 0, 0, 0}));
    host.endLoan(own);
}

TEST(Ownership, HandlesOfAnEarlierHostAreUnknownToTheNext) {
    DescriptorHandle stale = nullptr;
    {
        SimHost first;
        stale = first.giveDescriptor(nestedSample());
        // The constructor throws while first is alive. The inner block ends first's life, with its
        // descriptor still out, before next is made.
        EXPECT_THROW(SimHost second, std::logic_error);  // one host at a time
    }
    int32_t count = -7;
    // With no host alive the suite functions can still be called and answer noHost, without
    // touching count.
    EXPECT_EQ(descriptorSuite()->getCount(stale, &count), results::noHost);
    SimHost next;
    EXPECT_NE(descriptorSuite()->getCount(stale, &count), 0);
    EXPECT_EQ(count, -7);
    ASSERT_EQ(next.violations().size(), 1u);
    EXPECT_NE(next.violations()[0].find("unknown"), std::string::npos);
    // Only the call made while next was alive counts; the earlier one answered with noHost does
    // not.
    EXPECT_EQ(next.callCount(), 1u);  // accounting starts afresh
}

}  // namespace
}  // namespace simhost
