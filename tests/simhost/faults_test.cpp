// Faults a test asks for: the k-th call, a named slot, odd booleans.
#include <gtest/gtest.h>

#include "simhost/sim_host.h"
#include "tests/support/host_clean.h"

namespace simhost {
namespace {

// Each test hands a descriptor to a live SimHost, sets a field of host.faults(), then reads
// through the free-standing suite tables and checks both the results and the host's own records.
// The suites take no host argument, so the SimHost has to exist before the first call. Faults can
// be changed between calls, and each lent handle is closed with endLoan at the end.
constexpr TypeId key(const char (&code)[5]) { return fourCharCode(code); }

TEST(Faults, TheKthCallFailsWritesNothingAndIsLogged) {
    SimHost host;
    const auto* ds = descriptorSuite();
    DescriptorHandle h = host.lendDescriptor(Descriptor{}.add(key("Intg"), Value::makeInteger(5)));
    // Lending is not a counted call, so callCount() is 0 here and failCall becomes 2: getCount is
    // call 1 and passes, the first getInteger is call 2 and fails, its repeat is call 3 and
    // passes.
    host.faults().failCall = host.callCount() + 2;

    int32_t count = -1, value = -1;
    EXPECT_EQ(ds->getCount(h, &count), 0);
    EXPECT_EQ(ds->getInteger(h, key("Intg"), &value), results::injected);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(ds->getInteger(h, key("Intg"), &value), 0);
    EXPECT_EQ(value, 5);

    EXPECT_EQ(host.callCount(), 3u);
    const std::vector<HostCall> expected{
        {SuiteId::descriptor, 5}, {SuiteId::descriptor, 22}, {SuiteId::descriptor, 22}};
    EXPECT_EQ(host.calls(), expected);
    EXPECT_TRUE(host.violations().empty());
    host.endLoan(h);
}

TEST(Faults, AFailedReadGivesNothingOutAndAFailedFreeStillTakesBack) {
    SimHost host;
    const auto* ds = descriptorSuite();
    Descriptor inner;
    DescriptorHandle h = host.lendDescriptor(
        Descriptor{}.add(key("Objc"), Value::makeObject(key("Clr "), inner)));
    TypeId cls = 0;
    DescriptorHandle object = nullptr;

    // Unlike failCall, which hits one call, a slot listed here keeps failing until the set is
    // cleared. Slot 29 is getObject.
    host.faults().failSlots.insert({SuiteId::descriptor, 29});
    EXPECT_NE(ds->getObject(h, key("Objc"), &cls, &object), 0);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(host.outstanding().total(), 0u);

    host.faults().failSlots.clear();
    ASSERT_EQ(ds->getObject(h, key("Objc"), &cls, &object), 0);
    // The very next call is the free. It reports an error yet takes the object back, so a caller
    // must not free again.
    host.faults().failCall = host.callCount() + 1;
    EXPECT_NE(ds->free(object), 0);
    EXPECT_EQ(whyHostNotClean(host), "");
    host.endLoan(h);
}

TEST(Faults, BooleanAndPresenceBytes) {
    SimHost host;
    DescriptorHandle h = host.lendDescriptor(
        Descriptor{}.add(key("On  "), Value::makeBoolean(true)).add(key("Off "), Value::makeBoolean(false)));
    host.faults().trueByte = 2;
    host.faults().presentByte = 255;
    uint8_t on = 0, off = 9, present = 0;
    ASSERT_EQ(descriptorSuite()->getBoolean(h, key("On  "), &on), 0);
    ASSERT_EQ(descriptorSuite()->getBoolean(h, key("Off "), &off), 0);
    ASSERT_EQ(descriptorSuite()->hasKey(h, key("On  "), &present), 0);
    EXPECT_EQ(on, 2);
    EXPECT_EQ(off, 0);
    EXPECT_EQ(present, 255);
    host.endLoan(h);
}

}  // namespace
}  // namespace simhost
