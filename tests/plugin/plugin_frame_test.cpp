// The plug-in frame against the simulated host: which host calls each
// PluginMain step makes, in which order, and what it leaves held.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "basix/error.h"
#include "hostapi/host_names.h"
#include "hostdata/host_suites.h"
#include "plugin/frame_testing.h"
#include "plugin/plugin_main.h"
#include "plugin/suite_table.h"
#include "recording/event_forms.h"
#include "recording/on_host_event.h"
#include "simhost/sim_host.h"
#include "tests/support/temp_desktop.h"

namespace {

using simhost::SimHost;

// What the plug-in asked the broker for, with the names and versions it used.
struct BrokerRequest {
    bool acquire;
    std::string name;
    int32_t version;
    // Lets whole lists of requests be compared at once, so a difference in order, number, name or
    // version fails.
    friend bool operator==(const BrokerRequest&, const BrokerRequest&) = default;
};

// Global because the broker's entries are plain functions with no place for a context. Tests clear
// it between phases to look at one phase's requests alone.
std::vector<BrokerRequest> requests;

// The request is noted before it is forwarded, so an acquisition the host refuses is in the list
// too; the rollback test counts on that.
BrokerResult recordAcquire(const char* name, int32_t version, const void** suite) {
    requests.push_back({true, name, version});
    return simhost::basicSuite()->acquireSuite(name, version, suite);
}
BrokerResult recordRelease(const char* name, int32_t version) {
    requests.push_back({false, name, version});
    return simhost::basicSuite()->releaseSuite(name, version);
}
// Comparisons are forwarded without being noted in requests, but the simulated host still lists
// them among its calls.
int32_t forwardIsEqual(const char* a, const char* b) { return simhost::basicSuite()->isEqual(a, b); }

const BasicSuite recordingBroker{recordAcquire, recordRelease, forwardIsEqual};

// Rows of the simulated host's table. Tests use the same index for the plug-in's suiteTable, so
// both tables must keep the same order.
const simhost::SuiteInfo& row(int index) { return simhost::suiteTable()[size_t(index)]; }

BrokerRequest acquisitionOf(int index) { return {true, row(index).registrationName, row(index).version}; }
BrokerRequest releaseOf(int index) { return {false, row(index).registrationName, row(index).version}; }

// Both ends are included: 0 to 12 gives 13 requests.
std::vector<BrokerRequest> acquisitions(int first, int last) {
    std::vector<BrokerRequest> out;
    for (int i = first; i <= last; ++i) out.push_back(acquisitionOf(i));
    return out;
}
// Rows `from` to `to` inclusive, walking down when from > to.
std::vector<BrokerRequest> releases(int from, int to) {
    std::vector<BrokerRequest> out;
    // The end is tested after a row is added, so both directions include `to`: from 3 to 0 gives
    // 3, 2, 1, 0. At least one row is always produced, so a caller that wants none must not call
    // this.
    for (int i = from;; i += from <= to ? 1 : -1) {
        out.push_back(releaseOf(i));
        if (i == to) break;
    }
    return out;
}
std::vector<BrokerRequest> operator+(std::vector<BrokerRequest> a, const std::vector<BrokerRequest>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

int pointersSet() {
    int count = 0;
    // The plug-in's table ends with a row whose name is null, which is not counted.
    for (const SuiteTableRow* r = suiteTable; r->name != nullptr; ++r) count += *r->target != nullptr;
    return count;
}

class PluginFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame's state outlives a test's fixture, so it is reset before each test as well as
        // after.
        resetFrameForTesting();
        requests.clear();
        message_ = *host_.message();
        // Only the copy gets the recording broker. Its functions forward to the simulated one, so
        // a request shows both in requests and in the host's own state.
        message_.basicSuite = &recordingBroker;
    }
    void TearDown() override {
        resetFrameForTesting();
        // The new handler belongs to the whole process. Left installed by the reload test, it
        // would break the check for a null handler in another.
        std::set_new_handler(nullptr);
    }

    int32_t call(const char* caller, const char* selector) { return PluginMain(caller, selector, &message_); }
    int32_t startup() { return call(hostnames::interfaceCaller, hostnames::startupSelector); }
    int32_t shutdown() { return call(hostnames::interfaceCaller, hostnames::shutdownSelector); }

    // Host calls after `mark` other than the broker's name comparison.
    std::vector<simhost::HostCall> callsBesidesCompareSince(size_t mark) const {
        // The mark is an earlier size of host_.calls(); 0 takes in everything since the host was
        // made.
        std::vector<simhost::HostCall> out;
        const auto& calls = host_.calls();
        for (size_t i = mark; i < calls.size(); ++i)
            if (!(calls[i] == simhost::HostCall{simhost::SuiteId::broker, 2})) out.push_back(calls[i]);
        return out;
    }

    // Used both ways: after a good start-up the event must reach the logs, after a failed one it
    // must leave no log file.
    void deliverAnEvent() {
        simhost::Event event;
        event.id = fourCharCode("Abcd");
        host_.deliver(event);
    }

    TempDesktop desktop_;
    SimHost host_;
    HostMessage message_{};
};

