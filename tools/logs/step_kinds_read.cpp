/*
 * Goes through the log once with a reader of its own and sorts the kept steps into kinds. Each
 * worker reduces its step to a shape and leaves it in a shared map under the block index; the
 * ordered callback moves the shapes on to the kinds in script order, and the kinds are named once
 * the read is over.
 */
#include "tools/logs/step_kinds_read.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "tools/logs/selected_blocks.h"

#ifdef TRACEWELL_LOGS_THREADS
#include <mutex>
#endif

namespace logs {

StepKinds readStepKinds(const LogReader& given, const Arguments& a, const NamesTable* names) {
    std::error_code error;
    // The overload with an error code does not throw, so a missing path ends in the message below
    // just as a pipe does.
    if (!std::filesystem::is_regular_file(given.path(), error))
        throw LogError{given.path() + ": --reuse reads the log twice (first the kinds of the steps, then the "
                                      "steps), and this log can be read only once: give it as a file"};
    LogReader reader(given.path(), given.codePage());
    StepKinds kinds;
    // Each step's shape, from its worker to its place in order; steps that
    // --collapse or --last drop go when a later one takes its place.
#ifdef TRACEWELL_LOGS_THREADS
    std::mutex mutex;
    auto alone = [&](const auto& f) {
        const std::lock_guard<std::mutex> lock(mutex);
        f();
    };
#else
    auto alone = [&](const auto& f) { f(); };
#endif
    std::map<uint64_t, StepShape> shapes;
    readSelected(
        reader, a.selection, nullptr,
        [&](Selected& s, Worker& worker) {
            StepShape shape = stepShape(s.parsed.event, worker.runtimeIds, shapeMode(a, s.parsed), names);
            alone([&] { shapes[s.block.index] = std::move(shape); });
            if (!a.selection.collapse) s.parsed.event = simhost::Event{};
        },
        [&](Selected& s) {
            alone([&] {
                // With 4, 5 and 7 waiting and step 5 placed, this is the entry of 7: the one
                // before it is step 5's own, and the erase drops 4, which was not placed, along
                // with 5.
                const auto end = shapes.upper_bound(s.block.index);
                if (end != shapes.begin() && std::prev(end)->first == s.block.index)
                    kinds.add(s.block.index, std::move(std::prev(end)->second));
                shapes.erase(shapes.begin(), end);
            });
        },
        true);
    kinds.finish();
    return kinds;
}

}  // namespace logs
