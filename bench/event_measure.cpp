#include "bench/event_measure.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/sessions.h"

namespace bench {

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double nanoseconds(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

void EventMeasurement::load(const std::string& name) {
    if (name_ == name) return;
    release();
    BenchSession session = makeSession(name);
    name_ = name;
    event_ = session.event.id;
    if (session.event.descriptor) descriptor_ = host_.lend(std::move(*session.event.descriptor));
    // The blocks of one delivery, captured once for the baseline; this is
    // also the warm-up run.
    host_.truncateLogs();
    host_.deliver(event_, descriptor_);
    jsBlock_ = readFile(host_.jsLog());
    vbBlock_ = readFile(host_.vbLog());
}

void EventMeasurement::release() {
    if (descriptor_) host_.endLoan(descriptor_);
    descriptor_ = nullptr;
    name_.clear();
    event_ = 0;
    jsBlock_.clear();
    vbBlock_.clear();
}

void EventMeasurement::start(const std::string& name) {
    load(name);
    total_.clear();
    plugin_.clear();
    baseline_.clear();
    inHost_.clear();
    timeHost_ = false;
}

double EventMeasurement::iterate() {
    // Every other iteration times the host's calls, and only those give the
    // host's share: reading the clock around each call costs time of its
    // own, which the plug-in's figure must not carry.
    timeHost_ = !timeHost_;
    host_.host().setCallTiming(timeHost_);
    host_.truncateLogs();
    const uint64_t hostBefore = host_.host().callNanos();
    const auto t0 = Clock::now();
    host_.deliver(event_, descriptor_);
    const auto t1 = Clock::now();
    if (timeHost_) {
        inHost_.push_back(double(host_.host().callNanos() - hostBefore));
        // The plug-in's share of a timed iteration, for the medians below.
        plugin_.push_back(nanoseconds(t1 - t0) - inHost_.back());
    }

    host_.truncateLogs();
    const auto t2 = Clock::now();
    appendBaseline(host_.jsLog(), jsBlock_);
    appendBaseline(host_.vbLog(), vbBlock_);
    const auto t3 = Clock::now();

    if (!timeHost_) total_.push_back(nanoseconds(t1 - t0));
    baseline_.push_back(nanoseconds(t3 - t2));
    return nanoseconds(t1 - t0);
}

EventResult EventMeasurement::finish() {
    host_.host().setCallTiming(false);
    EventResult r;
    r.name = name_;
    r.bytes = jsBlock_.size() + vbBlock_.size();
    r.iterations = baseline_.size();
    // A single iteration is timed with the host's calls: then its total is
    // all there is.
    r.hostNs = median(inHost_);
    r.pluginNs = total_.empty() ? median(plugin_) + r.hostNs : median(total_);
    // Reading the clock inside the timed iterations made them longer, so the
    // plug-in's own share is taken from the untimed ones.
    r.ownNs = r.pluginNs - r.hostNs;
    r.baselineNs = median(baseline_);
    return r;
}

void keepResult(std::vector<EventResult>& results, const EventResult& result) {
    auto found = std::find_if(results.begin(), results.end(),
                              [&](const EventResult& r) { return r.name == result.name; });
    if (found == results.end()) results.push_back(result);
    else *found = result;
}

namespace {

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

}  // namespace

void printSummary(const std::vector<EventResult>& results) {
    if (results.empty()) return;
    std::printf("\n%-20s %12s %6s %10s %10s %7s %10s %7s %9s %9s %9s\n", "session", "output", "iters",
                "plug-in", "baseline", "ratio", "in host", "own", "ns/B", "base ns/B", "vs first");
    std::string family;
    double firstPerByte = 0;
    for (const EventResult& r : results) {
        const double perByte = r.pluginNs / double(r.bytes);
        if (familyOf(r.name) != family) {
            family = familyOf(r.name);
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

double firstTouchNs(std::size_t bytes) {
    const auto t0 = Clock::now();
    std::unique_ptr<char[]> buffer(new char[bytes]);
    std::memset(buffer.get(), 1, bytes);
    // Keeps the compiler from dropping the writes to a buffer nobody reads.
    asm volatile("" : : "r"(buffer.get()) : "memory");
    buffer.reset();
    const auto t1 = Clock::now();
    return nanoseconds(t1 - t0);
}

}  // namespace bench
