// libFuzzer entry for tracewell-logs' block reader; see log_block_case.h.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/reliability/fuzz/log_block_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = reliability::runLogBlockCase(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "tracewell log block fuzzer: %s\n", problem.c_str());
        // Aborting turns the problem into a crash, which is how libFuzzer learns that this input
        // failed and keeps it for replay.
        std::abort();
    }
    return 0;
}
