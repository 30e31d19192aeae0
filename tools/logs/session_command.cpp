// tracewell-logs session: the events of the blocks as a session file.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "model/session_file.h"
#include "tools/logs/commands.h"
#include "tools/logs/number_gaps.h"
#include "tools/logs/selected_blocks.h"

namespace logs {

int writeSessionFile(LogReader& reader, const Arguments& a, const std::string& vbBeside) {
    std::optional<LogContents> contents;
    if (checkSelectionAfter(reader, a.selection)) contents.emplace();
    OutputFile output(a.output);
    bool any = false;
    auto write = [&](std::string_view item) {
        output.write(any ? simhost::sessionText::between : simhost::sessionText::head);
        output.write(simhost::sessionText::indent);
        output.write(item);
        any = true;
    };
    const NumberGaps gaps = a.selection.any() ? NumberGaps{} : numberGaps(reader.path(), reader.codePage(), vbBeside);
    for (const std::string& message : gaps.refused) std::fprintf(stderr, "tracewell-logs: %s\n", message.c_str());
    auto record = gaps.records.begin();
    const uint64_t unreadable = readSelected(
        reader, a.selection, contents ? &*contents : nullptr,
        [&](Selected& s, Worker& worker) {
            s.text = simhost::writeEvent(s.parsed.event, worker.runtimeIds);
            // With --collapse the event is compared with the next; otherwise
            // only its text is needed from here on.
            if (!a.selection.collapse) s.parsed.event = simhost::Event{};
        },
        [&](Selected& s) {
            // Also the records of blocks left out as unreadable, in their place.
            for (; record != gaps.records.end() && record->first <= s.block.index; ++record)
                write(simhost::writeNumbersTaken(record->second));
            write(s.text);
        });
    // Those after the last block read.
    for (; record != gaps.records.end(); ++record) write(simhost::writeNumbersTaken(record->second));
    output.write(any ? simhost::sessionText::tail : simhost::sessionText::empty);
    finishSelectionCheck(reader, a.selection, contents ? &*contents : nullptr);
    return finished(output, a, "session", unreadable != 0 || !gaps.refused.empty());
}

}  // namespace logs
