// What one host event costs the host: the plug-in's callback from delivery to
// return, against the physical limit of the same work, which is appending the
// very bytes the plug-in wrote to the two logs with one open, one write and
// one close per log. Both are timed in the same iteration, one after the
// other, so that they see the same disk and the same page cache.
//
// Counters per session: out_bytes (both blocks), ns_per_byte (plug-in),
// baseline_ns, ratio (plug-in / baseline, medians of the iterations). A table
// of the same figures, with the per-byte cost relative to the smallest
// session of each size family, is printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_host.h"
#include "bench/sessions.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Result {
    std::string name;
    std::size_t bytes = 0;
    double pluginNs = 0;
    double baselineNs = 0;
    std::size_t iterations = 0;
    double hostNs = 0;  // of the plug-in's time, inside the simulated host's calls
    double ownNs = 0;   // the plug-in's time without those
};

std::vector<Result> results;
bench::BenchHost* benchHost = nullptr;

// The session being measured and its loan; Google Benchmark calls a benchmark
// more than once while it settles the iteration count, and the big events
// take long to build.
struct Loaded {
    std::string name;
    TypeId event = 0;
    DescriptorHandle descriptor = nullptr;
    std::string jsBlock, vbBlock;
};
Loaded loaded;

void load(const std::string& name) {
    if (loaded.name == name) return;
    if (loaded.descriptor) benchHost->endLoan(loaded.descriptor);
    loaded = Loaded{};
    bench::BenchSession session = bench::makeSession(name);
    loaded.name = name;
    loaded.event = session.event.id;
    if (session.event.descriptor) loaded.descriptor = benchHost->lend(std::move(*session.event.descriptor));
    // The blocks of one delivery, captured once for the baseline; this is
    // also the warm-up run.
    benchHost->truncateLogs();
    benchHost->deliver(loaded.event, loaded.descriptor);
    loaded.jsBlock = bench::readFile(benchHost->jsLog());
    loaded.vbBlock = bench::readFile(benchHost->vbLog());
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double nanoseconds(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

void eventBenchmark(benchmark::State& state, const std::string& name) {
    load(name);
    bench::BenchHost& host = *benchHost;
    std::vector<double> total, plugin, baseline, inHost;
    bool timeHost = false;
    for (auto _ : state) {
        // Every other iteration times the host's calls, and only those give
        // the host's share: reading the clock around each call costs time of
        // its own, which the plug-in's figure must not carry.
        timeHost = !timeHost;
        host.host().setCallTiming(timeHost);
        host.truncateLogs();
        const uint64_t hostBefore = host.host().callNanos();
        const auto t0 = Clock::now();
        host.deliver(loaded.event, loaded.descriptor);
        const auto t1 = Clock::now();
        if (timeHost) {
            inHost.push_back(double(host.host().callNanos() - hostBefore));
            // The plug-in's share of a timed iteration, for the medians below.
            plugin.push_back(nanoseconds(t1 - t0) - inHost.back());
        }

        host.truncateLogs();
        const auto t2 = Clock::now();
        bench::appendBaseline(host.jsLog(), loaded.jsBlock);
        bench::appendBaseline(host.vbLog(), loaded.vbBlock);
        const auto t3 = Clock::now();

        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (!timeHost) total.push_back(nanoseconds(t1 - t0));
        baseline.push_back(nanoseconds(t3 - t2));
    }
    const std::size_t bytes = loaded.jsBlock.size() + loaded.vbBlock.size();
    host.host().setCallTiming(false);
    // A single iteration is timed with the host's calls: then its total is
    // all there is.
    const double hostNs = median(inHost);
    const double pluginNs = total.empty() ? median(plugin) + hostNs : median(total);
    // Reading the clock inside the timed iterations made them longer, so the
    // plug-in's own share is taken from the untimed ones.
    const double ownNs = pluginNs - hostNs;
    const double baselineNs = median(baseline);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["out_bytes"] = double(bytes);
    state.counters["ns_per_byte"] = pluginNs / double(bytes);
    state.counters["baseline_ns"] = baselineNs;
    state.counters["ratio"] = baselineNs > 0 ? pluginNs / baselineNs : 0;
    state.counters["host_ns"] = hostNs;
    state.counters["own_ratio"] = baselineNs > 0 ? ownNs / baselineNs : 0;

    Result result{name, bytes, pluginNs, baselineNs, std::size_t(state.iterations()), hostNs, ownNs};
    auto found = std::find_if(results.begin(), results.end(),
                              [&](const Result& r) { return r.name == name; });
    if (found == results.end()) results.push_back(result);
    else *found = result;
}

// What the machine charges for memory the process has not touched before:
// a buffer allocated, written once and freed, per byte. Every large event's
// lines are such memory, so this sets a floor under the plug-in's time that
// no code of its own can go below (see docs/performance.md).
void firstTouch(benchmark::State& state) {
    const std::size_t bytes = std::size_t(state.range(0)) << 20;
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::unique_ptr<char[]> buffer(new char[bytes]);
        std::memset(buffer.get(), 1, bytes);
        benchmark::DoNotOptimize(buffer.get());
        buffer.reset();
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        times.push_back(nanoseconds(t1 - t0));
    }
    state.counters["ns_per_byte"] = median(times) / double(bytes);
}

std::string timeText(double ns) {
    char text[32];
    if (ns < 1e3) std::snprintf(text, sizeof text, "%.0f ns", ns);
    else if (ns < 1e6) std::snprintf(text, sizeof text, "%.1f us", ns / 1e3);
    else if (ns < 1e9) std::snprintf(text, sizeof text, "%.1f ms", ns / 1e6);
    else std::snprintf(text, sizeof text, "%.2f s", ns / 1e9);
    return text;
}

std::string sizeText(std::size_t bytes) {
    char text[32];
    if (bytes < 10 * 1024) std::snprintf(text, sizeof text, "%zu B", bytes);
    else if (bytes < 10 * 1024 * 1024) std::snprintf(text, sizeof text, "%.1f KiB", bytes / 1024.0);
    else std::snprintf(text, sizeof text, "%.1f MiB", bytes / 1048576.0);
    return text;
}

void printSummary() {
    if (results.empty()) return;
    std::printf("\n%-20s %12s %6s %10s %10s %7s %10s %7s %9s %9s %9s\n", "session", "output", "iters",
                "plug-in", "baseline", "ratio", "in host", "own", "ns/B", "base ns/B", "vs first");
    std::string family;
    double firstPerByte = 0;
    for (const Result& r : results) {
        const double perByte = r.pluginNs / double(r.bytes);
        if (bench::familyOf(r.name) != family) {
            family = bench::familyOf(r.name);
            firstPerByte = perByte;
        }
        std::printf("%-20s %12s %6zu %10s %10s %7.2f %10s %7.2f %9.3f %9.3f %9.2f\n", r.name.c_str(),
                    sizeText(r.bytes).c_str(), r.iterations, timeText(r.pluginNs).c_str(),
                    timeText(r.baselineNs).c_str(), r.pluginNs / r.baselineNs, timeText(r.hostNs).c_str(),
                    r.ownNs / r.baselineNs, perByte, r.baselineNs / double(r.bytes),
                    perByte / firstPerByte);
    }
    std::printf("ratio: plug-in / baseline (medians); in host: of the plug-in's time, inside the simulated\n"
                "host's calls (every other iteration); own: the plug-in's time without them / baseline;\n"
                "vs first: ns/B against the family's first row\n");
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchHost host;
    benchHost = &host;
    for (const std::string& name : bench::sessionNames()) {
        const int iterations = bench::fixedIterations(name);
        auto* b = benchmark::RegisterBenchmark(("event/" + name).c_str(), eventBenchmark, name);
        b->UseManualTime()->Unit(benchmark::kMicrosecond);
        if (iterations > 0) b->Iterations(iterations);
    }
    benchmark::RegisterBenchmark("floor/first-touch-MiB", firstTouch)
        ->Arg(1)->Arg(16)->Arg(256)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (loaded.descriptor) host.endLoan(loaded.descriptor);
    loaded = Loaded{};
    printSummary();
    return 0;
}
