// Holders give each host object back exactly once and never give back what
// they do not own.
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "host_fixture.h"
#include "samples.h"

namespace {

using simhost::SuiteId;

using HoldersTest = HostFixture;

TEST_F(HoldersTest, EachHolderFreesItsObjectOnceHoweverOftenReleased) {
    {
        DescriptorHolder descriptor(host.giveDescriptor(samples::nestedObject()));
        ListHolder list;
        list.handle = host.giveList(samples::nestedList());
        ReferenceHolder reference;
        reference.handle = host.giveReference(samples::reference());

        descriptor.release();
        list.release();
        reference.release();
        EXPECT_EQ(descriptor.handle, nullptr);
        EXPECT_EQ(host.outstanding(), simhost::Outstanding{});
        // The holders are empty now, so these calls and the destructors must not reach the host;
        // slot 1, the free function, is counted once per suite below.
        descriptor.release();
        list.release();
        reference.release();
    }  // and once more from each destructor
    EXPECT_EQ(callsTo(SuiteId::descriptor, 1), 1u);
    EXPECT_EQ(callsTo(SuiteId::list, 1), 1u);
    EXPECT_EQ(callsTo(SuiteId::reference, 1), 1u);
}

TEST_F(HoldersTest, MovedFromAndEmptiedHoldersFreeNothing) {
    DescriptorHandle lent = host.lendDescriptor(samples::nestedObject());
    {
        DescriptorHolder borrowed(lent);
        // Without this the destructor would free a descriptor that is only lent, and the
        // descriptor count below would be 2.
        borrowed.handle = nullptr;  // the host keeps this one

        DescriptorHolder first(host.giveDescriptor(samples::nestedObject()));
        // Moving must empty the source: both holders die at the closing brace, yet each suite may
        // see one free.
        DescriptorHolder second(std::move(first));
        ListHolder list;
        list.handle = host.giveList(samples::nestedList());
        ListHolder movedList(std::move(list));
        ReferenceHolder reference;
        reference.handle = host.giveReference(samples::reference());
        ReferenceHolder movedReference(std::move(reference));
    }
    host.endLoan(lent);
    EXPECT_EQ(callsTo(SuiteId::descriptor, 1), 1u);
    EXPECT_EQ(callsTo(SuiteId::list, 1), 1u);
    EXPECT_EQ(callsTo(SuiteId::reference, 1), 1u);
}

// Stands in for the suite's free function. It goes to the simulated host's own table, because slot
// 1 in hostSuites leads back here, and it returns the object before throwing so that the final
// check finds nothing outstanding.
HostResult freeThenThrow(DescriptorHandle descriptor) {
    simhost::descriptorSuite()->free(descriptor);
    throw std::runtime_error("free broke");
}

TEST_F(HoldersTest, DescriptorReleaseSwallowsWhateverTheFreeRaises) {
    DescriptorHolder refused(host.giveDescriptor(samples::nestedObject()));
    // The first failure is a plain refusal; release cannot report it and must still let go of the
    // handle.
    host.faults().failSlots.insert({SuiteId::descriptor, 1});
    refused.release();
    host.faults().failSlots.clear();
    EXPECT_EQ(refused.handle, nullptr);

    SlotOverride throwing(SuiteId::descriptor, 1, asSlot(&freeThenThrow));
    DescriptorHolder holder(host.giveDescriptor(samples::nestedObject()));
    holder.release();  // noexcept: an escaping exception would end the process here
    EXPECT_EQ(holder.handle, nullptr);
    // One refused free and one that threw after passing through; both reached the host.
    EXPECT_EQ(callsTo(SuiteId::descriptor, 1), 2u);
}

}  // namespace
