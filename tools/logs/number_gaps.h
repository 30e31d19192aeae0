// The variable numbers missing between the blocks of a log. The plug-in
// numbers the desc, list, ref, data and text variables on across a whole run
// of the editor, and an event it drops takes its numbers too; a session read
// back from the log holds, in each such place, a numbersTaken record
// (docs/session-format.md), so that a replay numbers the blocks after it as
// the log does.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/action_model.h"

namespace logs {

struct NumberGaps {
    // For the index of the block a record goes before, the numbers it takes.
    std::map<uint64_t, simhost::NumbersTaken> records;
    // One message per gap that no record can take (past the bounds of
    // model/session_file.h, or of list, ref, data or text numbers where no
    // desc numbers are missing): "LOG:LINE: block N: ...".
    std::vector<std::string> refused;
};

// Reads the log at `path` (in `codePage`, as LogReader takes it) and, where
// it is the JavaScript log and `vbPath` is not empty, the VBScript log
// beside it, which alone shows the data and text numbers. Throws LogError as
// LogReader does.
NumberGaps numberGaps(const std::string& path, uint32_t codePage, const std::string& vbPath);

}  // namespace logs
