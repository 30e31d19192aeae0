/*
 * Converts UTF-8 to code points and UTF-16, code points back to UTF-8, and bytes to and from
 * base64. utf8ToUtf16 works on the code points from decodeUtf8, while appendUtf8 encodes one code
 * point per call. The append functions and decodeBase64 add to the caller's buffer without
 * clearing it, so output can be built up in pieces.
 */
#include "simhost/session_text.h"

namespace simhost {

namespace {

// Gives -1 for '=' as well, so decodeBase64 must deal with padding before it looks a character up.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = uint8_t(s[i]);
        char32_t cp;
        size_t n;
        // The lead byte's range sets the length and the mask drops its marker bits: for C3 A9, n
        // is 2 and cp starts at 3, then 0x29 is shifted in to give 0xE9.
        if (b < 0x80) { cp = b; n = 1; }
        else if (b < 0xE0) { cp = b & 0x1F; n = 2; }
        else if (b < 0xF0) { cp = b & 0x0F; n = 3; }
        else { cp = b & 0x07; n = 4; }
        // The bound on i + k keeps a sequence cut short by the end of the input from reading past
        // it.
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char32_t cp : decodeUtf8(s)) {
        if (cp < 0x10000) {
            out.push_back(char16_t(cp));
        } else {
            // For example, 0x1F600 leaves 0xF600, which splits into 0x3D and 0x200 and gives the
            // pair D83D DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        }
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

bool surrogatesPaired(std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            // Steps over the low half, which the next pass would otherwise reject as unpaired.
            if (i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
            else return false;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

void appendBase64(std::string& out, const std::vector<uint8_t>& data) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const uint32_t bits = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += digits[(bits >> 18) & 63];
        out += digits[(bits >> 12) & 63];
        out += digits[(bits >> 6) & 63];
        out += digits[bits & 63];
    }
    if (const size_t rest = data.size() - i; rest > 0) {
        // A single byte 0x4D yields digits 19 and 16, so the output is "TQ==".
        uint32_t bits = uint32_t(data[i]) << 16;
        if (rest == 2) bits |= uint32_t(data[i + 1]) << 8;
        out += digits[(bits >> 18) & 63];
        out += digits[(bits >> 12) & 63];
        out += rest == 2 ? digits[(bits >> 6) & 63] : '=';
        out += '=';
    }
}

// Returns npos on success, or the index of the first invalid character; bytes from earlier groups
// are then already in out.
size_t decodeBase64(std::string_view text, std::vector<uint8_t>& out) {
    out.reserve(out.size() + text.size() / 4 * 3);
    for (size_t i = 0; i + 4 <= text.size(); i += 4) {
        // Only the last group may end in one or two '='.
        int pad = 0;
        if (i + 4 == text.size() && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k) {
            // Padding counts as zero bits, so the shifts below fit short groups too.
            int digit = 0;
            if (k < 4 - pad) {
                digit = base64Digit(text[i + k]);
                if (digit < 0) return i + k;
            }
            bits = (bits << 6) | uint32_t(digit);
        }
        out.push_back(uint8_t(bits >> 16));
        if (pad < 2) out.push_back(uint8_t(bits >> 8));
        if (pad < 1) out.push_back(uint8_t(bits));
    }
    return std::string_view::npos;
}

}  // namespace simhost
