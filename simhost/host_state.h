// Inside the simulated host: the state behind SimHost that the suite
// functions work on. Not for use outside simhost/.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "simhost/handle_table.h"
#include "simhost/sim_host.h"

namespace simhost {

// Where a host call came in: for the call log, fault injection and the
// violation texts.
struct CallSite {
    SuiteId suite;
    int slot;
    const char* name;
};

struct SimHost::State {
    RuntimeIdRegistry runtimeIds;
    HandleTable handles;
    HostMessage message{};
    PluginRef plugin = nullptr;
    std::vector<Notifier> notifiers;

    Outstanding outstanding;
    Outstanding issued;
    std::vector<std::string> violations;
    CutPaths cutPaths;
    uint64_t callCount = 0;
    std::vector<HostCall> calls;
    bool callLog = true;
    // Time spent inside the calls, kept only when asked for (benchmarks).
    bool timeCalls = false;
    uint64_t callNanos = 0;
    uint64_t timedCalls = 0;
    // What one reading of the clock adds to a timed call (measured when
    // timing is switched on).
    double clockNanos = 0;
    std::array<int, 14> held{};
    Faults faults;

    // The call being answered, for violation texts.
    CallSite current{SuiteId::broker, -1, "host"};

    // Logs and counts a call; true when a fault makes it fail.
    bool beginCall(const CallSite& site);
    // Records a violation of the host's rules by the current call.
    void violation(const std::string& what);

    // Hands a new caller-owned or host-owned object out.
    uintptr_t give(HandleEntry entry);
    // Takes a caller-owned object back.
    void takeBack(uintptr_t token, HandleKind kind);

    // The live entry for `handle` of `kind`; null (with a violation recorded)
    // for a null, unknown, freed or wrong-kind handle.
    HandleEntry* use(const void* handle, HandleKind kind);
};

// The state of the active host, or null.
SimHost::State* activeState();

std::string hexText(uintptr_t value);

}  // namespace simhost
