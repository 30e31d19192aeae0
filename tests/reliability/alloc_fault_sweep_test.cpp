// Makes the 1st, 2nd, 3rd ... allocation of every event of the representative
// sessions fail, one per run, until the event completes without reaching the
// failing allocation. Whatever allocation fails, the event is dropped or
// written whole, the host gets every object back, and the next event is
// written as it is without faults. Under the sanitizer build LeakSanitizer
// checks at exit that nothing the failed runs took stayed behind. Counting
// the same allocations shows that an ordinary event, once seen, makes none.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recording/event_forms.h"
#include "tests/reliability/event_delivery.h"
#include "tests/reliability/failing_new.h"
#include "tests/reliability/log_blocks.h"
#include "tests/reliability/sessions.h"
#include "tests/support/host_clean.h"

namespace {

using reliability::Logs;

using Blocks = reliability::Gain;


// Sweeps every event of the session in turn; `plain` gets what each event
// adds to the logs without faults. `jsForms` as for readGain.
void sweep(const simhost::Session& session, const std::string& name, std::vector<Blocks>& plain,
           const std::vector<std::string>& jsForms = {}) {
    TempDesktop desktop;
    simhost::SimHost host(session.runtimeIds);
    host.setCallLog(false);
    reliability::SuitesOnSimHost suites;

    // Delivers one event with allocation `failAt` failing (0: none); true
    // when the failing allocation was reached.
    auto deliver = [&](const simhost::Event& event, uint64_t failAt) {
        Logs::reset(desktop, reliability::earlierContent);
        DescriptorHandle descriptor =
            event.descriptor ? host.lendDescriptor(*event.descriptor) : nullptr;
        if (failAt) failingnew::arm(failAt);
        onHostEvent(event.id, descriptor, 0, reliability::listenerUserData());
        const bool reached = failAt && failingnew::disarm();
        if (descriptor) host.endLoan(descriptor);
        return reached;
    };

    plain.assign(session.events.size(), Blocks{});
    for (std::size_t i = 0; i < session.events.size(); ++i) {
        deliver(session.events[i], 0);
        ASSERT_EQ(reliability::readGain(desktop, plain[i], jsForms), "") << "event " << i << " without faults";
    }

    uint64_t failed = 0, dropped = 0;
    for (std::size_t i = 0; i < session.events.size(); ++i) {
        const std::size_t next = (i + 1) % session.events.size();
        for (uint64_t n = 1;; ++n) {
            SCOPED_TRACE("event " + std::to_string(i) + ", allocation " + std::to_string(n) + " failing");
            const bool reached = deliver(session.events[i], n);
            Blocks faulted;
            ASSERT_EQ(reliability::readGain(desktop, faulted, jsForms), "");
            ASSERT_EQ(whyHostNotClean(host), "");
            if (!reached) {
                // The run made fewer allocations than n: nothing failed.
                EXPECT_EQ(faulted.js, plain[i].js);
                EXPECT_EQ(faulted.vb, plain[i].vb);
                break;
            }
            ++failed;
            if (faulted.js.empty()) ++dropped;

            deliver(session.events[next], 0);
            Blocks after;
            ASSERT_EQ(reliability::readGain(desktop, after, jsForms), "") << "the event after the faulted one";
            ASSERT_EQ(whyHostNotClean(host), "") << "the event after the faulted one";
            ASSERT_EQ(after.js, plain[next].js) << "the event after the faulted one";
            ASSERT_EQ(after.vb, plain[next].vb) << "the event after the faulted one";
        }
    }
    ::testing::Test::RecordProperty("failed_allocations", std::to_string(failed));
    std::printf("%s: %zu events, %llu allocations failed one at a time, %llu of them dropped the event\n",
                name.c_str(), session.events.size(), static_cast<unsigned long long>(failed),
                static_cast<unsigned long long>(dropped));
}

class AllocationFaultSweep : public ::testing::TestWithParam<std::string> {};

TEST_P(AllocationFaultSweep, EveryFailedAllocationDropsTheEventOrWritesItWhole) {
    std::vector<Blocks> plain;
    sweep(simhost::loadSession(GetParam()), reliability::sessionName(GetParam()), plain);
}

// The product gives the listener no event-specific forms, so no session above
// meets them: the two filter events with forms given, each followed by the
// other and by an event without a form.
TEST(AllocationFaultSweepOfForms, EveryFailedAllocationLeavesAFormEventInBothLogsOrInNeither) {
    struct FormsGiven {
        const EventFormRegistry forms;
        FormsGiven() { reliability::listenerData().eventForms = &forms; }
        ~FormsGiven() { reliability::listenerData().eventForms = nullptr; }
    } formsGiven;
    using simhost::Value;
    simhost::Session session;
    session.events = {
        {fourCharCode("GsnB"), simhost::Descriptor().add(fourCharCode("Rds "), Value::makeFloat(4.5))},
        {fourCharCode("DstS"), simhost::Descriptor()
                                   .add(fourCharCode("Rds "), Value::makeInteger(3))
                                   .add(fourCharCode("Thsh"), Value::makeInteger(10))},
        {fourCharCode("Othr"), simhost::Descriptor().add(fourCharCode("Rds "), Value::makeInteger(3))},
    };
    const std::string blurForm = "// =======================================================\r\n"
                                 "app.activeDocument.activeLayer.applyGaussianBlur( 4.500000 );\r\n\r\n";
    const std::string dustForm = "// =======================================================\r\n"
                                 "app.activeDocument.activeLayer.applyDustAndScratches( 3, 10 );\r\n\r\n";
    std::vector<Blocks> plain;
    sweep(session, "forms", plain, {blurForm, dustForm});
    if (HasFatalFailure()) return;
    // The forms took the JavaScript blocks; the VBScript ones stay generic.
    EXPECT_EQ(plain[0].js, blurForm);
    EXPECT_EQ(plain[1].js, dustForm);
    EXPECT_NE(plain[2].js.find("executeAction( idOthr"), std::string::npos) << plain[2].js;
    EXPECT_NE(plain[0].vb.find("ExecuteAction( idGsnB"), std::string::npos) << plain[0].vb;
    EXPECT_NE(plain[1].vb.find("ExecuteAction( idDstS"), std::string::npos) << plain[1].vb;
}

// An ordinary event, once the process has seen its codes and the blocks'
// storage is kept, takes no memory from the heap: not for the blocks, the
// ids, the values, nor for the desktop lookup and the logs' paths of its two
// appends. Each case is delivered twice first, then counted (the host's own
// allocations in its answers included).
TEST(SteadyEvents, AllocateNothing) {
    using simhost::Value;
    const struct {
        const char* name;
        simhost::Event event;
    } cases[] = {
        {"no descriptor", {fourCharCode("Opn "), std::nullopt}},
        {"scalars",
         {fourCharCode("Mk  "), simhost::Descriptor()
                                    .add(fourCharCode("Wdth"), Value::makeUnitFloat(fourCharCode("#Pxl"), 12.5))
                                    .add(fourCharCode("Cnt "), Value::makeInteger(7))
                                    .add(fourCharCode("Md  "),
                                         Value::makeEnumerated(fourCharCode("BlnM"), fourCharCode("Nrml")))
                                    .add(fourCharCode("Vsbl"), Value::makeBoolean(true))}},
    };
    TempDesktop desktop;
    simhost::SimHost host;
    host.setCallLog(false);
    reliability::SuitesOnSimHost suites;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reliability::deliverEvent(host, c.event);
        reliability::deliverEvent(host, c.event);
        DescriptorHandle descriptor = c.event.descriptor ? host.lendDescriptor(*c.event.descriptor) : nullptr;
        failingnew::arm(UINT64_MAX);
        onHostEvent(c.event.id, descriptor, 0, reliability::listenerUserData());
        const uint64_t made = failingnew::count();
        failingnew::disarm();
        if (descriptor) host.endLoan(descriptor);
        EXPECT_EQ(made, 0u);
    }
    const Logs written = Logs::read(desktop);
    EXPECT_NE(written.js.find("executeAction( idMk"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sessions, AllocationFaultSweep,
                         ::testing::ValuesIn(reliability::representativeSessions()),
                         [](const auto& info) { return reliability::sessionName(info.param); });

}  // namespace
