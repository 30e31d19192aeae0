// Where session and script write: standard output, or the file of -o. The
// file is written under a name of its own in the same folder and moved into
// place only once the whole output is written, so that a command that fails
// part way leaves whatever was at the path as it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace logs {

// An output that cannot be written, or that would overwrite a file the
// command reads. The message names the file.
struct OutputError {
    std::string message;
};

// Names one file whatever path leads to it (links, "..", another spelling):
// device and inode on POSIX, volume serial number and file index on Windows.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct FileLookup {
    // device: not a file on a disk (Windows' NUL, CON, a pipe), so never a log.
    enum class State { found, absent, device, unknown } state = State::absent;
    FileIdentity identity;
    std::string error;  // why it is unknown
};
FileLookup lookUpFile(const std::string& path);

// Throws OutputError when `output` is the same file as one of `inputs`, or
// of `pair` (the other log of the pair the input belongs to, which the
// command does not read but the user keeps with it), or when that cannot be
// told. Nothing is opened for writing.
void refuseInputAsOutput(const std::string& output, const std::vector<std::string>& inputs,
                         const std::vector<std::string>& pair = {});

class OutputFile {
public:
    // An empty path is standard output. Throws OutputError when the file
    // cannot be started (a folder, no folder to put it in, not writable).
    explicit OutputFile(const std::string& path);
    // An output never committed leaves no file behind.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view text);
    // Flushes and, for a file, moves it into place. False when any write or
    // the move failed; the file at the path is then as it was before.
    bool commit();
    // What went wrong, after commit() returned false.
    const std::string& error() const { return error_; }

private:
    void openDirect();
    void discard();

    std::string target_;     // empty: standard output
    std::string temporary_;  // the file being written, until it is moved into place
    std::FILE* file_ = nullptr;
    bool direct_ = false;    // a device or pipe, written to in place
    std::string error_;
};

}  // namespace logs
