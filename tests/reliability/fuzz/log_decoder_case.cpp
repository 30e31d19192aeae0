#include "tests/reliability/fuzz/log_decoder_case.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <vector>

#include "basix/utf8.h"
#include "tools/logs/log_decoder.h"

namespace reliability {

namespace {

// Code pages of one byte a character and of lead and trail bytes, and UTF-8
// under both its names.
constexpr uint32_t codePages[] = {0, 65001, 1252, 437, 932, 936, 949, 950};

struct Decoded {
    std::string text;
    bool failed = false;
    uint64_t errorLine = 0;
    std::string error;
    std::string departure;
    uint64_t otherLineEnd = 0;
};

// The file as LogReader takes it: its form from the first four bytes, then
// the rest in pieces of `sizes` in turn (a size 0 is an empty read).
Decoded decode(uint32_t codePage, std::string_view file, const std::vector<std::size_t>& sizes) {
    Decoded out;
    logs::LogDecoder decoder(codePage);
    try {
        const std::size_t mark = decoder.detect(file.substr(0, 4));
        std::size_t at = mark;
        for (std::size_t k = 0; at < file.size(); ++k) {
            const std::size_t size = std::min(sizes[k % sizes.size()], file.size() - at);
            decoder.feed(file.substr(at, size), out.text);
            at += size;
        }
        decoder.finish(out.text);
    } catch (const logs::DecodeError& error) {
        out.failed = true;
        out.errorLine = error.line;
        out.error = error.what;
    }
    out.departure = decoder.encodingDeparture();
    out.otherLineEnd = decoder.otherLineEnd();
    return out;
}

// Whether `text` is UTF-8 throughout: the codec turns every byte outside a
// valid sequence into a unit of its own, which encodes to other bytes.
bool isUtf8(std::string_view text) {
    std::string again;
    Basix::utf8::encodeAppend(again, Basix::utf8::decode(text));
    return again == text;
}

// A file read as UTF-8 keeps its bytes as they are; from every other form the
// decoder makes UTF-8.
std::string faultOf(const Decoded& decoded, bool readAsUtf8) {
    const std::string& text = decoded.text;
    if (!readAsUtf8 && !isUtf8(text)) return "the text decoded is not UTF-8";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
            // A fault may stop the decoder between a CR and what follows it.
            if (decoded.failed && i + 1 == text.size()) continue;
            return "the text holds a CR without its LF";
        }
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return "the text holds an LF without its CR";
    }
    return {};
}

}  // namespace

std::string runLogDecoderCase(const uint8_t* data, std::size_t size) {
    if (size < 5) return {};
    const uint32_t codePage = codePages[data[0] % std::size(codePages)];
    std::vector<std::size_t> sizes;
    for (std::size_t k = 1; k < 5; ++k) sizes.push_back(data[k] % 64);
    if (std::all_of(sizes.begin(), sizes.end(), [](std::size_t s) { return s == 0; })) sizes[0] = 1;
    const std::string_view file(reinterpret_cast<const char*>(data) + 5, size - 5);
    try {
        const Decoded whole = decode(codePage, file, {file.size() + 1});
        const Decoded pieces = decode(codePage, file, sizes);
        const bool readAsUtf8 = whole.departure.find("UTF-16") == std::string::npos &&
                                (codePage == 0 || codePage == 65001 || !whole.departure.empty());
        if (const std::string fault = faultOf(whole, readAsUtf8); !fault.empty()) return fault + " (read whole)";
        if (pieces.failed != whole.failed || pieces.errorLine != whole.errorLine || pieces.error != whole.error)
            return "the pieces fail otherwise than the whole: \"" + pieces.error + "\" at line " +
                   std::to_string(pieces.errorLine) + " where the whole gives \"" + whole.error + "\" at line " +
                   std::to_string(whole.errorLine);
        if (pieces.text != whole.text) return "the pieces decode to another text than the whole";
        if (pieces.departure != whole.departure || pieces.otherLineEnd != whole.otherLineEnd)
            return "the pieces tell another departure from the plug-in's form than the whole";
    } catch (const sysio::CodePageError&) {
        return {};  // this system has no such code page
    } catch (const std::exception& error) {
        return std::string("the decoder let out an exception: ") + error.what();
    }
    return {};
}

}  // namespace reliability
