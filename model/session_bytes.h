// A session file's bytes as the reader takes them in. They are read from the
// file in small pieces, only as far as the parser has asked, so that reading
// stops at the first byte that cannot continue the session; and they are kept
// in chunks of a fixed size, so that a stream of unknown length grows without
// ever being copied and a pointer into it stays valid. Not for use outside
// simhost/.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace simhost::sessiontree {

class SessionBytes {
public:
    // Bytes still to come from `file` (not owned; left open), at most
    // `maxBytes` of them; `fileName` names it in errors.
    SessionBytes(std::FILE* file, std::string fileName, uint64_t maxBytes);
    // Bytes held elsewhere, all there already; `text` must outlive this.
    explicit SessionBytes(std::string_view text);
    SessionBytes(const SessionBytes&) = delete;
    SessionBytes& operator=(const SessionBytes&) = delete;

    // The bytes read so far.
    uint64_t size() const { return size_; }
    // `offset` < size().
    char at(uint64_t offset) const;
    // The bytes held from `offset` (<= size()) to the end of its chunk.
    std::string_view piece(uint64_t offset) const;

    // Reads the next piece of the file; false once it has ended (or when
    // nothing is read from a file any more). Throws SessionFileError when
    // the file cannot be read or goes on past its limit.
    bool readMore();
    // Every byte is in: what was read is what there is.
    void stopReading() { file_ = nullptr; }

private:
    std::FILE* file_ = nullptr;
    std::string fileName_;
    uint64_t maxBytes_ = 0;
    std::vector<std::unique_ptr<char[]>> chunks_;  // all but the last full
    std::string_view borrowed_;                    // the text of the second constructor
    uint64_t size_ = 0;
};

// What the parser reads through: the place it has reached in a SessionBytes,
// and the byte offset of that place. With `reading` false it reads only what
// is held, for a second pass over a file already read.
class ByteCursor {
public:
    ByteCursor(SessionBytes& bytes, bool reading) : bytes_(bytes), reading_(reading) {}

    // True when no byte is left; reads more of the file when the bytes held
    // run out, so that the next byte is at hand whenever this is false.
    bool atEnd() {
        if (next_ != end_) return false;
        return advance();
    }
    char current() const { return *next_; }
    void step() { ++next_; }
    uint64_t offset() const { return pieceStart_ + uint64_t(next_ - pieceBegin_); }

private:
    bool advance();

    SessionBytes& bytes_;
    bool reading_;
    uint64_t pieceStart_ = 0;
    const char* pieceBegin_ = nullptr;
    const char* next_ = nullptr;
    const char* end_ = nullptr;
};

// The line and column (1-based, in bytes) of `offset` among the bytes held.
std::pair<uint64_t, uint64_t> lineAndColumn(const SessionBytes& bytes, uint64_t offset);

// The problem of a session longer than `maxBytes`, one message for a file
// found too large before reading and for a stream that goes on past it.
std::string tooLongProblem(uint64_t maxBytes);

}  // namespace simhost::sessiontree
