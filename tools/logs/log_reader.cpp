#include "tools/logs/log_reader.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/platform.h"
#include "sysio/files.h"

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
    return language == Language::JavaScript ? platform::javaScriptLogName : platform::vbScriptLogName;
}

std::string siblingLog(const std::string& path, Language language) {
    const std::size_t slash = path.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + logFileName(language);
}

LogReader::LogReader(const std::string& path, uint32_t codePage)
    : path_(path), codePage_(codePage), decoder_(codePage), raw_(chunkSize) {
    if (sysio::isFolder(path)) throw LogError{path + ": it is a folder, not a log"};
    errno = 0;
    file_ = sysio::openFile(path, "rb");
    if (!file_) throw LogError{path + ": cannot open the log: " + std::strerror(errno)};
    // The form shows in the first four bytes; a pipe may hand fewer at a time.
    std::string start;
    for (std::size_t got; start.size() < 4 && (got = readRaw()) > 0;) start.append(raw_.data(), got);
    if (start.empty()) throw LogError{path + ": the log is empty"};
    try {
        decoder_.feed(std::string_view(start).substr(decoder_.detect(start)), buffer_);
    } catch (const sysio::CodePageError& e) {
        throw LogError{path + ": " + e.message};
    } catch (const DecodeError& e) {
        decodeFailed(e);
    }
    end_ = buffer_.size();
    while (end_ < jsHeader().size() && fill()) {}
    const std::string_view text(buffer_.data(), end_);
    if (text.substr(0, jsHeader().size()) == jsHeader()) {
        language_ = Language::JavaScript;
        header_ = jsHeader();
    } else if (text.substr(0, vbHeader().size()) == vbHeader()) {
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

void LogReader::decodeFailed(const DecodeError& error) const {
    throw LogError{path_ + ":" + std::to_string(error.line) + ": cannot read the log: " + error.what};
}

// The next bytes of the file into raw_; 0 at its end.
std::size_t LogReader::readRaw() {
    if (eof_) return 0;
    const std::size_t got = std::fread(raw_.data(), 1, raw_.size(), file_);
    if (got == 0) {
        if (std::ferror(file_)) throw LogError{path_ + ": cannot read the log: " + std::strerror(errno)};
        eof_ = true;
    }
    return got;
}

// Reads more text behind the unread; false at the end of the file. A piece
// of the file may give no text yet (a character or a CR LF cut at its end).
bool LogReader::fill() {
    buffer_.erase(0, begin_);
    end_ -= begin_;
    begin_ = 0;
    const std::size_t before = buffer_.size();
    try {
        while (buffer_.size() == before && !eof_) {
            const std::size_t got = readRaw();
            if (got == 0) decoder_.finish(buffer_);
            else decoder_.feed(std::string_view(raw_.data(), got), buffer_);
        }
    } catch (const DecodeError& e) {
        decodeFailed(e);
    }
    end_ = buffer_.size();
    return end_ > before;
}

bool LogReader::next(Block& block) {
    if (begin_ == end_ && !fill()) return false;
    block.bytes.clear();
    block.index = ++index_;
    block.firstLine = line_;
    block.offset = offset_;
    const std::size_t headerSize = header_.size();
    // The block's header ends the line it is on. Every other line that ends
    // in a header ends the block: a header line, or a header glued to the end
    // of a torn line (the program writing the log stopped inside a block, and
    // the next run appended after it). No line of a block ends that way: its
    // statements end on ';' or ')', its literals inside them.
    auto endsInHeader = [&](const char* feed, std::size_t length) {
        return length >= headerSize && feed[-1] == '\r' && feed[-2] == '=' &&
               std::memcmp(feed + 1 - headerSize, header_.data(), headerSize) == 0;
    };
    bool first = true;
    for (;;) {
        if (begin_ == end_ && !fill()) return true;
        const char* start = buffer_.data() + begin_;
        const std::size_t unread = end_ - begin_;
        const char* feed = static_cast<const char*>(std::memchr(start, '\n', unread));
        if (!feed) {
            // A line longer than a header goes in piece by piece, so the
            // buffer never has to hold a whole line of raw data. Its last
            // bytes stay behind, so that a header glued to its end is seen whole.
            if (unread >= headerSize) {
                const std::size_t take = unread - (headerSize - 1);
                block.bytes.append(start, take);
                offset_ += take;
                begin_ += take;
                first = false;
                continue;
            }
            if (fill()) continue;
            // The last line of the file, without a line end.
            block.bytes.append(start, unread);
            offset_ += unread;
            begin_ = end_;
            return true;
        }
        const std::size_t length = std::size_t(feed - start) + 1;
        if (!first && endsInHeader(feed, length)) {
            const std::size_t before = length - headerSize;
            block.bytes.append(start, before);
            offset_ += before;
            begin_ += before;
            return true;
        }
        // A run of whole lines without a header is copied at once.
        std::size_t take = length;
        const char* scan = feed + 1;
        const char* const stop = buffer_.data() + end_;
        while (scan < stop) {
            const char* nextFeed = static_cast<const char*>(std::memchr(scan, '\n', std::size_t(stop - scan)));
            if (!nextFeed) break;
            const std::size_t lineLength = std::size_t(nextFeed - scan) + 1;
            if (endsInHeader(nextFeed, lineLength)) break;
            take += lineLength;
            scan = nextFeed + 1;
            ++line_;
        }
        block.bytes.append(start, take);
        begin_ += take;
        offset_ += take;
        ++line_;
        first = false;
    }
}

}  // namespace logs
