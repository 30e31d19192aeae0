// What one host event costs the host: the plug-in's callback from delivery to
// return, against the physical limit of the same work, which is appending the
// very bytes the plug-in wrote to the two logs with one open, one write and
// one close per log (see bench/event_measure.h). Google Benchmark settles the
// iteration counts; bench/plugin_bench_lite.cpp is the same measurement
// without it.
//
// Counters per session: out_bytes (both blocks), ns_per_byte (plug-in),
// baseline_ns, ratio (plug-in / baseline, medians of the iterations). A table
// of the same figures, with the per-byte cost relative to the smallest
// session of each size family, is printed at the end.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_host.h"
#include "bench/event_measure.h"
#include "bench/sessions.h"

namespace {

std::vector<bench::EventResult> results;
bench::EventMeasurement* measurement = nullptr;

void eventBenchmark(benchmark::State& state, const std::string& name) {
    bench::EventMeasurement& m = *measurement;
    m.start(name);
    for (auto _ : state) state.SetIterationTime(m.iterate() / 1e9);
    const bench::EventResult r = m.finish();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(r.bytes));
    state.counters["out_bytes"] = double(r.bytes);
    state.counters["ns_per_byte"] = r.pluginNs / double(r.bytes);
    state.counters["baseline_ns"] = r.baselineNs;
    state.counters["ratio"] = r.baselineNs > 0 ? r.pluginNs / r.baselineNs : 0;
    state.counters["host_ns"] = r.hostNs;
    state.counters["own_ratio"] = r.baselineNs > 0 ? r.ownNs / r.baselineNs : 0;
    bench::keepResult(results, r);
}

// The floor under every large event: memory the process has not touched
// before, per byte (bench::firstTouchNs).
void firstTouch(benchmark::State& state) {
    const std::size_t bytes = std::size_t(state.range(0)) << 20;
    std::vector<double> times;
    for (auto _ : state) {
        times.push_back(bench::firstTouchNs(bytes));
        state.SetIterationTime(times.back() / 1e9);
    }
    state.counters["ns_per_byte"] = bench::median(times) / double(bytes);
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchHost host;
    bench::EventMeasurement events(host);
    measurement = &events;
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
    events.release();
    bench::printSummary(results);
    return 0;
}
