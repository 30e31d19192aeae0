// The measurement of one host event, shared by the benchmark drivers (the one
// over Google Benchmark and the stand-alone one): the iteration itself, the
// medians taken over the iterations, the baseline and the summary table. A
// driver only decides how many iterations a session gets.
//
// One iteration delivers the event to the plug-in and then appends the very
// bytes the plug-in wrote to the two logs with one open, one write and one
// close per log, the physical limit of the same work. Both are timed in the
// same iteration, one after the other, so that they see the same disk and the
// same page cache.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "bench/bench_host.h"

namespace bench {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values);
double nanoseconds(Clock::duration d);

// One session's figures, medians of its iterations.
struct EventResult {
    std::string name;
    std::size_t bytes = 0;  // both blocks
    double pluginNs = 0;
    double baselineNs = 0;
    std::size_t iterations = 0;
    double hostNs = 0;  // of the plug-in's time, inside the simulated host's calls
    double ownNs = 0;   // the plug-in's time without those
};

class EventMeasurement {
public:
    explicit EventMeasurement(BenchHost& host) : host_(host) {}
    ~EventMeasurement() { release(); }
    EventMeasurement(const EventMeasurement&) = delete;
    EventMeasurement& operator=(const EventMeasurement&) = delete;

    // Starts a run of the session `name`: builds and lends its event unless
    // it is the one already loaded (a driver may run a session more than
    // once while it settles the iteration count, and the big events take
    // long to build), and forgets the samples of any earlier run.
    void start(const std::string& name);
    // One iteration; gives the plug-in's time of it in nanoseconds.
    double iterate();
    // The figures of the iterations since start(); the host's calls are no
    // longer timed after it.
    EventResult finish();
    // Ends the loan of the loaded event.
    void release();

private:
    void load(const std::string& name);

    BenchHost& host_;
    std::string name_;
    TypeId event_ = 0;
    DescriptorHandle descriptor_ = nullptr;
    std::string jsBlock_, vbBlock_;

    std::vector<double> total_, plugin_, baseline_, inHost_;
    bool timeHost_ = false;
};

// Keeps the latest result of each session, in the order they first ran.
void keepResult(std::vector<EventResult>& results, const EventResult& result);

// The table of every session: plug-in, baseline, ratio, the host's share, the
// plug-in's own share, and the per-byte cost relative to the first session of
// each size family.
void printSummary(const std::vector<EventResult>& results);

// What the machine charges for memory the process has not touched before: a
// buffer of `bytes` allocated, written once and freed, in nanoseconds. Every
// large event's lines are such memory, so this sets a floor under the
// plug-in's time that no code of its own can go below (see docs/performance.md).
double firstTouchNs(std::size_t bytes);

}  // namespace bench
