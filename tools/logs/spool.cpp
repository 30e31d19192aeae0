/*
 * Text gathers in held_ and goes to an anonymous temporary file in pieces of at least pieceSize
 * bytes, then replay reads the file back and hands over the rest.
 */
#include "tools/logs/spool.h"

#include <cerrno>
#include <cstring>

#include "tools/logs/output_file.h"

namespace logs {

namespace {
constexpr std::size_t pieceSize = 1 << 20;
}

Spool::Spool() : file_(std::tmpfile()) {}

void Spool::write(std::string_view text) {
    held_ += text;
    flushPiece();
}

void Spool::flushPiece() {
    if (!file_ || held_.size() < pieceSize) return;
    // A short write is only noted here and thrown later by replay, so writers need no error
    // handling.
    if (std::fwrite(held_.data(), 1, held_.size(), file_.get()) != held_.size()) failed_ = true;
    held_.clear();
}

void Spool::replay(const TextSink& sink) {
    if (file_) {
        if (std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) failed_ = true;
        std::string piece(pieceSize, '\0');
        while (!failed_) {
            const std::size_t n = std::fread(piece.data(), 1, piece.size(), file_.get());
            if (n > 0) sink(std::string_view(piece.data(), n));
            if (n < piece.size()) {
                failed_ = std::ferror(file_.get()) != 0;
                break;
            }
        }
        if (failed_) throw OutputError{std::string("the script's steps could not be held in a temporary file: ") + std::strerror(errno)};
    }
    // This was written last, so it follows the file's content.
    if (!held_.empty()) sink(held_);
    held_.clear();
}

}  // namespace logs
