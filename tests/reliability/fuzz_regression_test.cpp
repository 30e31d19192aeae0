// Every input the fuzzers start from (corpus/) and every one that once broke
// a target (crashes/) goes through the same checks in the ordinary test run.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/reliability/fuzz/host_event_case.h"
#include "tests/reliability/fuzz/log_block_case.h"
#include "tests/reliability/fuzz/log_decoder_case.h"
#include "tests/reliability/fuzz/session_file_case.h"
#include "tests/support/temp_desktop.h"

namespace {

namespace fs = std::filesystem;

// Gathers the regular files directly inside corpus/target and crashes/target. A target without one
// of the folders is fine, but callers must check that the list is not empty, or a wrong path would
// pass with nothing tested.
std::vector<fs::path> inputsOf(const std::string& target) {
    const fs::path here = fs::path(TRACEWELL_SOURCE_DIR) / "tests" / "reliability";
    std::vector<fs::path> inputs;
    for (const char* kind : {"corpus", "crashes"}) {
        const fs::path folder = here / kind / target;
        if (!fs::is_directory(folder)) continue;
        // The iterator gives files in no fixed order, so a test must not depend on which input
        // comes first. Hidden files are not inputs.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                inputs.push_back(entry.path());
    }
    return inputs;
}

// Binary mode keeps line ends and zero bytes as they are. A file that does not open reads as
// empty.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pointer borrows from the string, which must outlive the call it is passed to.
const uint8_t* data(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

TEST(FuzzRegression, HostEventInputs) {
    const std::vector<fs::path> inputs = inputsOf("host_event");
    ASSERT_FALSE(inputs.empty()) << "the host event corpus is missing";
    TempDesktop desktop;
    for (const fs::path& input : inputs) {
        const std::string bytes = bytesOf(input);
        EXPECT_EQ(reliability::runHostEventCase(data(bytes), bytes.size(), desktop.folder().string()), "")
            << input;
    }
}

TEST(FuzzRegression, SessionFileInputs) {
    const std::vector<fs::path> inputs = inputsOf("session_file");
    ASSERT_FALSE(inputs.empty()) << "the session file corpus is missing";
    for (const fs::path& input : inputs) {
        const std::string bytes = bytesOf(input);
        // EXPECT rather than ASSERT, so one bad input does not hide the ones after it.
        EXPECT_EQ(reliability::runSessionFileCase(data(bytes), bytes.size()), "") << input;
    }
}

// tracewell-logs' readers take files a user has edited by hand.
TEST(FuzzRegression, LogReaderInputs) {
    // The braced list needs pairs of one type, so both case functions must share a signature.
    for (const auto& [target, run] : {std::pair{"log_block", &reliability::runLogBlockCase},
                                      std::pair{"log_decoder", &reliability::runLogDecoderCase}}) {
        const std::vector<fs::path> inputs = inputsOf(target);
        ASSERT_FALSE(inputs.empty()) << "the " << target << " corpus is missing";
        for (const fs::path& input : inputs) {
            const std::string bytes = bytesOf(input);
            EXPECT_EQ(run(data(bytes), bytes.size()), "") << input;
        }
    }
}

}  // namespace
