#include "model/session_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/session_file.h"

namespace simhost::sessiontree {

namespace {

// Chunks large enough that a long session needs few of them, small enough
// that the last one's unused room does not matter.
constexpr uint64_t chunkSize = uint64_t(1) << 20;
// What one read asks the file for: a stream that goes wrong at its first
// byte is left after this much.
constexpr uint64_t readPiece = uint64_t(64) << 10;

constexpr uint64_t gibibyte = uint64_t(1) << 30;

}  // namespace

SessionBytes::SessionBytes(std::FILE* file, std::string fileName, uint64_t maxBytes)
    : file_(file), fileName_(std::move(fileName)), maxBytes_(maxBytes) {}

SessionBytes::SessionBytes(std::string_view text) : borrowed_(text), size_(text.size()) {}

char SessionBytes::at(uint64_t offset) const {
    if (chunks_.empty()) return borrowed_[size_t(offset)];
    return chunks_[size_t(offset / chunkSize)][size_t(offset % chunkSize)];
}

std::string_view SessionBytes::piece(uint64_t offset) const {
    if (chunks_.empty()) return borrowed_.substr(size_t(std::min<uint64_t>(offset, size_)));
    const size_t index = size_t(offset / chunkSize);
    if (index >= chunks_.size()) return {};
    const uint64_t chunkStart = uint64_t(index) * chunkSize;
    const uint64_t chunkEnd = std::min(chunkStart + chunkSize, size_);
    return std::string_view(chunks_[index].get() + (offset - chunkStart), size_t(chunkEnd - offset));
}

bool SessionBytes::readMore() {
    if (!file_) return false;
    if (size_ == uint64_t(chunks_.size()) * chunkSize) chunks_.push_back(std::make_unique_for_overwrite<char[]>(chunkSize));
    const uint64_t fill = size_ - uint64_t(chunks_.size() - 1) * chunkSize;
    // One byte past the limit is asked for, to tell a file of exactly the
    // limit from one that goes on.
    const uint64_t left = maxBytes_ - size_;
    const uint64_t room = std::min({readPiece, chunkSize - fill, left < readPiece ? left + 1 : readPiece});
    errno = 0;
    const size_t n = std::fread(chunks_.back().get() + fill, 1, size_t(room), file_);
    size_ += n;
    if (size_ > maxBytes_) throw SessionFileError(fileName_, "", 0, 0, 0, tooLongProblem(maxBytes_));
    if (n != 0) return true;
    const int error = errno;
    const bool failed = std::ferror(file_) != 0;
    // A terminal would wait for a second end of input if asked again.
    file_ = nullptr;
    if (failed)
        throw SessionFileError(fileName_, "", 0, 0, 0,
                               std::string("cannot read the file: ") + (error ? std::strerror(error) : "read error"));
    return false;
}

bool ByteCursor::advance() {
    pieceStart_ = offset();
    for (;;) {
        const std::string_view piece = bytes_.piece(pieceStart_);
        if (!piece.empty()) {
            pieceBegin_ = next_ = piece.data();
            end_ = piece.data() + piece.size();
            return false;
        }
        if (!reading_ || !bytes_.readMore()) {
            pieceBegin_ = next_ = end_ = nullptr;
            return true;
        }
    }
}

std::pair<uint64_t, uint64_t> lineAndColumn(const SessionBytes& bytes, uint64_t offset) {
    offset = std::min(offset, bytes.size());
    uint64_t line = 1;
    uint64_t lineStart = 0;
    for (uint64_t at = 0; at < offset;) {
        std::string_view piece = bytes.piece(at);
        piece = piece.substr(0, size_t(std::min<uint64_t>(piece.size(), offset - at)));
        for (size_t i = piece.find('\n'); i != std::string_view::npos; i = piece.find('\n', i + 1)) {
            ++line;
            lineStart = at + i + 1;
        }
        at += piece.size();
    }
    return {line, offset - lineStart + 1};
}

std::string tooLongProblem(uint64_t maxBytes) {
    const std::string limit = maxBytes % gibibyte == 0 && maxBytes != 0
                                  ? std::to_string(maxBytes / gibibyte) + " GiB"
                                  : std::to_string(maxBytes) + " bytes";
    return "the file goes on past " + limit + ", the most a session file may hold";
}

}  // namespace simhost::sessiontree
