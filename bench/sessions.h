// The events the benchmarks replay, built in memory with the simulated host's
// model: a small event, a medium one, and large ones that grow in steps, so
// that the cost per output byte can be compared across sizes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/action_model.h"

namespace bench {

struct BenchSession {
    std::string name;    // "raw/16MiB"; the part before '/' is its size family
    simhost::Event event;
};

// Every session, in order of growing output within each family.
std::vector<std::string> sessionNames();
BenchSession makeSession(const std::string& name);
// A fixed iteration count for the events that take a second or more, so a
// run stays short; 0 lets Google Benchmark decide.
int fixedIterations(const std::string& name);

// The family of a session name: "raw" for "raw/16MiB".
std::string familyOf(const std::string& name);

}  // namespace bench
