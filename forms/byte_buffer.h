// ByteBuffer: the growing bytes of one block. Like a std::string that never
// zero-fills: room is handed out uninitialised and the writer says how much
// it used, so a value of many megabytes is written into its memory once.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

// Inlined into every line's code whatever the compiler's estimate: a
// piece's copy of a known length then folds into a move or two.
#if defined(__GNUC__)
#define FORMS_INLINE inline __attribute__((always_inline))
#else
#define FORMS_INLINE inline
#endif

namespace forms {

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

    // Blocks are built from many pieces of a few bytes (names, separators,
    // numbers), whose length is known only at run time: copied here with a
    // few fixed-size moves (overlapping where the piece is shorter) instead
    // of a call to the general memcpy each.
    // A copy of a length known where it is written (most of a line's own
    // text) folds into a move or two there; any other is one call to the
    // same moves, so that the code of a line stays small.
    FORMS_INLINE static void copyBytes(char* to, const char* from, std::size_t count) {
#if defined(__GNUC__)
        if (!__builtin_constant_p(count)) return copyVariable(to, from, count);
#endif
        copyMoves(to, from, count);
    }
#if defined(__GNUC__)
    __attribute__((noinline))
#endif
    static void copyVariable(char* to, const char* from, std::size_t count) {
        copyMoves(to, from, count);
    }
    FORMS_INLINE static void copyMoves(char* to, const char* from, std::size_t count) {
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

private:
    // The storage is raw memory from ::operator new, never cleared, not an
    // array of constructed chars.
    struct Free {
        void operator()(char* p) const noexcept { ::operator delete(p); }
    };

    // Out of line: it runs a few times per block, and every line's code
    // holds a call to it.
    void grow(std::size_t needed);

    std::unique_ptr<char[], Free> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace forms
