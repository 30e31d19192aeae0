// The listener and the event-specific forms over the simulated host.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "recording/event_forms.h"
#include "recording/on_host_event.h"
#include "tests/support/sim_host_fixture.h"
#include "tests/support/temp_desktop.h"

namespace {

using simhost::Descriptor;
using simhost::Value;

// Shared by the tests below and outliving each fixture, so a forms pointer set in one test would
// still be there in the next unless it is cleared.
ListenerData userData;

class Events : public SimHostTest {
protected:
    // Lends the descriptor only for the duration of the call, and ends the loan once the listener
    // has returned.
    void deliver(TypeId event, const Descriptor& descriptor) {
        DescriptorHandle handle = host.lendDescriptor(descriptor);
        onHostEvent(event, handle, 0, &userData);
        host.endLoan(handle);
    }
    // The forms object is a member and dies with the fixture, so the pointer to it must go first;
    // a destructor body runs before the members are destroyed.
    ~Events() override { userData.eventForms = nullptr; }

    // Not attached by the fixture: a test that wants forms points userData at this itself.
    const EventFormRegistry forms;

    TempDesktop desktop;
};

const Descriptor blur = Descriptor().add(fourCharCode("Rds "), Value::makeFloat(4.5));
const Descriptor dust = Descriptor()
                            .add(fourCharCode("Rds "), Value::makeInteger(3))
                            .add(fourCharCode("Thsh"), Value::makeInteger(10));

// The empty last entry stands for the blank line that closes a block.
std::string oneLineBlock(const char* line) {
    return crlf({"// =======================================================", line, ""});
}

TEST_F(Events, FilterEventsGetTheirOneLineFormsOnlyWhereTheListenerIsGivenThem) {
    deliver(fourCharCode("GsnB"), blur);  // no forms given, as built: the generic block
    const std::string generic = TempDesktop::read(desktop.jsLog());
    EXPECT_NE(generic.find("executeAction( idGsnB, desc"), std::string::npos);

    userData.eventForms = &forms;
    deliver(fourCharCode("GsnB"), blur);
    deliver(fourCharCode("DstS"), dust);
    // Same descriptor as DstS under another event code, so the form is shown to depend on the code
    // and not on the keys.
    deliver(fourCharCode("Othr"), dust);
    const std::string js = TempDesktop::read(desktop.jsLog()).substr(generic.size());
    const std::string expected =
        oneLineBlock("app.activeDocument.activeLayer.applyGaussianBlur( 4.500000 );") +
        oneLineBlock("app.activeDocument.activeLayer.applyDustAndScratches( 3, 10 );");
    // Strictly greater, because the generic block for Othr must follow the two form blocks; being
    // fatal, it stops the test before the prefix is compared.
    ASSERT_GT(js.size(), expected.size());
    EXPECT_EQ(js.substr(0, expected.size()), expected);
    EXPECT_NE(js.find("executeAction( idOthr, desc"), std::string::npos);

    // The VBScript log always gets the generic block.
    const std::string vb = TempDesktop::read(desktop.vbLog());
    for (const char* call : {"ExecuteAction( idGsnB", "ExecuteAction( idDstS", "ExecuteAction( idOthr"})
        EXPECT_NE(vb.find(call), std::string::npos) << call;
}

TEST_F(Events, AFilterFormReadsAMissingKeyAsZero) {
    userData.eventForms = &forms;
    deliver(fourCharCode("DstS"), Descriptor());
    EXPECT_EQ(TempDesktop::read(desktop.jsLog()),
              oneLineBlock("app.activeDocument.activeLayer.applyDustAndScratches( 0, 0 );"));
}

TEST_F(Events, AnUntranslatableEventLeavesNoTraceAndTheNextOneFollows) {
    deliver(fourCharCode("Frst"), Descriptor().add(fourCharCode("Kint"), Value::makeInteger(1)));
    const std::string js = TempDesktop::read(desktop.jsLog());
    const std::string vb = TempDesktop::read(desktop.vbLog());

    // The path without a value comes after a good key, so translation fails with part of the event
    // already handled.
    deliver(fourCharCode("Drop"), Descriptor()
                                      .add(fourCharCode("Kint"), Value::makeInteger(1))
                                      .add(fourCharCode("Path"), Value::makePath(std::nullopt)));
    EXPECT_EQ(TempDesktop::read(desktop.jsLog()), js);
    EXPECT_EQ(TempDesktop::read(desktop.vbLog()), vb);

    deliver(fourCharCode("Next"), Descriptor());
    // Cutting off the earlier content keeps the search from matching a declaration in the block
    // for Frst.
    const std::string next = TempDesktop::read(desktop.jsLog()).substr(js.size());
    // Frst took a number and Drop took the next; neither is given back.
    const auto first = std::stoi(js.substr(js.find("var desc") + 8));
    // The offset 8 skips "var desc", and stoi stops at the first non-digit: if Frst declared
    // desc12, Drop used 13 and Next must declare desc14.
    EXPECT_NE(next.find("var desc" + std::to_string(first + 2) + " ="), std::string::npos) << next;
}

// Unlike a null handle, for which the call leaves the descriptor argument blank.
TEST_F(Events, AnEmptyDescriptorIsStillDeclaredAndPassed) {
    deliver(fourCharCode("Abcd"), Descriptor());
    const std::string vb = TempDesktop::read(desktop.vbLog());
    EXPECT_NE(vb.find("Call objApp.ExecuteAction( idAbcd, desc"), std::string::npos);
    EXPECT_NE(vb.find("SET desc"), std::string::npos);
}

}  // namespace
