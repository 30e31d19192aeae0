// libFuzzer entry for tracewell-logs' log decoder; see log_decoder_case.h.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/reliability/fuzz/log_decoder_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = reliability::runLogDecoderCase(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "tracewell log decoder fuzzer: %s\n", problem.c_str());
        // The message goes out before the abort, since the crash itself tells libFuzzer only that
        // the input failed, not why.
        std::abort();
    }
    return 0;
}
