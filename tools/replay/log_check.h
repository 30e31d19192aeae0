// What a replay left in the two logs. The plug-in stays silent when a block
// cannot be written, as it must inside the host; the tool can tell afterwards
// by counting the blocks each log gained against the events it delivered, and
// by looking at the folder and the file to say why some are missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace replay {

enum class Log { JavaScript, VBScript };

// "TracewellJS.log" or "TracewellVB.log".
const char* logFileName(Log log);
// "JavaScript" or "VBScript".
const char* logLanguage(Log log);

// The header line that opens every block of `log`, its CR LF included.
std::string blockHeader(Log log);

// Where the plug-in of this process appends `log` (UTF-8): the folder of
// pluginLogFolder() and the file name. None where the plug-in has nowhere to
// write.
std::optional<std::string> logPath(Log log);

// The number of blocks in `bytes`: lines that are exactly `header`, fed in
// pieces of any size, one after the other, from the start of a line.
class BlockCounter {
public:
    explicit BlockCounter(std::string header) : header_(std::move(header)) {}
    void feed(std::string_view bytes);
    size_t blocks() const { return blocks_; }

private:
    std::string header_;
    size_t matched_ = 0;     // bytes of the header seen so far on this line
    bool atLineStart_ = true;
    size_t blocks_ = 0;
};

// One log, looked at before the events and counted after them.
class LogWatch {
public:
    // Notes where `log` is and how long it is now.
    explicit LogWatch(Log log);

    Log log() const { return log_; }
    const std::optional<std::string>& path() const { return path_; }

    // The blocks the log has gained since it was first looked at.
    size_t blocksGained() const;

    // Why blocks owed to the log did not reach it, as a reader should be
    // told: the folder or the file and what is wrong with it; for a log that
    // looks writable, the folder's free space and what a test write beside
    // the log meets.
    std::string whyNotWritten() const;

private:
    Log log_;
    std::optional<std::string> path_;
    uint64_t sizeBefore_ = 0;
};

// What one log's count says after a replay.
struct LogTally {
    std::string summary;    // "2 of 3 to the JavaScript log"
    std::string complaint;  // empty when the log holds what it is owed
    bool whole = false;     // a block for every event: nothing to report at all
};

// `log`'s count against `events` delivered blocks, of which the plug-in
// drops `droppedByRule` by its rules: those are no fault of the log. A log
// that grew by more than this replay wrote had another writer meanwhile, and
// its count then shows nothing about this replay's blocks.
LogTally tallyLog(const LogWatch& log, size_t events, size_t droppedByRule);

}  // namespace replay
