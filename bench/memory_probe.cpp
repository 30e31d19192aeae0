// Peak memory of one event beyond what the process held when the event was
// delivered (the host's own copy of the event's data included there), set
// against the size of the two blocks the event wrote. Every session runs in
// a process of its own, so no event inherits another's freed heap.
//
//   tracewell-bench-memory [SESSION...]    the sessions (default: all), one child each, and a table
//   tracewell-bench-memory --one SESSION   one session in this process: one line
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/bench_host.h"
#include "bench/sessions.h"

extern char** environ;

namespace {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
std::size_t statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line[length] == ':')
            return std::size_t(std::strtoull(line.c_str() + length + 1, nullptr, 10)) * 1024;
    }
    return 0;
}

// Sets the high-water mark back to the current resident size.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear.flush());
}

int runOne(const std::string& name) {
    bench::BenchHost host;
    const std::size_t start = statusBytes("VmRSS");
    bench::BenchSession session = bench::makeSession(name);
    DescriptorHandle descriptor = nullptr;
    if (session.event.descriptor) descriptor = host.lend(std::move(*session.event.descriptor));

    const std::size_t before = statusBytes("VmRSS");
    if (!resetPeak()) {
        std::fprintf(stderr, "cannot reset the peak through /proc/self/clear_refs\n");
        return 1;
    }
    host.deliver(session.event.id, descriptor);
    const std::size_t peak = statusBytes("VmHWM");

    // What the plug-in still holds once the event is over: the block
    // storage it keeps for the next one.
    const std::size_t after = statusBytes("VmRSS");

    const std::size_t blocks =
        bench::readFile(host.jsLog()).size() + bench::readFile(host.vbLog()).size();
    if (descriptor) host.endLoan(descriptor);
    // name, block bytes, host copy bytes, extra peak bytes, bytes kept after
    std::printf("%s %zu %zu %zu %zu\n", name.c_str(), blocks, before - start,
                peak > before ? peak - before : 0, after > before ? after - before : 0);
    return 0;
}

int runAll(const char* self, const std::vector<std::string>& names) {
    std::printf("%-20s %12s %12s %12s %8s %12s\n", "session", "blocks", "host copy", "peak extra",
                "x blocks", "kept after");
    for (const std::string& name : names) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::vector<char*> argv{const_cast<char*>(self), const_cast<char*>("--one"),
                                const_cast<char*>(name.c_str()), nullptr};
        pid_t child = 0;
        const int spawned = posix_spawn(&child, self, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        std::string output;
        char buffer[256];
        ssize_t n;
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, size_t(n));
        close(pipeEnds[0]);
        int status = 0;
        if (spawned != 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            std::printf("%-20s failed\n", name.c_str());
            continue;
        }
        char got[64];
        std::size_t blocks = 0, host = 0, extra = 0, kept = 0;
        if (std::sscanf(output.c_str(), "%63s %zu %zu %zu %zu", got, &blocks, &host, &extra, &kept) != 5) {
            std::printf("%-20s no result\n", name.c_str());
            continue;
        }
        std::printf("%-20s %12zu %12zu %12zu %8.2f %12zu\n", name.c_str(), blocks, host, extra,
                    blocks ? double(extra) / double(blocks) : 0.0, kept);
    }
    std::printf("peak extra: VmHWM during the event minus VmRSS at delivery; x blocks: peak extra / "
                "both blocks' bytes; kept after: VmRSS after the event minus VmRSS at delivery\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--one") == 0) return runOne(argv[2]);
    std::vector<std::string> names(argv + 1, argv + argc);
    if (names.empty()) names = bench::sessionNames();
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 1;
    self[length] = 0;
    return runAll(self, names);
}
