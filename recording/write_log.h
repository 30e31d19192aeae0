// The two log files on the user's desktop.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "scriptgen/line_list.h"

// Appends the list to its language's log as one block: header line, lines,
// empty line. Every line is converted before the file is touched, so a failed
// conversion leaves the log untouched; a log that cannot be written loses the
// block silently.
void writeLog(const LineList& lines);

// One block's bytes. The buffer is not zeroed before the block is written
// into it: a large block would otherwise be written twice.
class Block {
public:
    Block() = default;
    explicit Block(std::size_t size)
        : bytes_(static_cast<unsigned char*>(::operator new(size))), size_(size) {}
    // The block in the storage of a line's text, which has room for it.
    Block(Basix::String::Storage&& storage, std::size_t size)
        : bytes_(std::move(storage.bytes)), size_(size) {}

    char* data() { return reinterpret_cast<char*>(bytes_.get()); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.get()), size_}; }
    operator std::string_view() const { return view(); }

private:
    std::unique_ptr<unsigned char[], Basix::String::Storage::Free> bytes_;
    std::size_t size_ = 0;
};

// The two halves of writeLog, for a caller that converts both of an event's
// blocks before it touches either file.
Block encodeBlock(const LineList& lines);
// The same for a list that is no longer needed: each line is freed as soon as
// it is encoded, and the list is left empty.
Block encodeBlock(LineList&& lines);
void appendToLog(ScriptLanguage language, std::string_view block);

// "TracewellJS.log" or "TracewellVB.log".
const char* logFileName(ScriptLanguage language);
// The log's full path: desktop folder, separator, file name. When the desktop
// cannot be found: "C:\" and the file name on Windows, and none elsewhere,
// where the log is then not written.
std::optional<std::string> logPath(ScriptLanguage language);
