/*
 * Finds out how many blocks a log gained during a replay and, when some are missing, what on disk
 * could explain it. A LogWatch has to be built before the events are delivered: its constructor
 * records the log's size, and blocksGained() later reads from that offset through a BlockCounter.
 * tallyLog() sets the count against the events and asks whyNotWritten() for a reason if the log
 * fell short. That diagnosis describes the disk as it is when asked, not as it was when a block
 * was lost.
 */
#include "tools/replay/log_check.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/platform.h"
#include "sysio/files.h"
#include "tools/replay/desktop_folder.h"

namespace replay {

namespace {

namespace fs = std::filesystem;

std::string errorText(int error) { return error ? std::strerror(error) : "unknown error"; }

int processId() {
#ifdef _WIN32
    return _getpid();
#else
    return int(::getpid());
#endif
}

// Opens the existing file for appending, as the plug-in does, and closes it
// again without writing; 0, or why it cannot be opened.
int openForAppend(const fs::path& file) {
    errno = 0;
#ifdef _WIN32
    std::FILE* f = _wfopen(file.c_str(), L"ab");
#else
    // Mode "ab" creates a missing file, so whyNotWritten() calls this after it has seen that the
    // file exists.
    std::FILE* f = std::fopen(file.c_str(), "ab");
#endif
    // 0 means success to the callers, so a failure that left errno at 0 must still return some
    // error.
    if (!f) return errno ? errno : EACCES;
    std::fclose(f);
    return 0;
}

// 0 when a file can be created in `folder`, or why not.
int folderWritable(const fs::path& folder) {
    errno = 0;
#ifdef _WIN32
    const int result = _waccess(folder.c_str(), 2);
#else
    // Creating an entry in a directory takes search permission as well as write permission, hence
    // X_OK.
    const int result = ::access(folder.c_str(), W_OK | X_OK);
#endif
    return result == 0 ? 0 : (errno ? errno : EACCES);
}

std::string plural(size_t n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// "512 bytes", "3.5 MiB": a size as a reader takes it in.
std::string byteText(uintmax_t bytes) {
    if (bytes < 1024) return plural(size_t(bytes), "byte");
    const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = double(bytes) / 1024;
    size_t unit = 0;
    // 3670016 bytes become 3584, then 3.5 with unit 1, printed as "3.5 MiB"; 65536 bytes stop at
    // 64 and print as "64 KiB". The bound on unit keeps the index inside the table.
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, value < 10 ? "%.1f %s" : "%.0f %s", value, units[unit]);
    return text;
}

// What kind of thing a log's path leads to, when it is not a regular file.
std::string kindOf(fs::file_type type) {
    switch (type) {
    case fs::file_type::fifo:
        return "a named pipe";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::character:
        return "a character device";
    case fs::file_type::block:
        return "a block device";
    default:
        return "something other than a file";
    }
}

// " (a link to TARGET)" when `file` is a symbolic link, else "".
std::string linkTarget(const fs::path& file) {
    std::error_code error;
    // symlink_status looks at the link itself; status would follow it and report the target's
    // type.
    if (!fs::is_symlink(fs::symlink_status(file, error))) return "";
    const fs::path target = fs::read_symlink(file, error);
    if (error) return " (a link)";
    const std::u8string text = target.u8string();
    return " (a link to " + std::string(text.begin(), text.end()) + ")";
}

// About the size of a large event's block: room a disk that turned the
// plug-in's append away would not have.
constexpr uintmax_t probeBytes = 64 * 1024;

// Writes probeBytes into a fresh file in `folder` and removes it again,
// without touching the logs: 0, or the system's error.
int probeWrite(const fs::path& folder) {
    // The process id keeps two replays running at once from choosing the same name.
    const fs::path probe = folder / (".tracewell-replay-probe-" + std::to_string(processId()));
    errno = 0;
#ifdef _WIN32
    const int fd = _wopen(probe.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    // With O_EXCL the open fails if the name is taken, and the return below then leaves that
    // existing file neither overwritten nor removed.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
#endif
    if (fd < 0) return errno ? errno : EACCES;
    const std::vector<char> zeros(64 * 1024);
    int why = 0;
    for (uintmax_t written = 0; written < probeBytes && !why;) {
        // A write may take fewer bytes than it is offered, so the loop goes on with what remains
        // of probeBytes.
        const unsigned chunk = unsigned(std::min<uintmax_t>(zeros.size(), probeBytes - written));
#ifdef _WIN32
        const int n = _write(fd, zeros.data(), chunk);
#else
        const ssize_t n = ::write(fd, zeros.data(), chunk);
        // An interrupted write is no disk error: why stays 0 and the same chunk is tried again.
        if (n < 0 && errno == EINTR) continue;
#endif
        if (n <= 0) why = errno ? errno : EIO;
        else written += uintmax_t(n);
    }
#ifdef _WIN32
    if (_close(fd) != 0 && !why) why = errno ? errno : EIO;
#else
    // Some file systems report a failed write as late as close, so its result counts too, unless
    // an earlier error is already held.
    if (::close(fd) != 0 && !why) why = errno ? errno : EIO;
#endif
    std::error_code ignored;
    fs::remove(probe, ignored);
    return why;
}

}  // namespace

const char* logFileName(Log log) { return log == Log::JavaScript ? platform::javaScriptLogName : platform::vbScriptLogName; }

const char* logLanguage(Log log) { return log == Log::JavaScript ? "JavaScript" : "VBScript"; }

// 60 bytes for JavaScript (3 + 55 + 2) and 61 for VBScript. BlockCounter compares byte for byte,
// so a change here without the same change in what the plug-in writes would make the counts drop
// to zero.
std::string blockHeader(Log log) {
    return std::string(log == Log::JavaScript ? "// " : "REM ") + std::string(55, '=') + "\r\n";
}

std::optional<std::string> logPath(Log log) {
    std::optional<std::string> folder = pluginLogFolder();
    // No separator is added, so the folder text has to end with its own. whyNotWritten() relies on
    // the name being the exact tail of the path.
    if (folder) *folder += logFileName(log);
    return folder;
}

// Works as a small state machine whose state outlives the call: matched_ counts header bytes
// matched on the current line, and atLineStart_ turns false once that line is known to differ. A
// header split 20 and 40 bytes across two pieces is therefore still counted once.
void BlockCounter::feed(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        if (!atLineStart_) {
            const void* feed = std::memchr(p, '\n', size_t(end - p));
            // The rest of the piece belongs to a line already ruled out; atLineStart_ stays false,
            // so the next piece goes on skipping.
            if (!feed) return;
            p = static_cast<const char*>(feed) + 1;
            atLineStart_ = true;
            matched_ = 0;
            continue;
        }
        while (p < end && matched_ < header_.size() && *p == header_[matched_]) {
            ++p;
            ++matched_;
        }
        // Tested before the end of the piece, so that a header finishing exactly there is counted
        // now.
        if (matched_ == header_.size()) {
            ++blocks_;  // the header ends with its line feed: the next line starts here
            matched_ = 0;
            continue;
        }
        if (p == end) return;  // the line may still turn out a header in the next piece
        // Not a header; the byte that differs is looked at again, as it may end the line.
        atLineStart_ = false;
        matched_ = 0;
    }
}

LogWatch::LogWatch(Log log) : log_(log), path_(logPath(log)) {
    if (!path_) return;
    std::error_code error;
    const fs::path file = sysio::fsPath(*path_);
    // A log that is missing or not a regular file leaves sizeBefore_ at 0, so one created during
    // the replay is counted from its first byte.
    if (fs::is_regular_file(file, error)) {
        const uintmax_t size = fs::file_size(file, error);
        if (!error) sizeBefore_ = size;
    }
}

size_t LogWatch::blocksGained() const {
    if (!path_) return 0;
    const fs::path file = sysio::fsPath(*path_);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return 0;
    const uintmax_t size = fs::file_size(file, error);
    // A log that shrank or was replaced by a shorter one has no known starting point and counts as
    // no gain.
    if (error || size <= sizeBefore_) return 0;
    std::ifstream in(file, std::ios::binary);
    if (!in || !in.seekg(std::streamoff(sizeBefore_))) return 0;
    BlockCounter counter(blockHeader(log_));
    std::vector<char> buffer(1 << 20);
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        // The last read usually comes up short and sets the stream's fail state, yet gcount()
        // still tells how many bytes arrived; they must be fed before the loop tests the stream.
        counter.feed(std::string_view(buffer.data(), size_t(in.gcount())));
    }
    return counter.blocks();
}

