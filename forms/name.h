// A script variable's name as a small value: its length and its bytes in a
// fixed array, so names travel from the translators to the lines with no
// allocation and no string object. The bytes past the length up to the next
// eight are zero, so a name can be read a machine word at a time (hashed,
// compared) without a tail of single bytes.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "forms/printer.h"
#include "forms/variable_name.h"

namespace forms {

class Name {
public:
    static constexpr std::size_t wordSize = 8;
    // Room for the longest name and the zero padding after it.
    static constexpr std::size_t capacity = (maxNameLength + 16) / 16 * 16;

    Name() { clearWordAt(0); }
    Name(const Name&) = default;
    Name& operator=(const Name&) = default;
    // `text` (ASCII, at most maxNameLength bytes: the caller cuts).
    explicit Name(std::string_view text) { assign(text); }

    void assign(std::string_view text) {
        const std::size_t n = text.size() <= maxNameLength ? text.size() : maxNameLength;
        clearWordAt(n);
        std::memcpy(bytes_, text.data(), n);
        size_ = uint8_t(n);
    }
    // Appends `text`, cut to what the name has room for.
    void append(std::string_view text) {
        const std::size_t left = maxNameLength - size_;
        const std::size_t n = text.size() <= left ? text.size() : left;
        std::memcpy(bytes_ + size_, text.data(), n);
        size_ = uint8_t(size_ + n);
        clearPastEnd();
    }
    void appendDecimal(int32_t value) {
        char digits[12];
        append(std::string_view(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, value).ptr - digits)));
    }

    // A name kept as its words, zero-padded as a name's are, with sixteen
    // readable bytes at every step: copied sixteen bytes at a time, the same
    // steps its copies into a line read it in (a load that spans stores of
    // another size waits for them to land).
    static Name fromWords(const char* words, std::size_t size) {
        Name name;
        name.assignWords(words, size);
        return name;
    }
    void assignWords(const char* words, std::size_t size) {
        std::memcpy(bytes_, words, 16);
        for (std::size_t i = 16; i < size; i += 16) std::memcpy(bytes_ + i, words + i, 16);
        size_ = uint8_t(size);
    }
    // Keeps the first `kept` bytes and puts the `length` bytes of `suffix`
    // (at most maxSuffixLength, zero after them: the caller keeps the whole
    // within the bound) after them. A clash's suffixes only grow, so one
    // name is turned into each next one in place, its base bytes never
    // written again.
    void replaceTail(std::size_t kept, const char (&suffix)[16], std::size_t length) {
        static_assert(maxSuffixLength < 16);
        if (kept + sizeof suffix <= capacity) std::memcpy(bytes_ + kept, suffix, sizeof suffix);
        else std::memcpy(bytes_ + kept, suffix, length);
        resize(kept + length);
    }
    // Built in place: the bytes are written through `bytes()` (at most
    // `capacity`), then `resize` says how many make the name.
    char* bytes() { return bytes_; }
    void resize(std::size_t size) {
        size_ = uint8_t(size);
        clearPastEnd();
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* data() const { return bytes_; }
    std::string_view view() const { return {bytes_, size_}; }
    // The name's words, zero past its end: (size + 7) / 8 of them.
    std::size_t words() const { return (std::size_t(size_) + wordSize - 1) / wordSize; }
    uint64_t word(std::size_t i) const {
        uint64_t w;
        std::memcpy(&w, bytes_ + i * wordSize, sizeof w);
        return w;
    }

    std::size_t most() const { return size_; }
    // A name's array can be read whole, so it is copied sixteen bytes at a
    // time.
    FORMS_INLINE void put(Room& room) const { room.copyWords(bytes_, size_); }
    // As a line's own piece: copied as it is, sixteen bytes at a time (the
    // tail into the room's slack or under the next piece).
    static constexpr bool exact = true;
    FORMS_INLINE void putExact(char* at) const {
        // Read before the stores, which may alias it.
        const std::size_t size = size_;
        // Most names are a few words: one or two steps without a loop.
        std::memcpy(at, bytes_, 16);
        if (size <= 16) return;
        std::memcpy(at + 16, bytes_ + 16, 16);
        for (std::size_t i = 32; i < size; i += 16) std::memcpy(at + i, bytes_ + i, 16);
    }

    friend bool operator==(const Name& a, const Name& b) { return a.view() == b.view(); }

private:
    // Zeroes the bytes from the end to the end of its word.
    void clearPastEnd() {
        const std::size_t start = std::size_t(size_) / wordSize * wordSize;
        const std::size_t kept = size_ - start;
        if (kept == 0) return;
        uint64_t w;
        std::memcpy(&w, bytes_ + start, sizeof w);
        // The bytes in memory order are the word's low bytes first on every
        // target this builds for (x86-64).
        w &= ~uint64_t(0) >> (64 - 8 * kept);
        std::memcpy(bytes_ + start, &w, sizeof w);
    }
    // Zeroes the word that holds byte `at`, so the bytes from the end of
    // what is written up to that word's end read as zero.
    void clearWordAt(std::size_t at) {
        const uint64_t zero = 0;
        std::memcpy(bytes_ + at / wordSize * wordSize, &zero, sizeof zero);
    }

    alignas(8) char bytes_[capacity];
    uint8_t size_ = 0;
};

}  // namespace forms