TEST_F(PluginFrame, SelectorsOutsideTheirCallerDoNothing) {
    // Started first, so that a stray shut-down or second start-up would show.
    ASSERT_EQ(startup(), 0);
    requests.clear();
    const size_t mark = host_.calls().size();

    struct Case {
        const char* caller;
        const char* selector;
    };
    const Case cases[] = {
        {hostnames::interfaceCaller, hostnames::reloadSelector},
        {hostnames::interfaceCaller, "Prepare"},
        {hostnames::interfaceCaller, nullptr},
        {hostnames::accessCaller, hostnames::startupSelector},
        {hostnames::accessCaller, hostnames::shutdownSelector},
        {"another.caller", hostnames::startupSelector},
        {"another.caller", hostnames::shutdownSelector},
        {"another.caller", hostnames::reloadSelector},
        {nullptr, hostnames::shutdownSelector},
    };
    for (const Case& c : cases) {
        // Null names are replaced first, since a std::string cannot be built from a null pointer.
        SCOPED_TRACE(std::string(c.caller ? c.caller : "(null)") + " / " + (c.selector ? c.selector : "(null)"));
        EXPECT_EQ(call(c.caller, c.selector), 0);
    }
    EXPECT_TRUE(callsBesidesCompareSince(mark).empty());
    EXPECT_TRUE(requests.empty());
    // The reload selector came from two wrong callers above; a handler here would mean that one of
    // them was obeyed.
    EXPECT_EQ(std::get_new_handler(), nullptr);
    EXPECT_EQ(host_.suitesHeld(), 13u);
    EXPECT_EQ(host_.notifiers().size(), 1u);
}

TEST_F(PluginFrame, WithoutMessageOrBrokerNothingCompares) {
    EXPECT_EQ(PluginMain(hostnames::interfaceCaller, hostnames::startupSelector, nullptr), 0);
    HostMessage noBroker = message_;
    noBroker.basicSuite = nullptr;
    EXPECT_EQ(PluginMain(hostnames::interfaceCaller, hostnames::startupSelector, &noBroker), 0);
    // This broker can acquire and release but not compare, so an attempt to start without
    // comparing would show in requests.
    const BasicSuite noCompare{recordAcquire, recordRelease, nullptr};
    noBroker.basicSuite = &noCompare;
    EXPECT_EQ(PluginMain(hostnames::interfaceCaller, hostnames::startupSelector, &noBroker), 0);

    EXPECT_TRUE(host_.calls().empty());
    EXPECT_TRUE(requests.empty());
    // Start-up builds the registry even when a suite is refused, so null shows that start-up was
    // not entered at all.
    EXPECT_EQ(eventFormRegistry, nullptr);
}

TEST_F(PluginFrame, ReloadInstallsAHandlerThatThrowsBadAlloc) {
    EXPECT_EQ(call(hostnames::accessCaller, hostnames::reloadSelector), 0);
    std::new_handler handler = std::get_new_handler();
    ASSERT_EQ(handler, &allocationFailureHandler);
    try {
        // Called directly, which tests the handler without having to exhaust memory.
        handler();
        FAIL() << "the handler returned";
    } catch (const std::bad_alloc& e) {
        // The text of what() depends on the standard library, so this holds the handler to one
        // particular wording.
        EXPECT_STREQ(e.what(), "bad allocation");
    }
    EXPECT_TRUE(callsBesidesCompareSince(0).empty());
}

TEST_F(PluginFrame, StartupHoldsEverySuiteAndShutdownGivesThemBackInTableOrder) {
    ASSERT_EQ(startup(), 0);
    EXPECT_EQ(requests, acquisitions(0, 12));
    EXPECT_EQ(host_.suitesHeld(), 13u);
    EXPECT_EQ(pointersSet(), 13);
    EXPECT_TRUE(allSuitesAcquired());
    EXPECT_NE(eventFormRegistry, nullptr);

    const std::vector<simhost::Notifier> notifiers = host_.notifiers();
    ASSERT_EQ(notifiers.size(), 1u);
    EXPECT_EQ(notifiers[0].plugin, message_.pluginRef);
    EXPECT_EQ(notifiers[0].event, fourCharCode("All "));
    // The listener's data, which gives it no event-specific forms.
    ASSERT_NE(notifiers[0].userData, nullptr);
    EXPECT_EQ(static_cast<const ListenerData*>(notifiers[0].userData)->eventForms, nullptr);

    deliverAnEvent();
    EXPECT_FALSE(TempDesktop::read(desktop_.jsLog()).empty());
    EXPECT_FALSE(TempDesktop::read(desktop_.vbLog()).empty());

    requests.clear();
    EXPECT_EQ(shutdown(), 0);
    // Shut-down releases from row 0 upwards, the order of acquisition, unlike the rollback of a
    // failed start-up, which runs backwards.
    EXPECT_EQ(requests, releases(0, 12));
    EXPECT_TRUE(host_.notifiers().empty());
    EXPECT_EQ(host_.suitesHeld(), 0u);
    EXPECT_EQ(pointersSet(), 0);
    EXPECT_EQ(eventFormRegistry, nullptr);
    // Still true with every pointer null: it tells that start-up got all the suites, not that they
    // are held now.
    EXPECT_TRUE(allSuitesAcquired());
    EXPECT_TRUE(host_.violations().empty());
}

