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

// Whether `bytes` starts with a header's marker and rule, whatever ends it.
bool startsWithRule(std::string_view bytes) {
    for (const std::string& header : {jsHeader(), vbHeader()}) {
        const std::string_view rule = std::string_view(header).substr(0, header.size() - 2);
        if (bytes.substr(0, rule.size()) == rule) return true;
    }
    return false;
}

// The units of UTF-16 text as bytes, up to the first unit above 0xFF.
std::string narrowUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i + (bigEndian ? 0 : 1)] != 0) break;
        out += bytes[i + (bigEndian ? 1 : 0)];
    }
    return out;
}

// Why a log that does not start with a header line of ours cannot be read,
// where it is one of ours written in another encoding or with other line
// ends (a copy through an editor or a mail program); empty otherwise.
std::string otherForm(std::string_view start) {
    static constexpr std::string_view utf8Mark = "\xEF\xBB\xBF", utf16Le = "\xFF\xFE", utf16Be = "\xFE\xFF";
    for (const bool bigEndian : {false, true}) {
        const std::string_view mark = bigEndian ? utf16Be : utf16Le;
        const bool marked = start.substr(0, 2) == mark;
        if (startsWithRule(narrowUtf16(start.substr(marked ? 2 : 0), bigEndian)))
            return std::string("it is written in UTF-16 (") + (bigEndian ? "big" : "little") + "-endian, " +
                   (marked ? "with" : "without") + " a byte-order mark)";
    }
    if (start.substr(0, utf8Mark.size()) == utf8Mark && startsWithRule(start.substr(utf8Mark.size())))
        return "it starts with a UTF-8 byte-order mark";
    if (startsWithRule(start)) {
        const std::size_t end = start.find_first_of("\r\n");
        if (end != std::string_view::npos && start[end] == '\n') return "its lines end in LF alone";
        if (end != std::string_view::npos && start.substr(end, 2) != "\r\n") return "its lines end in CR alone";
    }
    return std::string();
}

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

LogReader::LogReader(const std::string& path) : path_(path), buffer_(chunkSize) {
    if (sysio::isFolder(path)) throw LogError{path + ": it is a folder, not a log"};
    errno = 0;
    file_ = sysio::openFile(path, "rb");
    if (!file_) throw LogError{path + ": cannot open the log: " + std::strerror(errno)};
    if (!fill() || end_ == 0) throw LogError{path + ": the log is empty"};
    // Room for a header in UTF-16 after a byte-order mark.
    while (end_ < 4 * jsHeader().size() && fill()) {}
    const std::string_view start(buffer_.data(), end_);
    if (start.substr(0, jsHeader().size()) == jsHeader()) {
        language_ = Language::JavaScript;
        header_ = jsHeader();
    } else if (start.substr(0, vbHeader().size()) == vbHeader()) {
        language_ = Language::VBScript;
        header_ = vbHeader();
    } else if (const std::string form = otherForm(start); !form.empty()) {
        throw LogError{path + ": cannot read the log in this form: " + form +
                       " (the plug-in writes ASCII text with CR LF line ends)"};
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
