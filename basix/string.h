// Basix::String: UTF-16 text with value semantics. Positions and lengths count
// UTF-16 units. Appends are amortised constant time per unit.
//
// Storage: one byte per unit while every unit is below 0x100, two bytes per
// unit (UTF-16) from the first append of a unit above that. Script text is
// almost all ASCII, so lines take half the memory, the system's own literals
// are appended by a plain copy, and encoding ASCII is a copy too. Texts of up
// to 64 units (names, codes, most lines) live in the object itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "basix/encoder.h"

namespace Basix {

class String {
public:
    String() noexcept {}
    // From 8-bit text ended by a zero byte; no encoder: the default encoding.
    String(const char* text, const Encoder* encoder = nullptr);
    // From UTF-16 units; length -1 means up to the first zero unit.
    String(const char16_t* units, std::ptrdiff_t length);
    String(const String& other);
    String(String&& other) noexcept { takeFrom(other); }
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept {
        if (this != &other) {
            freeStorage();
            data_ = local_;
            capacityBytes_ = localBytes;
            encoded_.reset();
            takeFrom(other);
        }
        return *this;
    }
    ~String() { freeStorage(); }
    String& operator=(const char* text);        // default encoding
    String& operator=(const char16_t* units);   // up to the first zero unit

    // The appends are inline on their common path (room left, same width):
    // lines are built from many short pieces, and a call per piece cost more
    // than the copying itself.
    String& operator+=(const String& other) {
        if (other.wide_) return appendWide(other.wideData(), other.size_);
        return appendNarrow(other.data_, other.size_, other.ascii_);
    }
    // Default encoding. Inline so that the length of a literal is known at
    // compile time.
    String& operator+=(const char* text) {
        return text ? appendBytes(text, std::char_traits<char>::length(text)) : *this;
    }
    String& operator+=(char16_t unit) {
        if (size_ < capacity()) {
            if (wide_) {
                wideData()[size_++] = unit;
                return *this;
            }
            if (unit < 0x100) {
                data_[size_++] = static_cast<unsigned char>(unit);
                ascii_ = ascii_ && unit < 0x80;
                return *this;
            }
        }
        return appendWide(&unit, 1);
    }
    String& append(const char16_t* units, std::size_t count) {
        return units != nullptr ? appendWide(units, count) : *this;
    }
    // `count` units of another string from `start` (clipped to its end).
    String& append(const String& other, std::size_t start, std::size_t count);
    // `count` bytes of 8-bit text in the default encoding. Short ASCII text
    // with room left is copied inline: that is every literal of a script line.
    String& appendBytes(const char* text, std::size_t count) {
        if (!wide_ && size_ + count <= capacityBytes_ && isShortAscii(text, count)) {
            std::memcpy(data_ + size_, text, count);
            size_ += count;
            return *this;
        }
        return appendBytesSlow(text, count);
    }
    // Fast path for the system's own literals and numbers: each byte one unit
    // (ASCII, or Latin-1 for bytes from 0x80).
    String& appendAscii(const char* text, std::size_t count) {
        if (text == nullptr) return *this;
        return appendNarrow(reinterpret_cast<const unsigned char*>(text), count,
                            isShortAscii(text, count));
    }
    // Appends up to `maxCount` units that `write` produces in one go: it is
    // called once with a pointer to room for `maxCount` units (`unsigned
    // char*` while the string is narrow, `char16_t*` once it is wide), writes
    // ASCII units only, and returns how many it wrote. For long text whose
    // length is only bounded beforehand, such as formatted numbers.
    template <class Writer>
    String& appendGenerated(std::size_t maxCount, Writer&& write) {
        if (wide_) {
            char16_t* at = growWide(maxCount);
            size_ -= maxCount;
            size_ += write(at);
        } else {
            unsigned char* at = growNarrow(maxCount);
            size_ -= maxCount;
            size_ += write(at);
        }
        return *this;
    }
    // Appends up to `maxCount` UTF-16 units of any value that `write` puts
    // straight into the string's storage: it is called once with room for
    // `maxCount` units (`char16_t*`) and returns how many it wrote. A string
    // whose units then all fit in one byte is narrowed in place. For text
    // that arrives as UTF-16 from elsewhere, without a buffer of its own.
    template <class Writer>
    String& appendUnits(std::size_t maxCount, Writer&& write) {
        char16_t* at = growWide(maxCount);
        size_ -= maxCount;
        size_ += write(at);
        narrowIfPossible();
        return *this;
    }
    // Calls `visit(units, length)` with the text's units: `const unsigned
    // char*` for a narrow string, `const char16_t*` for a wide one. Loops over
    // the units compile once per width instead of testing it per unit.
    template <class Visitor>
    decltype(auto) visit(Visitor&& visit) const {
        if (wide_) return visit(wideData(), size_);
        return visit(static_cast<const unsigned char*>(data_), size_);
    }
    friend String operator+(const String& a, const String& b);
    friend String operator+(const String& a, const char* b);

