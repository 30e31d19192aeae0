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
int checkLog(LogReader& reader);
// `reader` reads the JavaScript log; `vbReader`, when not null, the
// VBScript log beside it.
int writeSessionFile(LogReader& reader, const Arguments& a, LogReader* vbReader);
// `shownLog` is the log's name as the script's header gives it.
int writeScript(LogReader& reader, const Arguments& a, const std::string& shownLog);

}  // namespace logs
