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
    // Fast path for the system's own literals and numbers: each byte one unit
    // (ASCII, or Latin-1 for bytes from 0x80).
    String& appendAscii(const char* text, std::size_t count) {
        if (text == nullptr) return *this;
        return appendNarrow(reinterpret_cast<const unsigned char*>(text), count,
                            isShortAscii(text, count));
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

    // Empties the string; its storage is kept for what is appended next.
    void clear() noexcept {
        size_ = 0;
        wide_ = false;
        ascii_ = true;
    }

    // Sets the text from bytes; length -1 means up to the first zero byte.
    String& decode(const char* bytes, std::ptrdiff_t length = -1,
                   const Encoder* encoder = nullptr);
    // The text in the default encoding, zero-ended, valid while the string
    // is unchanged.
    const char* encode() const;
    // Appends the text in the default encoding to `out` (no terminator).
    void encodeTo(std::string& out) const;

    std::size_t length() const { return size_; }
    // Bytes of storage the string holds outside the object itself.
    std::size_t heapBytes() const { return isLocal() ? 0 : capacityBytes_; }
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
    String& appendBytesSlow(const char* text, std::size_t count);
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
