// Reads a log in batches of blocks and works on the blocks of a batch side by
// side, handing the results on in the log's order. A batch holds a few
// megabytes of blocks (or one larger block), so memory stays within that and
// the largest block, whatever the log's length.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <vector>

#if defined(_GLIBCXX_HAS_GTHREADS) || !defined(__GLIBCXX__)
#include <thread>
#define TRACEWELL_LOGS_THREADS 1
#endif

#include "model/action_model.h"
#include "tools/logs/log_reader.h"

namespace logs {

// What one worker keeps between the blocks it reads: the runtime ids of the
// events it has read.
struct Worker {
    simhost::RuntimeIdRegistry runtimeIds;
};

inline constexpr std::size_t batchBytes = 4 << 20;
inline constexpr std::size_t batchBlocks = 4096;

// One per processor, at most 16; TRACEWELL_LOGS_THREADS sets another number.
inline unsigned workerCount() {
#ifdef TRACEWELL_LOGS_THREADS
    unsigned n = std::thread::hardware_concurrency();
    if (const char* set = std::getenv("TRACEWELL_LOGS_THREADS")) n = unsigned(std::strtoul(set, nullptr, 10));
    return std::clamp(n, 1u, 16u);
#else
    return 1;
#endif
}

// For each block read, `make(Block&&)` gives a Job or none (the block is
// not wanted); `work(Job&, Worker&)` runs on some worker for each Job, then
// `emit(Job&)` for each, in the log's order, on the calling thread.
template <class Job, class Make, class Work, class Emit>
void forEachJob(LogReader& reader, std::vector<Worker>& workers, Make make, Work work, Emit emit) {
    std::vector<Job> batch;
    bool more = true;
    // A block that would take a batch past its size starts the next one, so
    // a large block is worked on alone.
    std::optional<Job> carried;
    std::size_t carriedBytes = 0;
    while (more || carried) {
        batch.clear();
        std::size_t bytes = 0;
        if (carried) {
            bytes = carriedBytes;
            batch.push_back(std::move(*carried));
            carried.reset();
        }
        Block block;
        while (more && bytes < batchBytes && batch.size() < batchBlocks) {
            if (!reader.next(block)) {
                more = false;
                break;
            }
            const std::size_t size = block.bytes.size();
            std::optional<Job> job = make(std::move(block));
            block = Block{};
            if (!job) continue;
            if (!batch.empty() && bytes + size > batchBytes) {
                carried = std::move(job);
                carriedBytes = size;
                break;
            }
            bytes += size;
            batch.push_back(std::move(*job));
        }
        const std::size_t threads = std::min<std::size_t>(workers.size(), batch.size());
        if (threads <= 1) {
            for (Job& job : batch) work(job, workers[0]);
        } else {
#ifdef TRACEWELL_LOGS_THREADS
            std::atomic<std::size_t> next{0};
            std::exception_ptr failure;
            std::atomic<bool> failed{false};
            std::vector<std::thread> pool;
            for (std::size_t t = 0; t < threads; ++t) {
                pool.emplace_back([&, t] {
                    try {
                        for (std::size_t i; (i = next++) < batch.size();) work(batch[i], workers[t]);
                    } catch (...) {
                        if (!failed.exchange(true)) failure = std::current_exception();
                    }
                });
            }
            for (std::thread& thread : pool) thread.join();
            if (failure) std::rethrow_exception(failure);
#endif
        }
        for (Job& job : batch) emit(job);
    }
}

// forEachJob of a Job built from each block (Job{block}) that `wanted` keeps.
template <class Job, class Wanted, class Work, class Emit>
void forEachBlock(LogReader& reader, std::vector<Worker>& workers, Wanted wanted, Work work, Emit emit) {
    forEachJob<Job>(
        reader, workers,
        [&](Block&& block) -> std::optional<Job> {
            if (!wanted(static_cast<const Block&>(block))) return std::nullopt;
            return Job(std::move(block));
        },
        work, emit);
}

}  // namespace logs
