// What session and script share: the selected blocks read in order, the
// selection checked before anything is written, the output committed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tools/logs/arguments.h"
#include "tools/logs/block_batches.h"
#include "tools/logs/block_parse.h"
#include "tools/logs/commands.h"
#include "tools/logs/log_place.h"
#include "tools/logs/log_reader.h"
#include "tools/logs/output_file.h"
#include "tools/logs/selection.h"

namespace logs {

// One selected block read by a worker, with what the command makes of it.
struct Selected {
    explicit Selected(Block&& b) : block(std::move(b)) {}
    Block block;
    ParsedBlock parsed;
    const simhost::RuntimeIdRegistry* runtimeIds = nullptr;
    std::string text;  // the event's session line, or the script's step
    std::string call;
    // Where a filter names a target's class: the event's target, and whether
    // the selection keeps it.
    std::optional<EventTarget> target;
    bool kept = true;
};

// Reads the selected blocks of the log, in its own language:
// `make(Selected&, Worker&)` runs on a
// worker for each block read, `emit(Selected&)` in order for those that
// --collapse and --last keep. Returns the number of blocks that could not be
// read (reported, unless `quiet`, and left out).
template <class Make, class Emit>
uint64_t readSelected(LogReader& reader, const Selection& selection, LogContents* contents, Make make, Emit emit,
                      bool quiet = false) {
    std::vector<Worker> workers(workerCount());
    SelectionQueue<Selected> queue(selection, [&](Selected& s) { emit(s); });
    uint64_t unreadable = 0;
    std::unordered_set<std::u16string> seen;
    // A block whose id cannot be read is taken, and reported as unreadable.
    auto wanted = [&](const Block& block) {
        std::u16string id;
        const bool hasId = (contents || selection.selectsIds()) && eventIdText(block.bytes, reader.language(), id);
        if (contents) {
            contents->blocks = block.index;
            if (hasId && seen.insert(id).second) contents->ids.push_back(id);
        }
        if (!selection.wanted(block.index)) return false;
        return !selection.selectsIds() || !hasId || selection.keptId(id);
    };
    auto work = [&](Selected& s, Worker& worker) {
        s.parsed = parseBlock(s.block.bytes, reader.language(), worker.runtimeIds);
        s.runtimeIds = &worker.runtimeIds;
        if (s.parsed.ok && selection.selectsTargets()) {
            s.target = eventTarget(s.parsed.event, worker.runtimeIds);
            s.kept = selection.kept(*s.target);
        }
        if (s.parsed.ok && s.kept) make(s, worker);
        // Only the results are kept from here on, not the block's text.
        s.block.bytes = std::string();
    };
    forEachBlock<Selected>(reader, workers, wanted, work, [&](Selected& s) {
        if (contents && s.target) noteTarget(*contents, *s.target);
        if (!s.kept) return;
        if (quiet) s.parsed.warnings.clear();
        for (const BlockWarning& warning : s.parsed.warnings)
            std::fprintf(stderr, "tracewell-logs: %s:%llu: block %llu: %s\n", reader.path().c_str(),
                         static_cast<unsigned long long>(s.block.firstLine + warning.line - 1),
                         static_cast<unsigned long long>(s.block.index), warning.what.c_str());
        if (!s.parsed.ok) {
            ++unreadable;
            if (quiet) return;
            std::fprintf(stderr, "tracewell-logs: %s: block %llu left out: %s\n",
                         logPlace(reader.path(), s.block.firstLine + s.parsed.errorLine - 1, s.parsed.errorColumn).c_str(),
                         static_cast<unsigned long long>(s.block.index), s.parsed.error.c_str());
            return;
        }
        queue.push(std::move(s), [](const Selected& a, const Selected& b) {
            return sameTarget(a.parsed.event, *a.runtimeIds, b.parsed.event, *b.runtimeIds);
        });
    });
    queue.finish();
    return unreadable;
}

// Reads the log through once before anything is written, where the selection
// names blocks or ids: a fault in it then leaves no output at all. A log
// that is not a regular file (a pipe) can be read only once; its contents
// are gathered as it is read, and true says so. Throws SelectionError.
bool checkSelectionAfter(const LogReader& reader, const Selection& selection);

// The end of the check of a log read once: before the output is committed.
void finishSelectionCheck(const LogReader& reader, const Selection& selection, const LogContents* contents);

// The end of session and script: the output in place, or exit 2 when it
// could not be written whole (and then a file at -o is left as it was); else
// exit 1 when something of the log was left out.
int finished(OutputFile& output, const Arguments& a, const char* what, bool leftOut);

}  // namespace logs
