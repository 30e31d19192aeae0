// Fails the host's 1st, 2nd, 3rd ... call of every event of the representative
// sessions, one call per run. Whatever call fails, the host must get every
// object back and see no misuse, each log must gain one whole block or
// nothing, and the event after it must come out as it does without faults.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/reliability/event_delivery.h"
#include "tests/reliability/log_blocks.h"
#include "tests/reliability/sessions.h"
#include "tests/support/host_clean.h"

namespace {

using reliability::Logs;

// The blocks an event wrote, and how many host calls it made.
struct EventRun : reliability::Gain {
    uint64_t hostCalls = 0;
};

class HostFaultSweep : public ::testing::TestWithParam<std::string> {};

TEST_P(HostFaultSweep, EveryFailedHostCallGivesAWholeBlockOrNothing) {
    simhost::Session session = simhost::loadSession(GetParam());
    ASSERT_FALSE(session.events.empty());
    TempDesktop desktop;
    simhost::SimHost host(session.runtimeIds);
    host.setCallLog(false);
    reliability::SuitesOnSimHost suites;

    auto deliver = [&](const simhost::Event& event, EventRun& run) {
        Logs::reset(desktop, reliability::earlierContent);
        const uint64_t before = host.callCount();
        reliability::deliverEvent(host, event);
        run.hostCalls = host.callCount() - before;
        return reliability::readGain(desktop, run);
    };

    std::vector<EventRun> plain(session.events.size());
    for (std::size_t i = 0; i < session.events.size(); ++i) {
        ASSERT_EQ(deliver(session.events[i], plain[i]), "") << "event " << i << " without faults";
        ASSERT_EQ(whyHostNotClean(host), "") << "event " << i << " without faults";
    }

    uint64_t swept = 0, dropped = 0;
    for (std::size_t i = 0; i < session.events.size(); ++i) {
        const simhost::Event& next = session.events[(i + 1) % session.events.size()];
        const EventRun& nextPlain = plain[(i + 1) % session.events.size()];
        for (uint64_t k = 1; k <= plain[i].hostCalls; ++k) {
            SCOPED_TRACE("event " + std::to_string(i) + ", host call " + std::to_string(k) +
                         " of " + std::to_string(plain[i].hostCalls) + " failing");
            const uint64_t failing = host.callCount() + k;
            host.faults().failCall = failing;
            EventRun faulted;
            const std::string problem = deliver(session.events[i], faulted);
            const bool reached = host.callCount() >= failing;
            host.faults().failCall.reset();
            ASSERT_EQ(problem, "");
            ASSERT_EQ(whyHostNotClean(host), "");
            ASSERT_TRUE(reached) << "the event made fewer host calls than without faults";
            if (faulted.js.empty()) ++dropped;

            EventRun after;
            ASSERT_EQ(deliver(next, after), "") << "the event after the faulted one";
            ASSERT_EQ(whyHostNotClean(host), "") << "the event after the faulted one";
            ASSERT_EQ(after.js, nextPlain.js) << "the event after the faulted one";
            ASSERT_EQ(after.vb, nextPlain.vb) << "the event after the faulted one";
            ++swept;
        }
        // Once the fault is gone the event itself comes out as before.
        EventRun again;
        ASSERT_EQ(deliver(session.events[i], again), "");
        EXPECT_EQ(again.js, plain[i].js) << "event " << i;
        EXPECT_EQ(again.vb, plain[i].vb) << "event " << i;
    }
    RecordProperty("failed_host_calls", std::to_string(swept));
    std::printf("%s: %zu events, %llu host calls failed one at a time, %llu of them dropped the event\n",
                reliability::sessionName(GetParam()).c_str(), session.events.size(),
                static_cast<unsigned long long>(swept), static_cast<unsigned long long>(dropped));
}

INSTANTIATE_TEST_SUITE_P(Sessions, HostFaultSweep,
                         ::testing::ValuesIn(reliability::representativeSessions()),
                         [](const auto& info) { return reliability::sessionName(info.param); });

}  // namespace
