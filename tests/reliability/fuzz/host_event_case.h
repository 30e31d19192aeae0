// Fuzzing the listener: any bytes become a host event (its id, and an action
// tree of every value type, nested to any depth, with references of any
// forms, runtime identifiers and hostile texts) and a plan of what the
// simulated host gets wrong while it is reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/action_model.h"
#include "simhost/sim_host.h"

namespace reliability {

struct HostEventCase {
    simhost::RuntimeIdRegistry runtimeIds;
    simhost::Faults faults;
    // The k-th host call of the event fails (1 = its first); kept apart from
    // `faults`, whose count runs from the host's creation.
    std::optional<uint64_t> failEventCall;
    simhost::Event event;
};

// Never fails: bytes past the end read as zeros, so every input is a case.
HostEventCase decodeHostEventCase(const uint8_t* data, std::size_t size);

// Delivers the case to onHostEvent with the logs in `desktopFolder` (emptied
// first). Empty when the plug-in behaved: every object back, no misuse of the
// host, each log nothing or one whole block. Otherwise what went wrong.
std::string runHostEventCase(const uint8_t* data, std::size_t size, const std::string& desktopFolder);

}  // namespace reliability
