// The desktop lookup alone, which every event asks once for its two appends
// (platform::LogFolder): its median time over rounds of calls, to report
// apart from the plug-in's own work, since under Wine it is most of a small
// event.
//
//   tracewell-bench-desktop [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    constexpr int callsPerRound = 200;
    std::vector<double> perCall;
    std::size_t found = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < callsPerRound; ++i) found += platform::desktopFolder() ? 1 : 0;
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        perCall.push_back(took.count() / callsPerRound);
    }
    std::sort(perCall.begin(), perCall.end());
    std::printf("desktop lookup: %.1f us per call (median of %d rounds of %d; found %zu of %zu)\n",
                perCall[perCall.size() / 2], rounds, callsPerRound, found, std::size_t(rounds) * callsPerRound);
    return 0;
}
