/*
 * Converts bytes to base64 text and back, three bytes to four digits. Both directions append to a
 * buffer the caller owns, and decoding reports a bad character by its index instead of throwing.
 */
#include "model/session_text.h"

namespace simhost {

namespace {

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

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
    // One or two bytes are left over. They fill the group from the top and the rest is zero bits,
    // so the single byte 0xFF becomes "/w==".
    if (const size_t rest = data.size() - i; rest > 0) {
        uint32_t bits = uint32_t(data[i]) << 16;
        if (rest == 2) bits |= uint32_t(data[i + 1]) << 8;
        out += digits[(bits >> 18) & 63];
        out += digits[(bits >> 12) & 63];
        out += rest == 2 ? digits[(bits >> 6) & 63] : '=';
        out += '=';
    }
}

size_t decodeBase64(std::string_view text, std::vector<uint8_t>& out) {
    out.reserve(out.size() + text.size() / 4 * 3);
    for (size_t i = 0; i + 4 <= text.size(); i += 4) {
        // Only the last group may end in one or two '='.
        int pad = 0;
        if (i + 4 == text.size() && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k) {
            int digit = 0;
            if (k < 4 - pad) {
                digit = base64Digit(text[i + k]);
                // An '=' outside the padding also stops here: "A=BC" returns 1. Groups decoded
                // before the bad one stay in `out`.
                if (digit < 0) return i + k;
            }
            bits = (bits << 6) | uint32_t(digit);
        }
        // Padding decides how many bytes the group yields: "/w==" has pad 2 and gives back just
        // 0xFF.
        out.push_back(uint8_t(bits >> 16));
        if (pad < 2) out.push_back(uint8_t(bits >> 8));
        if (pad < 1) out.push_back(uint8_t(bits));
    }
    return std::string_view::npos;
}

}  // namespace simhost