class FailedAcquisition : public PluginFrame, public ::testing::WithParamInterface<int> {};

// With row 2 failing, the requests are acquire 0, 1, 2 and then release 1, 0. The refused suite is
// not released, and the host's own error code comes back unchanged from start-up.
TEST_P(FailedAcquisition, RollsBackInReverseAndRecordsNothing) {
    const int failing = GetParam();
    constexpr BrokerResult refusal = -4242;
    host_.faults().failAcquire[row(failing).id] = refusal;

    EXPECT_EQ(startup(), refusal);
    // Row 0 has nothing before it to give back, and releases(-1, 0) would index the table with -1.
    const std::vector<BrokerRequest> rollback = failing > 0 ? releases(failing - 1, 0) : std::vector<BrokerRequest>{};
    EXPECT_EQ(requests, acquisitions(0, failing) + rollback);
    EXPECT_EQ(host_.suitesHeld(), 0u);
    EXPECT_EQ(pointersSet(), 0);
    EXPECT_FALSE(allSuitesAcquired());
    EXPECT_NE(eventFormRegistry, nullptr) << "the registry is built all the same";

    EXPECT_TRUE(host_.notifiers().empty());
    deliverAnEvent();
    EXPECT_FALSE(std::filesystem::exists(desktop_.jsLog()));
    EXPECT_FALSE(std::filesystem::exists(desktop_.vbLog()));

    requests.clear();
    const size_t mark = host_.calls().size();
    // After a failed start-up there is nothing left to undo, so shut-down succeeds without a
    // request to the broker.
    EXPECT_EQ(shutdown(), 0);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(callsBesidesCompareSince(mark).empty());
    EXPECT_TRUE(host_.violations().empty());
}

// The first row has no rollback, the third a short one, and the last gives back all twelve suites
// before it.
INSTANTIATE_TEST_SUITE_P(FirstThirdAndLastRow, FailedAcquisition, ::testing::Values(0, 2, 12));

class FailedRelease : public PluginFrame, public ::testing::WithParamInterface<int> {};

// The failure is not reported to the host: shut-down returns 0 even though the pass ended early.
TEST_P(FailedRelease, StopsTheReleasePassAndTheNotifierStaysRemoved) {
    const int failing = GetParam();
    ASSERT_EQ(startup(), 0);
    host_.faults().failRelease[row(failing).id] = -77;
    requests.clear();

    EXPECT_EQ(shutdown(), 0);
    EXPECT_EQ(requests, releases(0, failing));
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(row(i).shortName);
        // With row 4 failing, the pointers of rows 0 to 4 are null and those of 5 to 12 still set,
        // yet the host counts row 4 as held. The pointer is cleared whether or not the release
        // succeeds.
        EXPECT_EQ(*suiteTable[i].target != nullptr, i > failing);
        EXPECT_EQ(host_.held(row(i).id), i >= failing ? 1 : 0);
    }

    // The action control suite may still be held; the notifier is gone all the same.
    const size_t mark = host_.calls().size();
    shutdown();
    for (const simhost::HostCall& c : callsBesidesCompareSince(mark))
        EXPECT_NE(c.suite, simhost::SuiteId::actionControl);
}

INSTANTIATE_TEST_SUITE_P(FirstAndFifthRow, FailedRelease, ::testing::Values(0, 4));

TEST_F(PluginFrame, ShutdownCallsNothingUnlessStarted) {
    EXPECT_EQ(shutdown(), 0);
    EXPECT_TRUE(callsBesidesCompareSince(0).empty());
    EXPECT_TRUE(requests.empty());

    // The second half repeats the check after a full cycle, where a second shut-down must not
    // release anything again.
    ASSERT_EQ(startup(), 0);
    ASSERT_EQ(shutdown(), 0);
    requests.clear();
    const size_t mark = host_.calls().size();
    EXPECT_EQ(shutdown(), 0);
    EXPECT_TRUE(callsBesidesCompareSince(mark).empty());
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(host_.violations().empty());
}

TEST_F(PluginFrame, ExceptionWhileBuildingTheRegistryReachesTheHostAsFbar) {
    using Builder = void (*)();
    // One of the library's own errors, a standard exception and a bare int: start-up must turn all
    // three into the same code, so the 1200 of the first does not reach the host.
    const Builder throwers[] = {
        [] { throw Basix::Error(1200, Basix::String("no registry"), false); },
        [] { throw std::bad_alloc(); },
        [] { throw 7; },
    };
    for (Builder thrower : throwers) {
        setRegistryBuilderForTesting(thrower);
        EXPECT_EQ(startup(), 0x66626172);
        // There is no reset between rounds, so this also shows that a start-up that threw can be
        // followed by a shut-down and another start-up.
        EXPECT_EQ(shutdown(), 0);
    }
}

}  // namespace
