// The parts of session and script that are not templates.
#include "tools/logs/selected_blocks.h"

#include <filesystem>
#include <system_error>

namespace logs {

bool checkSelectionAfter(const LogReader& reader, const Selection& selection) {
    if (selection.ranges.empty() && !selection.selectsIds()) return false;
    std::error_code error;
    // This overload does not throw: a path whose status cannot be read counts as not regular, so
    // its selection is checked by finishSelectionCheck after the one reading.
    if (!std::filesystem::is_regular_file(reader.path(), error)) return true;
    const std::string fault = selectionFault(selection, readLogContents(reader.path(), selection, reader.codePage()));
    if (!fault.empty()) throw SelectionError{reader.path() + ": " + fault};
    return false;
}

void finishSelectionCheck(const LogReader& reader, const Selection& selection, const LogContents* contents) {
    // Null when checkSelectionAfter returned false: the selection names no blocks or ids, or it
    // has already passed against a first reading of the log.
    if (!contents) return;
    const std::string fault = selectionFault(selection, *contents);
    if (!fault.empty()) throw SelectionError{reader.path() + ": " + fault};
}

int finished(OutputFile& output, const Arguments& a, const char* what, bool leftOut) {
    if (!output.commit()) {
        std::fprintf(stderr, "tracewell-logs: %s: cannot write the %s: %s\n", a.output.empty() ? "<stdout>" : a.output.c_str(),
                     what, output.error().c_str());
        return 2;
    }
    return leftOut ? 1 : 0;
}

}  // namespace logs
