// Basix::String: UTF-16 text with value semantics. Positions and lengths count
// UTF-16 units. Appends are amortised constant time per unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "basix/encoder.h"

namespace Basix {

class String {
public:
    String() = default;
    // From 8-bit text ended by a zero byte; no encoder: the default encoding.
    String(const char* text, const Encoder* encoder = nullptr);
    // From UTF-16 units; length -1 means up to the first zero unit.
    String(const char16_t* units, std::ptrdiff_t length);
    String(const String&) = default;
    String(String&&) noexcept = default;
    String& operator=(const String&) = default;
    String& operator=(String&&) noexcept = default;
    String& operator=(const char* text);        // default encoding
    String& operator=(const char16_t* units);   // up to the first zero unit

    String& operator+=(const String& other);
    String& operator+=(const char* text);       // default encoding
    String& operator+=(char16_t unit);
    String& append(const char16_t* units, std::size_t count);
    // ASCII-only fast path for the system's own literals: each byte one unit.
    String& appendAscii(const char* text, std::size_t count);
    friend String operator+(const String& a, const String& b);
    friend String operator+(const String& a, const char* b);

    void clear();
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

    std::size_t length() const { return units_.size(); }
    bool empty() const { return units_.empty(); }
    char16_t operator[](std::size_t index) const { return units_[index]; }
    const char16_t* data() const { return units_.data(); }
    const std::u16string& units() const { return units_; }

    friend bool operator==(const String& a, const String& b) { return a.units_ == b.units_; }

private:
    std::u16string units_;
    mutable std::string encoded_;
};

}  // namespace Basix
