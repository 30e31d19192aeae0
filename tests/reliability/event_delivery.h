// Delivering events to the listener the way the host does, over the simulated
// host, and reading what the two logs gained.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "hostdata/host_suites.h"
#include "recording/on_host_event.h"
#include "simhost/session_file.h"
#include "simhost/sim_host.h"
#include "tests/support/temp_desktop.h"

namespace reliability {

// Points the plug-in's suite pointers at the simulated host's tables while it
// lives, as start-up would.
class SuitesOnSimHost {
public:
    SuitesOnSimHost() {
        hostSuites = HostSuites{};
        hostSuites.handle = simhost::handleSuite();
        hostSuites.actionControl = simhost::actionControlSuite();
        hostSuites.descriptor = simhost::descriptorSuite();
        hostSuites.reference = simhost::referenceSuite();
        hostSuites.list = simhost::listSuite();
        hostSuites.hostString = simhost::hostStringSuite();
        hostSuites.aliasPath = simhost::aliasPathSuite();
    }
    ~SuitesOnSimHost() { hostSuites = HostSuites{}; }
    SuitesOnSimHost(const SuitesOnSimHost&) = delete;
    SuitesOnSimHost& operator=(const SuitesOnSimHost&) = delete;
};

// The listener only tests its user data for null; start-up passes the broker.
inline void* listenerUserData() {
    static int token = 0;
    return &token;
}

// One event as the host reports it: the descriptor lent for the call only.
inline void deliverEvent(simhost::SimHost& host, const simhost::Event& event) {
    DescriptorHandle descriptor = event.descriptor ? host.lendDescriptor(*event.descriptor) : nullptr;
    onHostEvent(event.id, descriptor, 0, listenerUserData());
    if (descriptor) host.endLoan(descriptor);
}

// Both logs' contents.
struct Logs {
    std::string js;
    std::string vb;

    static Logs read(const TempDesktop& desktop) {
        return {TempDesktop::read(desktop.jsLog()), TempDesktop::read(desktop.vbLog())};
    }
    // Sets both logs to the given content, so that each run of a sweep starts
    // from the same files and their earlier content can be checked.
    static void reset(const TempDesktop& desktop, const std::string& content) {
        TempDesktop::write(desktop.jsLog(), content);
        TempDesktop::write(desktop.vbLog(), content);
    }
};

}  // namespace reliability
