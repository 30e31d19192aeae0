#include "tools/logs/log_reader.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace logs {

namespace {

constexpr std::size_t chunkSize = 1 << 20;
const std::string rule(55, '=');

std::string jsHeader() { return "// " + rule + "\r\n"; }
std::string vbHeader() { return "REM " + rule + "\r\n"; }

}  // namespace

const char* languageName(Language language) {
    return language == Language::JavaScript ? "JavaScript" : "VBScript";
}

const char* logFileName(Language language) {
    return language == Language::JavaScript ? "TracewellJS.log" : "TracewellVB.log";
}

std::string siblingLog(const std::string& path, Language language) {
    const std::size_t slash = path.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + logFileName(language);
}

LogReader::LogReader(const std::string& path) : path_(path), buffer_(chunkSize) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw LogError{path + ": it is a folder, not a log"};
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) throw LogError{path + ": cannot open the log: " + std::strerror(errno)};
    if (!fill() || end_ == 0) throw LogError{path + ": the log is empty"};
    while (end_ < 64 && fill()) {}
    const std::string_view start(buffer_.data(), end_);
    if (start.substr(0, jsHeader().size()) == jsHeader()) {
        language_ = Language::JavaScript;
        header_ = jsHeader();
    } else if (start.substr(0, vbHeader().size()) == vbHeader()) {
        language_ = Language::VBScript;
        header_ = vbHeader();
    } else {
        throw LogError{path + ": not a Tracewell log: it does not start with the header line of a "
                              "JavaScript or VBScript block"};
    }
}

LogReader::~LogReader() {
    if (file_) std::fclose(file_);
}

// Reads more bytes behind the unread ones; false at the end of the file.
bool LogReader::fill() {
    if (eof_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (buffer_.size() - end_ < chunkSize / 2) buffer_.resize(buffer_.size() + chunkSize);
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    if (got == 0) {
        if (std::ferror(file_)) throw LogError{path_ + ": cannot read the log: " + std::strerror(errno)};
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

bool LogReader::next(Block& block) {
    if (begin_ == end_ && !fill()) return false;
    block.bytes.clear();
    block.index = ++index_;
    block.firstLine = line_;
    block.offset = offset_;
    // Whole lines are moved into the block until a line that is a header
    // (not the block's own first one) or the end of the file. A line longer
    // than a header goes in piece by piece, so the buffer never has to hold
    // a whole line of raw data.
    bool first = true;
    bool midLine = false;  // the unread bytes continue a line already taken in part
    for (;;) {
        if (begin_ == end_ && !fill()) return true;
        const char* start = buffer_.data() + begin_;
        const char* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        if (!feed) {
            if (midLine || end_ - begin_ >= header_.size()) {
                block.bytes.append(start, end_ - begin_);
                offset_ += end_ - begin_;
                begin_ = end_;
                midLine = true;
                first = false;
                continue;
            }
            if (fill()) continue;
            // The last line of the file, without a line end.
            block.bytes.append(start, end_ - begin_);
            offset_ += end_ - begin_;
            begin_ = end_;
            return true;
        }
        const std::size_t length = std::size_t(feed - start) + 1;
        if (!first && !midLine && length == header_.size() && std::memcmp(start, header_.data(), length) == 0) return true;
        // A run of lines without a header is copied at once: a header only
        // starts where "\n" + marker is, so look for the marker's first byte.
        std::size_t take = length;
        const char* scan = feed + 1;
        const char* const stop = buffer_.data() + end_;
        while (scan < stop) {
            const char* nextFeed = static_cast<const char*>(std::memchr(scan, '\n', std::size_t(stop - scan)));
            if (!nextFeed) break;
            const std::size_t lineLength = std::size_t(nextFeed - scan) + 1;
            if (*scan == header_[0] && lineLength == header_.size() &&
                std::memcmp(scan, header_.data(), lineLength) == 0)
                break;
            take += lineLength;
            scan = nextFeed + 1;
            ++line_;
        }
        block.bytes.append(start, take);
        begin_ += take;
        offset_ += take;
        ++line_;
        first = false;
        midLine = false;
    }
}

}  // namespace logs
