// libFuzzer entry for the listener; see host_event_case.h.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/reliability/fuzz/host_event_case.h"

namespace {

// One folder for the whole run, removed at exit. Plain storage, so that it is
// still there when the exit handler runs.
char folder[4096];

void removeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

const char* desktopFolder() {
    static const bool made = [] {
        const std::string pattern =
            (std::filesystem::temp_directory_path() / "tracewell-fuzz-XXXXXX").string();
        if (pattern.size() >= sizeof folder) std::abort();
        std::memcpy(folder, pattern.c_str(), pattern.size() + 1);
        if (!mkdtemp(folder)) std::abort();
        std::atexit(removeFolder);
        return true;
    }();
    (void)made;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = reliability::runHostEventCase(data, size, desktopFolder());
    if (!problem.empty()) {
        std::fprintf(stderr, "tracewell host event fuzzer: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