    // Empties the string and gives its storage back.
    void reset() noexcept {
        freeStorage();
        data_ = local_;
        capacityBytes_ = localBytes;
        encoded_.reset();
        clear();
    }
    // Empties the string; its storage is kept for what is appended next.
    void clear() noexcept {
        size_ = 0;
        wide_ = false;
        ascii_ = true;
    }
    // Storage is never shared, so a string is always unique; kept for callers
    // that prepare a string before editing it in place.
    void makeUnique() {}
    void reserve(std::size_t units);

    // Replaces every occurrence of `text` (8-bit, default encoding), left to
    // right from `start`, never rescanning inserted text. Linear time.
    std::size_t replaceAll(const char* text, const String& replacement, std::size_t start = 0);
    std::size_t replaceAll(const char* text, const char* replacement, std::size_t start = 0);

    String substr(std::size_t start, std::size_t length) const;

    // Sets the text by a C-style format. Supports "%d" (int) and "%lf"
    // (double), in the C locale whatever the process locale is, and literal text.
    String& print(const char* format, ...);

    // Sets the text from bytes; length -1 means up to the first zero byte.
    String& decode(const char* bytes, std::ptrdiff_t length = -1,
                   const Encoder* encoder = nullptr);
    // The text as zero-ended 8-bit text, valid while the string is unchanged.
    const char* encode(const Encoder* encoder = nullptr) const;
    // Appends the encoded text to `out` (no terminator).
    void encodeTo(std::string& out, const Encoder* encoder = nullptr) const;
    // The number of bytes encodeTo appends.
    std::size_t encodedSize(const Encoder* encoder = nullptr) const {
        return ascii_ ? size_ : encodedSizeSlow(encoder);
    }
    // Writes the encoded text (encodedSize bytes) to `out`; returns the end.
    char* encodeInto(char* out, const Encoder* encoder = nullptr) const {
        if (!ascii_) return encodeIntoSlow(out, encoder);
        std::memcpy(out, data_, size_);
        return out + size_;
    }

    // The heap storage of an all-ASCII string, handed over with the text's
    // length and the storage's room, for a caller that builds something
    // larger around the text in place: the log writer assembles a block in
    // the storage of its longest line instead of copying that line into a
    // fresh buffer. The string is left empty.
    struct Storage {
        struct Free {
            void operator()(unsigned char* bytes) const noexcept { ::operator delete(bytes); }
        };
        std::unique_ptr<unsigned char[], Free> bytes;
        std::size_t size = 0;
        std::size_t capacity = 0;
    };
    // The room releaseAsciiStorage would hand over: 0 when the string is not
    // all ASCII or lives in the object.
    std::size_t asciiStorageCapacity() const { return ascii_ && !isLocal() ? capacityBytes_ : 0; }
    // An empty Storage (and the string unchanged) when asciiStorageCapacity is 0.
    Storage releaseAsciiStorage() noexcept;