std::string LogWatch::whyNotWritten() const {
    if (!path_)
        return "no desktop folder is known (neither XDG_DESKTOP_DIR nor HOME is set), "
               "so the plug-in had nowhere to write it";
    const std::string& path = *path_;
    std::string folderText = path.substr(0, path.size() - std::strlen(logFileName(log_)));
    // Drops the trailing separator for the messages, except where it is the whole root: "/" and
    // "C:\" stay as they are, since "C:" alone would mean the current folder of that drive.
    if (folderText.size() > 1 && (folderText.back() == '/' || folderText.back() == '\\') &&
        folderText[folderText.size() - 2] != ':')
        folderText.pop_back();
    const fs::path file = sysio::fsPath(path);
    const fs::path folder = sysio::fsPath(folderText);

    std::error_code error;
    const fs::file_status folderStatus = fs::status(folder, error);
    if (!fs::exists(folderStatus))
        return "the desktop folder " + folderText + " cannot be used: " +
               (error ? error.message() : std::string("it does not exist")) + "; check whether it exists";
    if (!fs::is_directory(folderStatus)) return "the desktop folder " + folderText + " is not a folder";

    // status follows links, so a link to a regular file passes as one, and a link to a pipe is
    // reported as a pipe with linkTarget() naming where it leads.
    const fs::file_status fileStatus = fs::status(file, error);
    if (fs::exists(fileStatus)) {
        if (fs::is_directory(fileStatus)) return path + " is a folder, not a file";
        if (!fs::is_regular_file(fileStatus))
            return path + " is " + kindOf(fileStatus.type()) + linkTarget(file) +
                   ", not a regular file; the plug-in appends only to regular files";
        if (const int why = openForAppend(file))
            return path + " cannot be written: " + errorText(why) + "; check whether the file is read-only";
    } else if (fileStatus.type() != fs::file_type::not_found) {
        // The lookup itself failed, so whether the file exists is unknown; error still holds the
        // reason from the status call.
        return path + " cannot be reached: " + error.message() + "; check the permissions of " + folderText;
    } else if (const int why = folderWritable(folder)) {
        // Asked just for a missing log, since appending to an existing one needs no write
        // permission on its folder.
        return "the desktop folder " + folderText + " is not writable: " + errorText(why) +
               "; check its permissions";
    }
    std::string text = path + (fs::exists(fileStatus) ? " is a regular file that opens for appending"
                                                      : " does not exist and can be created");
    const fs::space_info space = fs::space(folder, error);
    if (!error) text += ", the folder has " + byteText(space.available) + " free";
    // Permissions look fine by now, so real bytes are written to bring out what they cannot show,
    // such as a full disk or a quota.
    if (const int why = probeWrite(folder))
        return text + ", and a test write of " + byteText(probeBytes) + " there fails: " + errorText(why);
    return text + ", and a test write of " + byteText(probeBytes) +
           " there succeeds: what stopped the plug-in is not known (a disk full for a moment, or memory "
           "running out)";
}

