// libFuzzer entry for the session-file loader; see session_file_case.h.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/reliability/fuzz/session_file_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = reliability::runSessionFileCase(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "tracewell session file fuzzer: %s\n", problem.c_str());
        // libFuzzer takes the abort for a crash and keeps the input that caused it, so the message
        // has to be printed first.
        std::abort();
    }
    return 0;
}
