// The commands of tracewell-logs, one file each. Each returns the exit
// status; a log that cannot be read throws LogError, an output that cannot
// be opened OutputError, a selection the log does not have SelectionError.
#pragma once

#include <string>

#include "tools/logs/arguments.h"
#include "tools/logs/log_reader.h"

namespace logs {

// A selection that names a block or an event id the log does not have.
struct SelectionError {
    std::string message;
};

int listLog(LogReader& reader);
// `otherPath`, when not empty, is the log whose events are compared with
// `reader`'s block by block: given on the command line (`otherGiven`: one
// that cannot be read throws LogError) or found beside (reported).
int checkLog(LogReader& reader, const std::string& otherPath, bool otherGiven);
// `vbBeside`, when not empty, is the VBScript log beside the JavaScript log
// `reader` reads: it alone shows the data and text numbers.
int writeSessionFile(LogReader& reader, const Arguments& a, const std::string& vbBeside);
// `shownLog` is the log's name as the script's header gives it.
int writeScript(LogReader& reader, const Arguments& a, const std::string& shownLog);

}  // namespace logs
