/*
 * Turns the name of a code page into its number and decodes bytes of that page to UTF-8, piece by
 * piece. decode() appends the characters it could convert and reports how many bytes they took and
 * whether an invalid one stopped it; bytes after that are left for the caller to pass again with
 * more input. Windows builds use the system's conversion functions, others iconv. Either
 * constructor throws when the page cannot be used, so decode() does not check again.
 */
#include "sysio/code_page.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>

#include "sysio/utf16.h"
#else
#include <iconv.h>
#endif

namespace sysio {

namespace {

// Folds ASCII capitals of the text only, so the prefix must be given in lower case.
bool lowerStartsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<uint32_t> codePageNamed(std::string_view name) {
    if (lowerStartsWith(name, "utf-8") && name.size() == 5) return 65001;
    if (lowerStartsWith(name, "utf8") && name.size() == 4) return 65001;
    // At most one prefix comes off. "CP1252", "windows-1252" and plain "1252" all give 1252, while
    // "windows-cp1252" leaves "cp1252" and is refused.
    for (std::string_view prefix : {"windows-", "cp"})
        if (lowerStartsWith(name, prefix)) {
            name.remove_prefix(prefix.size());
            break;
        }
    // Five digits at most keep the sum below 100000, so it cannot overflow; the range check
    // afterwards refuses a number such as 70000.
    if (name.empty() || name.size() > 5) return std::nullopt;
    uint32_t number = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + uint32_t(c - '0');
    }
    if (number == 0 || number > 65535) return std::nullopt;
    return number;
}

#ifdef _WIN32

CodePageDecoder::CodePageDecoder(uint32_t codePage) : codePage_(codePage) {
    CPINFO info;
    if (!GetCPInfo(codePage, &info))
        throw CodePageError{"code page " + std::to_string(codePage) + " is not one this system has"};
    // A character is one or two bytes (a lead byte and its trail): other code
    // pages (UTF-7, the ISO-2022 forms) keep a state across characters.
    if (info.MaxCharSize > 2)
        throw CodePageError{"code page " + std::to_string(codePage) + " is not one a character at a time"};
    maxCharSize_ = info.MaxCharSize;
}

CodePageDecoder::~CodePageDecoder() = default;

CodePageDecoder::Result CodePageDecoder::decode(std::string_view in, std::string& out) {
    Result result;
    // Where the whole characters end: a lead byte at the end waits for its trail.
    std::size_t whole = in.size();
    // The walk has to start at the front, because a trail byte can have the value of a lead byte.
    // For lead, trail, lead it stops at 2 and the last byte waits.
    if (maxCharSize_ == 2) {
        std::size_t i = 0;
        while (i < in.size()) {
            const std::size_t length = IsDBCSLeadByteEx(codePage_, BYTE(in[i])) ? 2 : 1;
            if (i + length > in.size()) break;
            i += length;
        }
        whole = i;
    }
    auto convert = [&](std::string_view bytes, std::wstring& wide) {
        if (bytes.empty()) return true;
        // The first call only measures the length, the second converts. The flag makes invalid
        // bytes fail instead of being replaced. Empty input returns earlier, since the function
        // treats a length of zero as an error.
        const int n = MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), nullptr, 0);
        if (n <= 0) return false;
        wide.resize(std::size_t(n));
        return MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), wide.data(), n) == n;
    };
    std::wstring wide;
    std::string_view good = in.substr(0, whole);
    if (!convert(good, wide)) {
        // Only on this path: the characters one by one, up to the one at fault.
        std::size_t i = 0;
        std::wstring one;
        while (i < whole) {
            const std::size_t length = maxCharSize_ == 2 && IsDBCSLeadByteEx(codePage_, BYTE(in[i])) ? 2 : 1;
            if (!convert(in.substr(i, length), one)) break;
            i += length;
        }
        // The good part is converted again as a whole. For two good characters of one byte, a bad
        // byte and more text, the two are appended, taken is 2 and invalid is set.
        good = in.substr(0, i);
        result.invalid = true;
        if (!convert(good, wide)) wide.clear();
    }
    const std::optional<std::string> text = utf8Of(std::wstring_view(wide));
    if (text) out += *text;
    result.taken = good.size();
    return result;
}

#else

namespace {

// iconv's name of a code page number.
std::string iconvName(uint32_t codePage) {
    if (codePage == 65001) return "UTF-8";
    if (codePage == 20127) return "ASCII";
    // The part number is the distance from 28590: 28591 gives ISO-8859-1 and 28605 gives
    // ISO-8859-15.
    if (codePage >= 28591 && codePage <= 28599) return "ISO-8859-" + std::to_string(codePage - 28590);
    if (codePage == 28603 || codePage == 28605) return "ISO-8859-" + std::to_string(codePage - 28590);
    if (codePage == 20866) return "KOI8-R";
    if (codePage == 21866) return "KOI8-U";
    return "CP" + std::to_string(codePage);
}

}  // namespace

CodePageDecoder::CodePageDecoder(uint32_t codePage) : codePage_(codePage) {
    const iconv_t handle = iconv_open("UTF-8", iconvName(codePage).c_str());
    // iconv_open reports failure as -1, not null. Throwing here means the destructor never closes
    // that value.
    if (handle == iconv_t(-1))
        throw CodePageError{"code page " + std::to_string(codePage) + " is not one this system can decode"};
    iconv_ = handle;
}

CodePageDecoder::~CodePageDecoder() { iconv_close(iconv_t(iconv_)); }

CodePageDecoder::Result CodePageDecoder::decode(std::string_view in, std::string& out) {
    Result result;
    char* from = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char room[16384];
    while (left > 0) {
        char* to = room;
        std::size_t free = sizeof room;
        const std::size_t done = iconv(iconv_t(iconv_), &from, &left, &to, &free);
        // Appended before the result is looked at, because characters converted ahead of an error
        // are already in the buffer. iconv has moved the input position and the count past them.
        out.append(room, std::size_t(to - room));
        if (done != std::size_t(-1)) continue;
        // The buffer was full, not the input wrong: the next round goes on from the same position
        // with an empty buffer.
        if (errno == E2BIG) continue;
        result.invalid = errno == EILSEQ;
        break;  // EINVAL: a character cut off at the end
    }
    // What is left starts at the character that stopped the loop. With 10 bytes ending in half a
    // character, left is 1, taken is 9 and invalid stays unset.
    result.taken = in.size() - left;
    return result;
}

#endif

}  // namespace sysio
