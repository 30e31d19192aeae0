/*
 * Converts text between UTF-8 bytes and UTF-16 units and gives a result for malformed input too
 * instead of reporting an error. Decoding sizes the output for the worst case, writes through a
 * raw pointer and trims the rest. Encoding takes two passes, encodedLength to measure and
 * encodeInto to write, and both must classify each unit alike, because the writer checks no
 * bounds. Both passes leave runs of ASCII to the scan helpers and handle one by one the units that
 * end a run. The functions keep no state between calls.
 */
#include "basix/utf8.h"

#include <cstdint>

#include "basix/text_scan.h"

namespace Basix::utf8 {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the valid sequence that starts at `p` (lead byte 0x80 or above),
// or 0 when it is not one: a stray continuation byte, an overlong form, an
// encoded surrogate, a value above U+10FFFF or a sequence cut short. The
// bounds on the second byte are what rule out the overlong, surrogate and
// too-large forms.
std::size_t validSequence(const unsigned char* p, std::size_t available, char32_t& codePoint) {
    const unsigned char lead = p[0];
    // One comparison refuses two groups: 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1
    // could only begin overlong forms of values below 0x80.
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) {
        // The length is tested first, so p[1] is not read past the end of the text. C3 A9 gives (3
        // << 6) | 0x29 = U+00E9.
        if (available < 2 || !isContinuation(p[1])) return 0;
        codePoint = (char32_t(lead & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    if (lead < 0xF0) {
        // After E0 a second byte below A0 would give a value under 0x800; after ED one above 9F
        // would reach the surrogates, as ED A0 80 would give U+D800.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        if (available < 3 || p[1] < low || p[1] > high || !isContinuation(p[2])) return 0;
        codePoint = (char32_t(lead & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        return 3;
    }
    if (lead < 0xF5) {
        // After F0 a second byte below 90 would stay under 0x10000; after F4 one above 8F would
        // pass the last code point, as F4 90 80 80 would give 0x110000.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        if (available < 4 || p[1] < low || p[1] > high || !isContinuation(p[2]) ||
            !isContinuation(p[3]))
            return 0;
        codePoint = (char32_t(lead & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
                    (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        return 4;
    }
    return 0;
}

}  // namespace

void decodeAppend(std::u16string& out, const char* bytes, std::size_t count) {
    // An empty view may carry a null pointer, which is not touched this way.
    if (count == 0) return;
    // A byte never yields more than one unit (four bytes yield at most two), so
    // one resize covers the whole text and is trimmed at the end.
    const std::size_t old = out.size();
    out.resize(old + count);
    // Taken after the resize, which may have moved the storage.
    char16_t* write = out.data() + old;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const auto* end = p + count;
    while (p != end) {
        if (*p < 0x80) {
            *write++ = *p++;
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = validSequence(p, static_cast<std::size_t>(end - p), codePoint);
        // Only one byte is consumed on failure, so the bytes after it get their own chance: E2 82
        // 41 becomes the units 00E2, 0082 and 0041.
        if (length == 0) {
            *write++ = *p++;
        } else if (codePoint < 0x10000) {
            *write++ = static_cast<char16_t>(codePoint);
            p += length;
        } else {
            // U+1F600 leaves 0xF600 here; its upper ten bits, 0x3D, give D83D and its lower ten,
            // 0x200, give DE00.
            codePoint -= 0x10000;
            *write++ = static_cast<char16_t>(0xD800 + (codePoint >> 10));
            *write++ = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
            p += length;
        }
    }
    out.resize(static_cast<std::size_t>(write - out.data()));
}

namespace {

bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::size_t encodedLength(const char16_t* units, std::size_t count) {
    std::size_t bytes = 0;
    std::size_t i = 0;
    while (i < count) {
        const std::size_t ascii = scan::asciiRun(units + i, count - i);
        bytes += ascii;
        i += ascii;
        if (i >= count) break;
        // The count relies on asciiRun stopping only at a unit of 0x80 or above: a smaller one
        // would be counted as two bytes here, while putCodePoint writes one.
        const char16_t unit = units[i++];
        if (unit < 0x800) {
            bytes += 2;
        } else if (isHigh(unit) && i < count && isLow(units[i])) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;  // an unpaired surrogate becomes U+FFFD, also three bytes
        }
    }
    return bytes;
}

namespace {

// The UTF-8 bytes of a code point below 0x110000 (not a surrogate).
inline char* putCodePoint(char* write, char32_t codePoint) {
    // The caller provides room for up to four bytes. U+20AC takes the third branch and gives E2 82
    // AC.
    if (codePoint < 0x80) {
        *write++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *write++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *write++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *write++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *write++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *write++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *write++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *write++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *write++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *write++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return write;
}

}  // namespace

void appendCodePoint(std::string& out, char32_t codePoint) {
    // Replaced up front, since putCodePoint expects neither surrogates nor values past the last
    // code point.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
    char bytes[4];
    out.append(bytes, putCodePoint(bytes, codePoint));
}

char* encodeInto(char* write, const char16_t* units, std::size_t count) {
    std::size_t i = 0;
    while (i < count) {
        const std::size_t ascii = scan::asciiRun(units + i, count - i);
        scan::narrowUnits(units + i, ascii, write);
        write += ascii;
        i += ascii;
        if (i >= count) break;
        char32_t codePoint = units[i++];
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            // The low unit is consumed only when it completes a pair. After an unpaired high unit
            // the next one is examined afresh, so D83D 0041 gives EF BF BD 41.
            if (isHigh(char16_t(codePoint)) && i < count && isLow(units[i])) codePoint = joinSurrogates(char16_t(codePoint), units[i++]);
            else codePoint = 0xFFFD;
        }
        write = putCodePoint(write, codePoint);
    }
    return write;
}

std::u16string decode(std::string_view bytes) {
    std::u16string units;
    decodeAppend(units, bytes.data(), bytes.size());
    return units;
}

void encodeAppend(std::string& out, std::u16string_view units) {
    const std::size_t old = out.size();
    out.resize(old + encodedLength(units.data(), units.size()));
    encodeInto(out.data() + old, units.data(), units.size());
}

bool surrogatesPaired(std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A low unit met here has no partner, because the low half of each valid pair is skipped
        // below.
        if (isLow(units[i])) return false;
        if (!isHigh(units[i])) continue;
        if (i + 1 >= units.size() || !isLow(units[i + 1])) return false;
        ++i;
    }
    return true;
}

}  // namespace Basix::utf8
