#include "basix/string.h"

#include <cstdarg>
#include <cstring>

#include "basix/number_text.h"
#include "basix/utf8.h"

namespace Basix {
namespace {

bool isBinary(const Encoder* encoder) {
    return encoder != nullptr && encoder->kind() == Encoder::Kind::binary;
}

void decodeAppend(std::u16string& out, const char* bytes, std::size_t count,
                  const Encoder* encoder) {
    if (bytes == nullptr || count == 0) return;
    if (isBinary(encoder)) {
        const std::size_t old = out.size();
        out.resize(old + count);
        char16_t* write = out.data() + old;
        for (std::size_t i = 0; i < count; ++i)
            write[i] = static_cast<unsigned char>(bytes[i]);
        return;
    }
    utf8::decodeAppend(out, bytes, count);
}

std::size_t zeroEndedLength(const char* text) { return text ? std::strlen(text) : 0; }

std::size_t zeroEndedLength(const char16_t* units) {
    if (units == nullptr) return 0;
    std::size_t length = 0;
    while (units[length] != 0) ++length;
    return length;
}

// Only -1 asks for a scan to the terminator; any other negative length is a
// caller's mistake and reads nothing rather than trusting a terminator.
template <typename Unit>
std::size_t givenLength(const Unit* text, std::ptrdiff_t length) {
    if (text == nullptr) return 0;
    if (length == -1) return zeroEndedLength(text);
    return length < 0 ? 0 : static_cast<std::size_t>(length);
}

}  // namespace

String::String(const char* text, const Encoder* encoder) {
    decodeAppend(units_, text, zeroEndedLength(text), encoder);
}

String::String(const char16_t* units, std::ptrdiff_t length) {
    const std::size_t count = givenLength(units, length);
    if (count) units_.assign(units, count);
}

String& String::operator=(const char* text) {
    // Decoded aside first: `text` may point into this string's own encoding.
    std::u16string decoded;
    decodeAppend(decoded, text, zeroEndedLength(text), nullptr);
    units_.swap(decoded);
    return *this;
}

String& String::operator=(const char16_t* units) {
    const std::size_t count = zeroEndedLength(units);
    if (count) units_.assign(units, count);
    else units_.clear();
    return *this;
}

String& String::operator+=(const String& other) {
    units_.append(other.units_);
    return *this;
}

String& String::operator+=(const char* text) {
    decodeAppend(units_, text, zeroEndedLength(text), nullptr);
    return *this;
}

String& String::operator+=(char16_t unit) {
    units_.push_back(unit);
    return *this;
}

String& String::append(const char16_t* units, std::size_t count) {
    if (units != nullptr && count != 0) units_.append(units, count);
    return *this;
}

String& String::appendAscii(const char* text, std::size_t count) {
    if (text == nullptr || count == 0) return *this;
    const std::size_t old = units_.size();
    units_.resize(old + count);
    char16_t* write = units_.data() + old;
    for (std::size_t i = 0; i < count; ++i) write[i] = static_cast<unsigned char>(text[i]);
    return *this;
}

String operator+(const String& a, const String& b) {
    String result;
    result.reserve(a.length() + b.length());
    result += a;
    result += b;
    return result;
}

String operator+(const String& a, const char* b) {
    String result(a);
    result += b;
    return result;
}

void String::clear() { units_.clear(); }

void String::reserve(std::size_t units) { units_.reserve(units); }

std::size_t String::replaceAll(const char* text, const String& replacement, std::size_t start) {
    std::u16string pattern;
    decodeAppend(pattern, text, zeroEndedLength(text), nullptr);
    // An empty pattern would match everywhere without advancing: no change.
    if (pattern.empty() || start >= units_.size()) return 0;

    std::size_t found = units_.find(pattern, start);
    if (found == std::u16string::npos) return 0;

    // One pass into a fresh buffer: the copied-over stretches and the
    // replacements are each written once, and the search resumes after the
    // matched text, so what was inserted is never looked at again.
    std::u16string result;
    result.reserve(units_.size() + replacement.length());
    std::size_t count = 0;
    std::size_t from = 0;
    while (found != std::u16string::npos) {
        result.append(units_, from, found - from);
        result.append(replacement.units_);
        ++count;
        from = found + pattern.size();
        found = units_.find(pattern, from);
    }
    result.append(units_, from, std::u16string::npos);
    units_.swap(result);
    return count;
}

std::size_t String::replaceAll(const char* text, const char* replacement, std::size_t start) {
    return replaceAll(text, String(replacement), start);
}

String String::substr(std::size_t start, std::size_t length) const {
    String result;
    if (start < units_.size()) result.units_ = units_.substr(start, length);
    return result;
}

String& String::print(const char* format, ...) {
    units_.clear();
    if (format == nullptr) return *this;

    va_list args;
    va_start(args, format);
    const char* literal = format;
    const char* p = format;
    auto flushLiteral = [&] {
        decodeAppend(units_, literal, static_cast<std::size_t>(p - literal), nullptr);
    };
    while (*p != '\0') {
        if (*p != '%') {
            ++p;
            continue;
        }
        if (p[1] == 'd') {
            flushLiteral();
            appendDecimal(*this, va_arg(args, int));
            p += 2;
        } else if (p[1] == 'l' && p[2] == 'f') {
            flushLiteral();
            appendFixed6(*this, va_arg(args, double));
            p += 3;
        } else if (p[1] == 'f') {
            flushLiteral();
            appendFixed6(*this, va_arg(args, double));
            p += 2;
        } else if (p[1] == '%') {
            flushLiteral();
            units_.push_back(u'%');
            p += 2;
        } else {
            // An unsupported conversion stays as literal text and consumes no
            // argument, since its argument's type is unknown.
            ++p;
            continue;
        }
        literal = p;
    }
    flushLiteral();
    va_end(args);
    return *this;
}

String& String::decode(const char* bytes, std::ptrdiff_t length, const Encoder* encoder) {
    std::u16string decoded;
    decodeAppend(decoded, bytes, givenLength(bytes, length), encoder);
    units_.swap(decoded);
    return *this;
}

const char* String::encode(const Encoder* encoder) const {
    encoded_.clear();
    encodeTo(encoded_, encoder);
    return encoded_.c_str();
}

void String::encodeTo(std::string& out, const Encoder* encoder) const {
    if (units_.empty()) return;
    if (isBinary(encoder)) {
        const std::size_t old = out.size();
        out.resize(old + units_.size());
        char* write = out.data() + old;
        for (std::size_t i = 0; i < units_.size(); ++i)
            write[i] = static_cast<char>(units_[i] & 0xFF);
        return;
    }
    utf8::encodeAppend(out, units_.data(), units_.size());
}

}  // namespace Basix
