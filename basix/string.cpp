#include "basix/string.h"

#include <algorithm>
#include <new>

#include "basix/text_scan.h"
#include "basix/utf8.h"

namespace Basix {
namespace {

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

constexpr uint64_t highBits = 0x8080808080808080ull;

uint64_t loadWord(const unsigned char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The length of the ASCII stretch at the start of `units`, tested a word at a
// time: script text is ASCII almost throughout, so this is the common case.
std::size_t asciiPrefix(const unsigned char* units, std::size_t count) {
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const uint64_t any = loadWord(units + i) | loadWord(units + i + 8) |
                             loadWord(units + i + 16) | loadWord(units + i + 24);
        if (any & highBits) break;
    }
    for (; i + 8 <= count; i += 8)
        if (loadWord(units + i) & highBits) break;
    while (i < count && units[i] < 0x80) ++i;
    return i;
}

// Latin-1 units to UTF-8: each unit from 0x80 takes two bytes.
std::size_t narrowEncodedLength(const unsigned char* units, std::size_t count) {
    std::size_t bytes = count;
    std::size_t i = 0;
    while (i < count) {
        i += asciiPrefix(units + i, count - i);
        if (i < count) {
            ++bytes;
            ++i;
        }
    }
    return bytes;
}

char* narrowEncode(const unsigned char* units, std::size_t count, char* write) {
    std::size_t i = 0;
    while (i < count) {
        const std::size_t ascii = asciiPrefix(units + i, count - i);
        std::memcpy(write, units + i, ascii);
        write += ascii;
        i += ascii;
        if (i < count) {
            const unsigned char unit = units[i++];
            *write++ = static_cast<char>(0xC0 | (unit >> 6));
            *write++ = static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return write;
}

}  // namespace

String::String(const char* text, const Encoder* encoder) {
    decode(text, -1, encoder);
}

String::String(const char16_t* units, std::ptrdiff_t length) {
    appendWide(units, givenLength(units, length));
}

String::String(const String& other) { assignFrom(other); }

String& String::operator=(const String& other) {
    if (this != &other) {
        clear();
        assignFrom(other);
    }
    return *this;
}

void String::assignFrom(const String& other) {
    if (other.wide_) appendWide(other.wideData(), other.size_);
    else appendNarrow(other.data_, other.size_, other.ascii_);
}

bool String::isAscii(const unsigned char* units, std::size_t count) {
    return asciiPrefix(units, count) == count;
}

String& String::operator=(const char* text) {
    // Decoded aside first: `text` may point into this string's own encoding.
    String decoded(text);
    return *this = std::move(decoded);
}

String& String::operator=(const char16_t* units) {
    String copied(units, -1);
    return *this = std::move(copied);
}

void String::ensureBytes(std::size_t bytes) {
    if (bytes <= capacityBytes_) return;
    // Growth by a factor keeps appends amortised constant time per unit; the
    // first step off the local buffer is a larger one, since a text that
    // outgrows it is usually a long one.
    const std::size_t grown = std::max({bytes, capacityBytes_ + capacityBytes_ / 2, firstHeapBytes});
    auto* storage = static_cast<unsigned char*>(::operator new(grown));
    std::memcpy(storage, data_, wide_ ? size_ * 2 : size_);
    if (!isLocal()) ::operator delete(data_);
    data_ = storage;
    capacityBytes_ = grown;
}

void String::widen(std::size_t extra) {
    // The room reserved so far counts units, so it is kept in units.
    const std::size_t needed = (size_ + extra) * 2;
    // An empty string has nothing to convert: storage kept from an earlier
    // text serves as it is.
    if (size_ == 0 && needed <= capacityBytes_) {
        wide_ = true;
        ascii_ = false;
        return;
    }
    const std::size_t bytes = std::max({needed, capacityBytes_ * 2, (size_ + size_ / 2) * 2});
    auto* storage = static_cast<unsigned char*>(::operator new(bytes));
    auto* write = reinterpret_cast<char16_t*>(storage);
    for (std::size_t i = 0; i < size_; ++i) write[i] = data_[i];
    if (!isLocal()) ::operator delete(data_);
    data_ = storage;
    capacityBytes_ = bytes;
    wide_ = true;
    ascii_ = false;
}

void String::narrowIfPossible() noexcept {
    if (!wide_) return;
    const char16_t all = scan::unitsOr(wideData(), size_);
    if (all >= 0x100) return;
    scan::narrowUnits(wideData(), size_, reinterpret_cast<char*>(data_));
    wide_ = false;
    ascii_ = all < 0x80;
}

unsigned char* String::growNarrow(std::size_t count) {
    ensureBytes(size_ + count);
    unsigned char* at = data_ + size_;
    size_ += count;
    return at;
}

char16_t* String::growWide(std::size_t count) {
    if (!wide_) widen(count);
    else ensureBytes((size_ + count) * 2);
    char16_t* at = wideData() + size_;
    size_ += count;
    return at;
}

String& String::appendNarrowSlow(const unsigned char* units, std::size_t count, bool ascii) {
    if (wide_) {
        char16_t* write = growWide(count);
        for (std::size_t i = 0; i < count; ++i) write[i] = units[i];
        return *this;
    }
    if (ascii_ && !ascii) ascii_ = isAscii(units, count);
    // `units` may lie in this string's own storage, which growing moves.
    if (units >= data_ && units < data_ + capacityBytes_) {
        const std::size_t offset = std::size_t(units - data_);
        ensureBytes(size_ + count);
        units = data_ + offset;
    }
    unsigned char* write = growNarrow(count);
    std::memmove(write, units, count);
    return *this;
}

String& String::appendWide(const char16_t* units, std::size_t count) {
    if (count == 0) return *this;
    const auto* bytes = reinterpret_cast<const unsigned char*>(units);
    if (bytes >= data_ && bytes < data_ + capacityBytes_) {
        const std::u16string copy(units, count);
        return appendWide(copy.data(), count);
    }
    if (!wide_) {
        const char16_t all = scan::unitsOr(units, count);
        if (all < 0x100) {
            unsigned char* write = growNarrow(count);
            for (std::size_t i = 0; i < count; ++i) write[i] = static_cast<unsigned char>(units[i]);
            ascii_ = ascii_ && all < 0x80;
            return *this;
        }
    }
    char16_t* write = growWide(count);
    std::memcpy(write, units, count * 2);
    return *this;
}

String& String::appendBytesSlow(const char* text, std::size_t count) {
    if (text == nullptr || count == 0) return *this;
    // The system's own texts are ASCII: that run is copied as it is, and only
    // what follows it goes through the decoder.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const std::size_t ascii = asciiPrefix(bytes, count);
    appendNarrow(bytes, ascii, true);
    if (ascii < count) {
        std::u16string decoded;
        utf8::decodeAppend(decoded, text + ascii, count - ascii);
        appendWide(decoded.data(), decoded.size());
    }
    return *this;
}

String& String::decode(const char* bytes, std::ptrdiff_t length, const Encoder* encoder) {
    // Decoded aside first: `bytes` may point into this string's own storage.
    String decoded;
    const std::size_t count = givenLength(bytes, length);
    if (encoder == Encoder::getBinary()) decoded.appendAscii(bytes, count);
    else decoded.appendBytes(bytes, count);
    *this = std::move(decoded);
    return *this;
}

const char* String::encode() const {
    if (!encoded_) encoded_ = std::make_unique<std::string>();
    encoded_->clear();
    encodeTo(*encoded_);
    return encoded_->c_str();
}

void String::encodeTo(std::string& out) const {
    if (ascii_) {
        out.append(reinterpret_cast<const char*>(data_), size_);
        return;
    }
    const std::size_t old = out.size();
    if (wide_) {
        out.resize(old + utf8::encodedLength(wideData(), size_));
        utf8::encodeInto(out.data() + old, wideData(), size_);
    } else {
        out.resize(old + narrowEncodedLength(data_, size_));
        narrowEncode(data_, size_, out.data() + old);
    }
}

std::u16string String::units() const {
    return visit([](const auto* units, std::size_t count) {
        return std::u16string(units, units + count);
    });
}

bool operator==(const String& a, const String& b) {
    if (a.size_ != b.size_) return false;
    if (a.wide_ == b.wide_) return std::memcmp(a.data_, b.data_, a.wide_ ? a.size_ * 2 : a.size_) == 0;
    for (std::size_t i = 0; i < a.size_; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace Basix
