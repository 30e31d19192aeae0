#include "tools/replay/log_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "tools/replay/desktop_folder.h"

namespace replay {

namespace {

namespace fs = std::filesystem;

// The folder names arrive as UTF-8 on every system; Windows wants them wide.
fs::path fromUtf8(const std::string& text) {
#ifdef _WIN32
    return fs::path(std::u8string(text.begin(), text.end()));
#else
    return fs::path(text);
#endif
}

std::string errorText(int error) { return error ? std::strerror(error) : "unknown error"; }

// Opens the existing file for appending, as the plug-in does, and closes it
// again without writing; 0, or why it cannot be opened.
int openForAppend(const fs::path& file) {
    errno = 0;
#ifdef _WIN32
    std::FILE* f = _wfopen(file.c_str(), L"ab");
#else
    std::FILE* f = std::fopen(file.c_str(), "ab");
#endif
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
    const int result = ::access(folder.c_str(), W_OK | X_OK);
#endif
    return result == 0 ? 0 : (errno ? errno : EACCES);
}

std::string plural(size_t n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

}  // namespace

const char* logFileName(Log log) { return log == Log::JavaScript ? "TracewellJS.log" : "TracewellVB.log"; }

const char* logLanguage(Log log) { return log == Log::JavaScript ? "JavaScript" : "VBScript"; }

std::string blockHeader(Log log) {
    return std::string(log == Log::JavaScript ? "// " : "REM ") + std::string(55, '=') + "\r\n";
}

std::optional<std::string> logPath(Log log) {
#ifdef _WIN32
    const char separator = '\\';
#else
    const char separator = '/';
#endif
    if (std::optional<std::string> desktop = desktopFolder()) {
        std::string path = std::move(*desktop);
        while (path.size() > 1 && (path.back() == '/' || path.back() == separator)) path.pop_back();
        return path + separator + logFileName(log);
    }
#ifdef _WIN32
    return std::string("C:\\") + logFileName(log);
#else
    return std::nullopt;
#endif
}

void BlockCounter::feed(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        if (!atLineStart_) {
            const void* feed = std::memchr(p, '\n', size_t(end - p));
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
    const fs::path file = fromUtf8(*path_);
    if (fs::is_regular_file(file, error)) {
        const uintmax_t size = fs::file_size(file, error);
        if (!error) sizeBefore_ = size;
    }
}

size_t LogWatch::blocksGained() const {
    if (!path_) return 0;
    const fs::path file = fromUtf8(*path_);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return 0;
    const uintmax_t size = fs::file_size(file, error);
    if (error || size <= sizeBefore_) return 0;
    std::ifstream in(file, std::ios::binary);
    if (!in || !in.seekg(std::streamoff(sizeBefore_))) return 0;
    BlockCounter counter(blockHeader(log_));
    std::vector<char> buffer(1 << 20);
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        counter.feed(std::string_view(buffer.data(), size_t(in.gcount())));
    }
    return counter.blocks();
}

std::string LogWatch::whyMissing(size_t missing) const {
    if (!path_)
        return "no desktop folder is known (neither XDG_DESKTOP_DIR nor HOME is set), "
               "so the plug-in had nowhere to write it";
    const std::string& path = *path_;
    std::string folderText = path.substr(0, path.size() - std::strlen(logFileName(log_)));
    if (folderText.size() > 1 && (folderText.back() == '/' || folderText.back() == '\\') &&
        folderText[folderText.size() - 2] != ':')
        folderText.pop_back();
    const fs::path file = fromUtf8(path);
    const fs::path folder = fromUtf8(folderText);

    std::error_code error;
    const fs::file_status folderStatus = fs::status(folder, error);
    if (!fs::exists(folderStatus))
        return "the desktop folder " + folderText + " cannot be used: " +
               (error ? error.message() : std::string("it does not exist")) + "; check whether it exists";
    if (!fs::is_directory(folderStatus)) return "the desktop folder " + folderText + " is not a folder";

    const fs::file_status fileStatus = fs::status(file, error);
    if (fs::exists(fileStatus)) {
        if (fs::is_directory(fileStatus)) return path + " is a folder, not a file";
        if (const int why = openForAppend(file))
            return path + " cannot be written: " + errorText(why) + "; check whether the file is read-only";
    } else if (fileStatus.type() != fs::file_type::not_found) {
        return path + " cannot be reached: " + error.message() + "; check the permissions of " + folderText;
    } else if (const int why = folderWritable(folder)) {
        return "the desktop folder " + folderText + " is not writable: " + errorText(why) +
               "; check its permissions";
    }
    return "the log is writable, so the plug-in dropped " + (missing == 1 ? std::string("the event") : plural(missing, "event")) +
           " (it writes no block for an event nested past its limit, one with a path value the host gives no "
           "alias for, or one with a reference form outside the seven)";
}

}  // namespace replay