    std::size_t length() const { return size_; }
    bool empty() const { return size_ == 0; }
    char16_t operator[](std::size_t index) const {
        return wide_ ? wideData()[index] : char16_t(data_[index]);
    }
    // A copy of the units as UTF-16.
    std::u16string units() const;

    friend bool operator==(const String& a, const String& b);

private:
    // Most script lines fit in the object itself, so building a line and
    // keeping it in a list allocates nothing of its own.
    static constexpr std::size_t localBytes = 64;
    static constexpr std::size_t firstHeapBytes = 128;

    bool isLocal() const { return data_ == local_; }
    std::size_t capacity() const { return wide_ ? capacityBytes_ / 2 : capacityBytes_; }
    const char16_t* wideData() const { return reinterpret_cast<const char16_t*>(data_); }
    char16_t* wideData() { return reinterpret_cast<char16_t*>(data_); }

    // `ascii`: the caller knows every unit is below 0x80; otherwise the units
    // are looked at, as long as this string is still all ASCII.
    String& appendNarrow(const unsigned char* units, std::size_t count, bool ascii) {
        if (count == 0) return *this;
        if (!wide_ && size_ + count <= capacityBytes_) {
            if (ascii_ && !ascii) ascii_ = isAscii(units, count);
            std::memcpy(data_ + size_, units, count);
            size_ += count;
            return *this;
        }
        return appendNarrowSlow(units, count, ascii);
    }
    String& appendNarrowSlow(const unsigned char* units, std::size_t count, bool ascii);
    static bool isAscii(const unsigned char* units, std::size_t count);
    String& appendBytesSlow(const char* text, std::size_t count);
    std::size_t encodedSizeSlow(const Encoder* encoder) const;
    char* encodeIntoSlow(char* out, const Encoder* encoder) const;
    // For a literal whose length is known at compile time this folds away.
    static bool isShortAscii(const char* text, std::size_t count) {
        if (text == nullptr || count > 64) return false;
        unsigned char any = 0;
        for (std::size_t i = 0; i < count; ++i) any = static_cast<unsigned char>(any | text[i]);
        return any < 0x80;
    }
    String& appendWide(const char16_t* units, std::size_t count);

    // Room for `count` more units at the end, counted into the length and not
    // yet written.
    unsigned char* growNarrow(std::size_t count);
    char16_t* growWide(std::size_t count);
    // Gives the storage at least `bytes` bytes, keeping the content.
    void ensureBytes(std::size_t bytes);
    // Switches to two bytes per unit, with room for `extra` more units.
    void widen(std::size_t extra);
    // Back to one byte per unit, in place, when every unit fits.
    void narrowIfPossible() noexcept;
    void assignFrom(const String& other);
    void freeStorage() noexcept {
        if (!isLocal()) ::operator delete(data_);
    }
    // Takes the content of `other`, whose storage this string must not hold,
    // and leaves `other` empty.
    void takeFrom(String& other) noexcept {
        if (other.isLocal()) {
            std::memcpy(local_, other.local_, localBytes);
        } else {
            data_ = other.data_;
            capacityBytes_ = other.capacityBytes_;
            other.data_ = other.local_;
            other.capacityBytes_ = localBytes;
        }
        size_ = other.size_;
        wide_ = other.wide_;
        ascii_ = other.ascii_;
        other.size_ = 0;
        other.wide_ = false;
        other.ascii_ = true;
    }

    unsigned char* data_ = local_;
    std::size_t size_ = 0;                 // in units
    std::size_t capacityBytes_ = localBytes;
    bool wide_ = false;
    // Every unit is below 0x80 (so the string is narrow): its UTF-8 form is
    // its own bytes, and encoding is a copy.
    bool ascii_ = true;
    alignas(8) unsigned char local_[localBytes];
    mutable std::unique_ptr<std::string> encoded_;  // encode()'s result
};

}  // namespace Basix
