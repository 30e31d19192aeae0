// The plug-in benchmark without Google Benchmark, for builds where the library
// is missing (the Windows cross build): the same measurement and the same
// summary table as tracewell-bench (bench/event_measure.h), with iteration
// counts settled here.
//
//   tracewell-bench-lite [--min-time S] [--max-time S] [--no-floor] [SESSION...]
//   tracewell-bench-lite --list
//
// A session gets its fixed iteration count when it has one, otherwise
// iterations until the plug-in's time adds up to --min-time seconds (0.5 by
// default) or the session has run for --max-time seconds of wall time (10),
// whichever comes first. Progress goes to standard error, the table and the
// first-touch floor to standard output.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "bench/bench_host.h"
#include "bench/event_measure.h"
#include "bench/sessions.h"

namespace {

struct Options {
    double minSeconds = 0.5;
    double maxSeconds = 10;
    bool floor = true;
    std::vector<std::string> sessions;
};

// Iterates `step` (which gives the time it measured, in nanoseconds) as the
// header says; returns the number of iterations.
template <class Step>
std::size_t run(const Options& options, int fixed, Step step) {
    const auto start = bench::Clock::now();
    double measured = 0;
    std::size_t iterations = 0;
    for (;;) {
        measured += step();
        ++iterations;
        if (fixed > 0) {
            if (iterations >= std::size_t(fixed)) break;
            continue;
        }
        if (measured >= options.minSeconds * 1e9) break;
        if (bench::nanoseconds(bench::Clock::now() - start) >= options.maxSeconds * 1e9) break;
    }
    return iterations;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--min-time" || arg == "--max-time") && i + 1 < argc) {
            char* end = nullptr;
            const double value = std::strtod(argv[++i], &end);
            if (!end || *end || !(value > 0)) return false;
            (arg == "--min-time" ? options.minSeconds : options.maxSeconds) = value;
        } else if (arg == "--no-floor") {
            options.floor = false;
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            options.sessions.push_back(arg);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const std::string& name : bench::sessionNames()) std::printf("%s\n", name.c_str());
        return 0;
    }
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: tracewell-bench-lite [--min-time S] [--max-time S] [--no-floor] [SESSION...]\n"
                     "       tracewell-bench-lite --list\n");
        return 2;
    }
    if (options.sessions.empty()) options.sessions = bench::sessionNames();
    try {
        std::vector<bench::EventResult> results;
        {
            bench::BenchHost host;
            bench::EventMeasurement events(host);
            for (const std::string& name : options.sessions) {
                std::fprintf(stderr, "event/%s ...", name.c_str());
                events.start(name);
                run(options, bench::fixedIterations(name), [&] { return events.iterate(); });
                const bench::EventResult result = events.finish();
                bench::keepResult(results, result);
                std::fprintf(stderr, " %zu iterations\n", result.iterations);
            }
        }
        bench::printSummary(results);
        if (options.floor) {
            std::printf("\nfirst touch (allocate, write once, free), median:\n");
            for (const std::size_t mib : {1, 16, 256}) {
                std::vector<double> times;
                const std::size_t bytes = mib << 20;
                const std::size_t iterations = run(options, 0, [&] {
                    times.push_back(bench::firstTouchNs(bytes));
                    return times.back();
                });
                std::printf("floor/first-touch-MiB/%-4zu %6zu iters %9.3f ns/B\n", mib, iterations,
                            bench::median(times) / double(bytes));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\ntracewell-bench-lite: %s\n", e.what());
        return 1;
    }
    return 0;
}
