// ByteBuffer: the growing bytes of one block. Like a std::string that never
// zero-fills: room is handed out uninitialised and the writer says how much
// it used, so a value of many megabytes is written into its memory once.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(ByteBuffer&& other) noexcept
        : bytes_(std::move(other.bytes_)), size_(other.size_), capacity_(other.capacity_) {
        other.size_ = other.capacity_ = 0;
    }
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        bytes_ = std::move(other.bytes_);
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.size_ = other.capacity_ = 0;
        return *this;
    }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    const char* data() const { return bytes_.get(); }
    std::string_view view() const { return {bytes_.get(), size_}; }
    void clear() { size_ = 0; }

    // Room for `total` bytes in all.
    void reserve(std::size_t total) {
        if (total > capacity_) grow(total);
    }
    // Room for `count` more bytes at the end; `commit` says how many were used.
    char* room(std::size_t count) {
        if (count > capacity_ - size_) {
            if (count > std::size_t(-1) - size_) throw std::bad_alloc();
            grow(size_ + count);
        }
        return bytes_.get() + size_;
    }
    void commit(std::size_t count) { size_ += count; }

    void append(const char* text, std::size_t count) {
        copyBytes(room(count), text, count);
        size_ += count;
    }
    void append(std::string_view text) { append(text.data(), text.size()); }
    void push_back(char c) {
        if (size_ == capacity_) grow(size_ + 1);
        bytes_[size_++] = c;
    }
    // `count` spaces: an indentation, mostly a few levels deep.
    void appendSpaces(std::size_t count) {
        putSpaces(room(count), count);
        size_ += count;
    }

    // A run of pieces known to take at most `most` bytes in all, written
    // through a pointer of the cursor's own; the buffer's size is stored once,
    // when the cursor ends, and nothing else may be appended meanwhile. A
    // store through a char pointer may change any memory as far as the
    // compiler knows, so pieces appended one by one through the buffer reload
    // its fields after each and wait for the size just stored: a line of ten
    // pieces becomes a chain of ten such waits.
    class Cursor {
    public:
        Cursor(ByteBuffer& buffer, std::size_t most)
            : buffer_(buffer), base_(buffer.size_), start_(buffer.room(most)), at_(start_), end_(start_ + most) {}
        ~Cursor() { buffer_.size_ = base_ + std::size_t(at_ - start_); }
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        Cursor& put(const char* text, std::size_t count) {
            assert(count <= std::size_t(end_ - at_));
            copyBytes(at_, text, count);
            at_ += count;
            return *this;
        }
        Cursor& put(std::string_view text) { return put(text.data(), text.size()); }
        Cursor& spaces(std::size_t count) {
            assert(count <= std::size_t(end_ - at_));
            putSpaces(at_, count);
            at_ += count;
            return *this;
        }
        // Where the next byte goes, counted from the buffer's start.
        std::size_t offset() const { return base_ + std::size_t(at_ - start_); }

    private:
        ByteBuffer& buffer_;
        std::size_t base_;
        char* start_;
        char* at_;
        [[maybe_unused]] char* end_;
    };

private:
    static void putSpaces(char* to, std::size_t count) {
        static constexpr char spaces[] = "                                                                ";
        if (count < sizeof spaces) copyBytes(to, spaces, count);
        else std::memset(to, ' ', count);
    }

    // Blocks are built from many pieces of a few bytes (names, separators,
    // numbers), whose length is known only at run time: copied here with a
    // few fixed-size moves (overlapping where the piece is shorter) instead
    // of a call to the general memcpy each.
    static void copyBytes(char* to, const char* from, std::size_t count) {
        if (count >= 8 && count <= 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + count - 8, from + count - 8, 8);
        } else if (count > 16 && count <= 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + count - 16, from + count - 16, 16);
        } else if (count >= 4 && count < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + count - 4, from + count - 4, 4);
        } else if (count < 4) {
            for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
        } else {
            std::memcpy(to, from, count);
        }
    }

    // The storage is raw memory from ::operator new, never cleared, not an
    // array of constructed chars.
    struct Free {
        void operator()(char* p) const noexcept { ::operator delete(p); }
    };

    void grow(std::size_t needed) {
        // No size this large can be held; doubling towards it would wrap.
        if (needed > std::size_t(-1) / 4) throw std::bad_alloc();
        std::size_t capacity = capacity_ < 256 ? 256 : capacity_;
        while (capacity < needed) capacity *= 2;
        std::unique_ptr<char[], Free> grown(static_cast<char*>(::operator new(capacity)));
        if (size_ != 0) std::memcpy(grown.get(), bytes_.get(), size_);
        bytes_ = std::move(grown);
        capacity_ = capacity;
    }

    std::unique_ptr<char[], Free> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