// Needs droppedByRule <= events, or owed wraps around. With 5 events and 1 dropped, 4 are owed: a
// gain of 4 gives "4 of 5" with no complaint but whole false; a gain of 3 complains of 2 missing,
// 1 of them dropped by rule; a gain of 5 means another writer.
LogTally tallyLog(const LogWatch& log, size_t events, size_t droppedByRule) {
    const size_t gained = log.blocksGained();
    const size_t owed = events - droppedByRule;
    const std::string name = logFileName(log.log());
    const std::string to = std::string(" to the ") + logLanguage(log.log()) + " log";
    LogTally tally;
    tally.whole = gained == events;
    if (gained > owed) {
        // Needed when rule drops exist: gained can then equal events and still exceed owed, which
        // set whole to true above.
        tally.whole = false;
        tally.summary = plural(gained, "block") + ", more than this replay wrote," + to;
        tally.complaint = name + " grew by " + plural(gained, "block") + " while this replay wrote " +
                          std::to_string(owed) +
                          ": another writer appended to it at the same time, so its count cannot show whether "
                          "any block of this replay is missing";
        return tally;
    }
    tally.summary = std::to_string(gained) + " of " + std::to_string(events) + to;
    if (gained == owed) return tally;
    tally.complaint = name + " is missing " + std::to_string(events - gained) + " of " + plural(events, "block");
    if (droppedByRule)
        tally.complaint += " (" + std::to_string(droppedByRule) + " of them dropped by the plug-in by its rules)";
    // Reached with gained below owed, so the test write is made just for a log that fell short.
    tally.complaint += ": " + log.whyNotWritten();
    return tally;
}

}  // namespace replay
