// The variable numbers missing between the blocks of a log, and the events
// that take them again in a replay. The plug-in numbers the desc, list, ref,
// data and text variables on across a whole run of the editor, and an event
// it drops takes its numbers too; a session read back from the log holds, in
// each such place, a number keeper: an event the plug-in drops after it has
// taken the missing numbers, so that the blocks after it get the numbers they
// have in the log.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "simhost/action_model.h"
#include "tools/logs/block_parse.h"

namespace logs {

// The most numbers of one kind a keeper takes. A keeper holds one value per
// number, so a larger gap (the start of a log cut away, a number edited by
// hand) would make a session of any size; a day's dropped events, a few
// thousand of them, stay well below.
inline constexpr int32_t maxNumberGap = 100000;

struct NumberGaps {
    // For the index of the block a keeper goes before, the numbers it takes.
    std::map<uint64_t, Counters> keepers;
    // One message per gap larger than maxNumberGap, which no keeper takes:
    // "LOG:LINE: block N: ...".
    std::vector<std::string> refused;
};

// Reads the JavaScript log at `jsPath` and, where `vbPath` is not empty, the
// VBScript log beside it, which alone shows the data and text numbers. Throws
// LogError as LogReader does.
NumberGaps numberGaps(const std::string& jsPath, const std::string& vbPath);

// The keeper that takes `taken` numbers of each kind.
simhost::Event numberKeeper(const Counters& taken);

}  // namespace logs
