// Reads a log as a stream of blocks. A block runs from its header (the
// marker, a blank and 55 '=', ended by CR LF, at the start of a line or glued
// to the end of a torn line) up to the next header or the end of the file. Only one block is held at a time,
// so a log of any length is read in the memory of its largest block.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace logs {

enum class Language { JavaScript, VBScript };

const char* languageName(Language language);
const char* logFileName(Language language);

struct Block {
    uint64_t index = 0;      // from 1, in the order of the log
    uint64_t firstLine = 0;  // the header's line number, from 1
    uint64_t offset = 0;     // of the header, in bytes
    std::string bytes;       // the header line up to the next header
};

// A file that cannot be used as a log: missing, unreadable, empty, or not
// starting with a header of ours (and why, where it is one of ours in another
// encoding or with other line ends). The message says which, naming the file.
struct LogError {
    std::string message;
};

class LogReader {
public:
    // Opens `path` and reads its first line; throws LogError.
    explicit LogReader(const std::string& path);
    ~LogReader();
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;

    Language language() const { return language_; }
    const std::string& path() const { return path_; }

    // The next block, or false at the end of the log. Throws LogError on a
    // read error.
    bool next(Block& block);

private:
    bool fill();

    std::string path_;
    std::FILE* file_ = nullptr;
    Language language_ = Language::JavaScript;
    std::string header_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // unread bytes are [begin_, end_)
    std::size_t end_ = 0;
    bool eof_ = false;
    uint64_t line_ = 1;       // line number of the byte at begin_
    uint64_t offset_ = 0;     // file offset of the byte at begin_
    uint64_t index_ = 0;
};

// The path of the log of `language` in the folder of `path`.
std::string siblingLog(const std::string& path, Language language);

}  // namespace logs
