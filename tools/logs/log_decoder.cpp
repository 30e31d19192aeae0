/*
 * Turns a file's bytes, handed over piece by piece, into UTF-8 with CR LF line ends. detect picks
 * the form from the first bytes and must come before feed, which decodes UTF-16 or a code page
 * into decoded_ and passes UTF-8 bytes on unchecked; normalise then evens out the line ends and
 * counts them. What a piece cuts off waits in carry_ or pendingCr_, so finish must follow the last
 * piece.
 */
#include "tools/logs/log_decoder.h"

#include <cstdio>
#include <cstring>

#include "basix/utf8.h"

namespace logs {

namespace {

// Whether every line end of `text` is CR LF, none cut between its CR and
// LF; `lines` counts them. Each LF having its CR and as many CRs as LFs
// leaves no CR alone.
bool allCrLf(std::string_view text, uint64_t& lines) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    uint64_t feeds = 0, returns = 0;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))); ++p) {
        if (p == begin || p[-1] != '\r') return false;
        ++feeds;
    }
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)))); ++p) ++returns;
    lines = feeds;
    return feeds == returns && text.back() != '\r';
}

std::string hexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

}  // namespace

// Code page 65001 is UTF-8 and becomes 0, so detect builds a CodePageDecoder for other pages
// alone.
LogDecoder::LogDecoder(uint32_t codePage) : codePage_(codePage == 65001 ? 0 : codePage) {}

std::size_t LogDecoder::detect(std::string_view start) {
    // Every log starts with a header, "// " or "REM ": without a byte-order
    // mark, UTF-16 shows in the zero bytes of those characters.
    auto starts = [&](std::string_view with) { return start.substr(0, with.size()) == with; };
    std::size_t mark = 0;
    // A mark in the file outranks the code page asked for: form_ stays utf8.
    if (starts("\xEF\xBB\xBF")) {
        encodingDeparture_ = "it starts with a UTF-8 byte-order mark";
        return 3;
    }
    const bool le = starts("\xFF\xFE"), be = starts("\xFE\xFF");
    if (le || be) {
        form_ = le ? Form::utf16Le : Form::utf16Be;
        mark = 2;
    } else if (starts(std::string_view("/\0/\0", 4)) || starts(std::string_view("R\0E\0", 4))) {
        form_ = Form::utf16Le;
    } else if (starts(std::string_view("\0/\0/", 4)) || starts(std::string_view("\0R\0E", 4))) {
        form_ = Form::utf16Be;
    } else if (codePage_ != 0) {
        form_ = Form::codePage;
        codePageDecoder_ = std::make_unique<sysio::CodePageDecoder>(codePage_);
        return 0;
    } else {
        return 0;
    }
    encodingDeparture_ = std::string("it is UTF-16 (") + (form_ == Form::utf16Be ? "big" : "little") + "-endian, " +
                         (mark ? "with" : "without") + " a byte-order mark)";
    return mark;
}

void LogDecoder::lineEnd(const char* name) {
    if (otherLineEnd_ == 0) {
        // Called before lines_ goes up, so the line being ended is lines_ + 1; later departures
        // leave the first one in place.
        otherLineEnd_ = lines_ + 1;
        otherLineEndName_ = name;
    }
}

void LogDecoder::normalise(std::string_view text, std::string& out) {
    if (text.empty()) return;
    uint64_t lines = 0;
    // A CR held over from the last piece rules out copying the text at once, as its line end has
    // to be written first.
    if (!pendingCr_ && allCrLf(text, lines)) {
        out.append(text);
        lines_ += lines;
        return;
    }
    out.reserve(out.size() + text.size() + text.size() / 8);
    for (const char c : text) {
        // "a\r" and then "\nb" give "a", one CR LF and "b", with one line counted and no departure
        // noted. With "\r\r" the first CR is written as a line end of its own and the second falls
        // through to wait in turn.
        if (pendingCr_) {
            pendingCr_ = false;
            out += "\r\n";
            if (c != '\n') lineEnd("CR alone");
            ++lines_;
            if (c == '\n') continue;
        }
        if (c == '\r') {
            pendingCr_ = true;
        } else if (c == '\n') {
            out += "\r\n";
            lineEnd("LF alone");
            ++lines_;
        } else {
            out += c;
        }
    }
}

void LogDecoder::decodeUtf16(std::string_view raw, std::string& out) {
    const bool be = form_ == Form::utf16Be;
    std::string_view bytes = raw;
    if (!carry_.empty()) {
        carry_.append(raw);
        bytes = carry_;
    }
    auto unit = [&](std::size_t i) -> char16_t {
        const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        return be ? char16_t(b0 << 8 | b1) : char16_t(b1 << 8 | b0);
    };
    decoded_.clear();
    std::size_t i = 0;
    const char* fault = nullptr;
    while (i + 1 < bytes.size()) {
        const char16_t u = unit(i);
        if (u >= 0xDC00 && u <= 0xDFFF) {
            fault = "a low surrogate without its high one";
            break;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            // The low half has not arrived: this is no fault yet, the unit waits in carry_ for the
            // next piece, and finish throws if none comes.
            if (i + 3 >= bytes.size()) break;
            const char16_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) {
                fault = "a high surrogate without its low one";
                break;
            }
            // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            Basix::utf8::appendCodePoint(decoded_, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
            i += 4;
            continue;
        }
        Basix::utf8::appendCodePoint(decoded_, u);
        i += 2;
    }
    // `bytes` may be a view of carry_ itself, so the rest is copied out before carry_ is replaced.
    std::string rest(bytes.substr(i));
    carry_ = std::move(rest);
    normalise(decoded_, out);
    // Thrown only after normalise has taken the good text, since that moves lines_, from which the
    // error's line is counted.
    if (fault) throw DecodeError{lines_ + 1, std::string("the UTF-16 text holds ") + fault};
}

void LogDecoder::feed(std::string_view raw, std::string& out) {
    switch (form_) {
    case Form::utf8: normalise(raw, out); return;
    case Form::utf16Le:
    case Form::utf16Be: decodeUtf16(raw, out); return;
    case Form::codePage: {
        std::string_view bytes = raw;
        if (!carry_.empty()) {
            carry_.append(raw);
            bytes = carry_;
        }
        decoded_.clear();
        const sysio::CodePageDecoder::Result result = codePageDecoder_->decode(bytes, decoded_);
        // Read before carry_ is replaced, while `bytes` may still point into it.
        const unsigned char faulty = result.invalid ? static_cast<unsigned char>(bytes[result.taken]) : 0;
        std::string rest(bytes.substr(result.taken));
        carry_ = std::move(rest);
        normalise(decoded_, out);
        if (result.invalid)
            throw DecodeError{lines_ + 1, "the byte " + hexByte(faulty) + " is not a character of code page " +
                                              std::to_string(codePage_)};
        return;
    }
    }
}

void LogDecoder::finish(std::string& out) {
    if (!carry_.empty())
        throw DecodeError{lines_ + 1, form_ == Form::codePage ? "the file ends inside a character of code page " + std::to_string(codePage_)
                                                             : std::string("the file ends inside a UTF-16 character")};
    // A CR as the file's last character has no LF left to wait for, so it ends its line here as a
    // CR alone.
    if (pendingCr_) {
        pendingCr_ = false;
        out += "\r\n";
        lineEnd("CR alone");
        ++lines_;
    }
}

}  // namespace logs
