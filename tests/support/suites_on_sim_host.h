// Points the plug-in's suite pointers at the simulated host's tables while it
// lives, as start-up would, and empties them afterwards.
#pragma once

#include "hostdata/host_suites.h"
#include "simhost/sim_host.h"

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
