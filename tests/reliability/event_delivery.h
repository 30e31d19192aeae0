// Delivering events to the listener the way the host does, over the simulated
// host, and reading what the two logs gained.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hostdata/host_suites.h"
#include "recording/on_host_event.h"
#include "model/session_file.h"
#include "simhost/sim_host.h"
#include "tests/reliability/log_blocks.h"
#include "tests/support/suites_on_sim_host.h"
#include "tests/support/temp_desktop.h"

namespace reliability {

using ::SuitesOnSimHost;

// The listener's data as start-up gives it (no event-specific forms); a
// test may give it forms for a while.
inline ListenerData& listenerData() {
    static ListenerData data;
    return data;
}
inline void* listenerUserData() { return &listenerData(); }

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

// In front of every run's blocks in both logs, so that a run that touched
// earlier content shows up.
inline const std::string earlierContent = "earlier content\r\n";

// The blocks one delivery added behind the earlier content, renumbered;
// empty when the event was dropped.
struct Gain {
    std::string js;
    std::string vb;
};

// What one delivery added to the logs, after checking that the earlier
// content stayed, that the additions are whole blocks and that the event is in
// both logs or in neither (no file fails in the sweeps). Returns the problem,
// or nothing with the blocks in `gain`. A JavaScript addition equal to one of
// `jsForms` (whole blocks of the event-specific forms, whose line is no
// generic call) passes as it is.
inline std::string readGain(const TempDesktop& desktop, Gain& gain,
                            const std::vector<std::string>& jsForms = {}) {
    const Logs logs = Logs::read(desktop);
    for (const std::string* log : {&logs.js, &logs.vb})
        if (log->compare(0, earlierContent.size(), earlierContent) != 0) return "the earlier content of a log changed";
    const std::string js = logs.js.substr(earlierContent.size());
    const std::string vb = logs.vb.substr(earlierContent.size());
    const bool jsForm = std::find(jsForms.begin(), jsForms.end(), js) != jsForms.end();
    if (std::string problem = jsForm ? "" : gainProblem(js, ScriptLanguage::JavaScript); !problem.empty())
        return "JavaScript log: " + problem;
    if (std::string problem = gainProblem(vb, ScriptLanguage::VBScript); !problem.empty())
        return "VBScript log: " + problem;
    if (js.empty() != vb.empty()) return "the event reached one log and not the other";
    gain = {renumbered(js), renumbered(vb)};
    return {};
}

}  // namespace reliability
