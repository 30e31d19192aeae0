// Writes benchmark sessions as session files, for the whole-process benchmark
// through tracewell-replay: tracewell-bench-sessions DIR [SESSION...]. A
// session "raw/16MiB" goes to DIR/raw-16MiB.json.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "bench/sessions.h"
#include "model/session_file.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tracewell-bench-sessions DIR [SESSION...]\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The check above keeps argv + 2 from passing the end of the range; with DIR alone the range
    // is empty and every session is written.
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) names = bench::sessionNames();
    try {
        for (const std::string& name : names) {
            // Made anew for each name, so a file holds one event and a large one is freed before
            // the next is built.
            simhost::Session session;
            session.events.push_back(bench::makeSession(name).event);
            std::string file = name;
            for (char& c : file)
                if (c == '/') c = '-';
            simhost::saveSession(dir + "/" + file + ".json", session);
            std::printf("%s/%s.json\n", dir.c_str(), file.c_str());
        }
    } catch (const std::exception& e) {
        // An unknown name ends the run here, leaving the files already written in place.
        std::fprintf(stderr, "tracewell-bench-sessions: %s\n", e.what());
        return 1;
    }
    return 0;
}
