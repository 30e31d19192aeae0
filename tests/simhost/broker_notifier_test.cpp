// The broker, the message record and the notifier, as a plug-in meets them.
#include <gtest/gtest.h>

#include <cstring>

#include "simhost/sim_host.h"

namespace simhost {
namespace {

// Takes an array of five, four characters and the closing zero, so a literal of another length
// does not compile.
constexpr TypeId key(const char (&code)[5]) { return fourCharCode(code); }

TEST(Broker, AcquiresTheThirteenSuitesByNameAndVersion) {
    SimHost host;
    const BasicSuite* broker = host.message()->basicSuite;
    ASSERT_EQ(broker, basicSuite());
    for (const SuiteInfo& info : suiteTable()) {
        const void* suite = nullptr;
        ASSERT_EQ(broker->acquireSuite(info.registrationName, info.version, &suite), 0) << info.shortName;
        EXPECT_EQ(suite, suiteFunctions(info.id));
    }
    EXPECT_EQ(host.suitesHeld(), 13u);
    // Starts as a real address, not null, so a refused call that writes anything, even null, is
    // noticed.
    const void* untouched = &host;
    EXPECT_EQ(broker->acquireSuite(hostnames::listSuite, 3, &untouched), results::suiteVersion);
    EXPECT_EQ(broker->acquireSuite("no.such.suite", 1, &untouched), results::suiteUnknown);
    EXPECT_EQ(untouched, &host);

    for (const SuiteInfo& info : suiteTable())
        EXPECT_EQ(broker->releaseSuite(info.registrationName, info.version), 0);
    // Checked before the extra release that follows, which is refused and recorded as the one
    // violation.
    EXPECT_EQ(host.suitesHeld(), 0u);
    EXPECT_TRUE(host.violations().empty());
    EXPECT_EQ(broker->releaseSuite(hostnames::listSuite, 2), results::suiteNotHeld);
    EXPECT_EQ(host.violations().size(), 1u);

    // Nonzero means equal, the reverse of strcmp.
    EXPECT_NE(broker->isEqual("Startup", "Startup"), 0);
    EXPECT_EQ(broker->isEqual("Startup", "Shutdown"), 0);
}

TEST(Broker, RefusedAcquisitionAndReleaseUseTheChosenCode) {
    SimHost host;
    const BasicSuite* broker = basicSuite();
    // Chosen codes come back to the caller unchanged, whatever their sign.
    host.faults().failAcquire[SuiteId::actionControl] = -1234;
    host.faults().failRelease[SuiteId::handle] = 77;
    const void* suite = nullptr;
    EXPECT_EQ(broker->acquireSuite(hostnames::actionControlSuite, 3, &suite), -1234);
    EXPECT_EQ(suite, nullptr);
    EXPECT_EQ(host.held(SuiteId::actionControl), 0);
    ASSERT_EQ(broker->acquireSuite(hostnames::handleSuite, 2, &suite), 0);
    EXPECT_EQ(broker->releaseSuite(hostnames::handleSuite, 2), 77);
    // A refused release leaves the suite held, so the count stays at 1.
    EXPECT_EQ(host.held(SuiteId::handle), 1);
}

// options and count start at -1, so a delivered 0 cannot be mistaken for a callback that never
// ran.
struct Received {
    int calls = 0;
    TypeId event = 0;
    DescriptorHandle descriptor = nullptr;
    intptr_t options = -1;
    void* userData = nullptr;
    int32_t count = -1;
};

void onEvent(TypeId event, DescriptorHandle descriptor, intptr_t options, void* userData) {
    auto* got = static_cast<Received*>(userData);
    ++got->calls;
    got->event = event;
    got->descriptor = descriptor;
    got->options = options;
    got->userData = userData;
    // The count is read here because the handle is valid during the callback and refused
    // afterwards.
    if (descriptor != nullptr) descriptorSuite()->getCount(descriptor, &got->count);
}

TEST(Notifier, DeliversEveryEventToTheRegisteredCallback) {
    SimHost host;
    Received got;
    host.deliver(Event{key("Abcd"), std::nullopt});  // nobody listens yet: nothing happens
    // With no notifier registered, delivery makes no suite calls.
    EXPECT_EQ(host.callCount(), 0u);

    const auto* ac = actionControlSuite();
    ASSERT_EQ(ac->addNotifier(host.message()->pluginRef, codes::allEvents, onEvent, &got), 0);
    ASSERT_EQ(host.notifiers().size(), 1u);
    EXPECT_EQ(host.notifiers()[0].event, codes::allEvents);

    Event event{key("Mk  "), Descriptor{}.add(key("Nm  "), Value::makeText(u"x"))};
    host.deliver(event);
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.event, key("Mk  "));
    EXPECT_EQ(got.options, 0);
    EXPECT_EQ(got.userData, &got);
    EXPECT_EQ(got.count, 1);  // the descriptor was readable during the call
    int32_t count = -1;
    // Using the kept handle too late fails and records a violation on purpose. The total is still
    // 1 at the end, so the repeated removal adds none.
    EXPECT_NE(descriptorSuite()->getCount(got.descriptor, &count), 0);  // and is gone after it
    EXPECT_EQ(host.violations().size(), 1u);

    // An event without a descriptor reaches the callback with a null handle.
    host.deliver(Event{key("Cls "), std::nullopt});
    EXPECT_EQ(got.calls, 2);
    EXPECT_EQ(got.descriptor, nullptr);

    ASSERT_EQ(ac->removeNotifier(host.pluginRef(), codes::allEvents), 0);
    EXPECT_NE(ac->removeNotifier(host.pluginRef(), codes::allEvents), 0);
    host.deliver(event);
    EXPECT_EQ(got.calls, 2);
    EXPECT_EQ(host.violations().size(), 1u);
    // Nothing created for the deliveries is left over once the notifier is gone.
    EXPECT_EQ(host.outstanding().total(), 0u);
}

TEST(Notifier, AnEventCodeNotifierHearsOnlyItsEvent) {
    SimHost host;
    Received got;
    ASSERT_EQ(actionControlSuite()->addNotifier(host.pluginRef(), key("GsnB"), onEvent, &got), 0);
    // The other event goes first; had it reached the callback, calls would be 2.
    host.deliver(Event{key("DstS"), std::nullopt});
    host.deliver(Event{key("GsnB"), std::nullopt});
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.event, key("GsnB"));
    // Registration without a plug-in reference is refused.
    EXPECT_NE(actionControlSuite()->addNotifier(nullptr, key("GsnB"), onEvent, &got), 0);
}

}  // namespace
}  // namespace simhost
