// Reads a log as a stream of blocks. A block runs from its header (the
// marker, a blank and 55 '=', ended by CR LF, at the start of a line or glued
// to the end of a torn line) up to the next header or the end of the file. Only one block is held at a time,
// so a log of any length is read in the memory of its largest block. The
// blocks are UTF-8 with CR LF line ends, in whatever form the file was saved
// (log_decoder.h); their lines are the file's.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/logs/log_decoder.h"

namespace logs {

enum class Language { JavaScript, VBScript };

const char* languageName(Language language);
const char* logFileName(Language language);

struct Block {
    uint64_t index = 0;      // from 1, in the order of the log
    uint64_t firstLine = 0;  // the header's line number, from 1
    uint64_t offset = 0;     // of the header, in bytes of the text as read
    std::string bytes;       // the header line up to the next header
};

// A file that cannot be used as a log: missing, unreadable, empty, not
// starting with a header of ours, or holding bytes its encoding does not
// have. The message says which, naming the file.
struct LogError {
    std::string message;
};

class LogReader {
public:
    // Opens `path` and reads its first line; throws LogError. `codePage`
    // is the encoding of a file without a byte-order mark that is not
    // UTF-16 (0: UTF-8).
    explicit LogReader(const std::string& path, uint32_t codePage = 0);
    ~LogReader();
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;

    Language language() const { return language_; }
    const std::string& path() const { return path_; }
    uint32_t codePage() const { return codePage_; }
    // How the file departs from the plug-in's form: its encoding, and the
    // first line end that is not CR LF among the lines read so far.
    const LogDecoder& text() const { return decoder_; }

    // The next block, or false at the end of the log. Throws LogError on a
    // read error.
    bool next(Block& block);

private:
    bool fill();
    std::size_t readRaw();
    [[noreturn]] void decodeFailed(const DecodeError& error) const;

    std::string path_;
    uint32_t codePage_;
    std::FILE* file_ = nullptr;
    LogDecoder decoder_;
    Language language_ = Language::JavaScript;
    std::string header_;
    std::vector<char> raw_;
    std::string buffer_;  // the text read and not yet handed on, from begin_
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
