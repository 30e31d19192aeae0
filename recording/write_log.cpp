#include "recording/write_log.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "basix/text_scan.h"
#include "platform/platform.h"

namespace {

constexpr const char* headerRule = " =======================================================";

}  // namespace

const char* logFileName(ScriptLanguage language) {
    return language == ScriptLanguage::JavaScript ? "TracewellJS.log" : "TracewellVB.log";
}

std::optional<std::string> logPath(ScriptLanguage language) {
    std::string path;
    if (std::optional<std::string> desktop = platform::desktopFolder()) {
        path = std::move(*desktop);
        path += platform::pathSeparator();
    } else if (const std::optional<std::string_view> fallback = platform::fallbackFolder()) {
        path = *fallback;
    } else {
        return std::nullopt;
    }
    path += logFileName(language);
    return path;
}

namespace {

std::size_t countLineFeeds(const unsigned char* units, std::size_t n) {
    std::size_t count = 0;
    const unsigned char* end = units + n;
    while (const void* feed = std::memchr(units, '\n', std::size_t(end - units))) {
        ++count;
        units = static_cast<const unsigned char*>(feed) + 1;
    }
    return count;
}

std::size_t countLineFeeds(const char16_t* units, std::size_t n) {
    return Basix::scan::countOf(units, n, u'\n');
}

std::size_t lineFeeds(const Basix::String& line) {
    return line.visit([](const auto* units, std::size_t n) { return countLineFeeds(units, n); });
}

// Each line feed inside a line (the breaks of raw data) is a line end on disk
// too. The line was encoded `shift` bytes further on; moving it back to `to`
// a stretch at a time opens exactly the room the longer line ends need, and
// never overwrites what is still to be read.
char* expandLineFeeds(char* to, const char* from, const char* end, std::string_view lineEnd) {
    while (from < end) {
        const auto* feed = static_cast<const char*>(std::memchr(from, '\n', std::size_t(end - from)));
        const char* stop = feed ? feed : end;
        std::memmove(to, from, std::size_t(stop - from));
        to += stop - from;
        if (!feed) break;
        std::memcpy(to, lineEnd.data(), lineEnd.size());
        to += lineEnd.size();
        from = feed + 1;
    }
    return to;
}

// A line this long whose storage has room for the whole block is not copied:
// the block is assembled around it in its own storage. Raw data makes lines
// of hundreds of megabytes, and fresh memory costs more to touch than the
// copy itself.
constexpr std::size_t adoptFrom = 64 * 1024;

// The block's bytes in one buffer sized exactly beforehand. With `release`,
// each line's storage is given back as soon as it is encoded, so the lines
// and the block are never both held in full, and the longest line may lend
// its storage to the block.
template <bool release, class Lines>
Block encodeLines(ScriptLanguage language, Lines& lines) {
    const std::string_view lineEnd = platform::lineEnd();
    const bool expand = lineEnd != "\n";
    const std::string_view marker = language == ScriptLanguage::JavaScript ? "//" : "REM";
    const std::string_view rule = headerRule;
    const std::size_t widening = lineEnd.size() - 1;  // more bytes per line feed

    std::vector<std::size_t> feeds(expand ? lines.size() : 0);
    std::size_t size = marker.size() + rule.size() + 2 * lineEnd.size();
    std::size_t longest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        size += lines[i].encodedSize() + lineEnd.size();
        if (expand) size += (feeds[i] = lineFeeds(lines[i])) * widening;
        if (lines[i].length() > lines[longest].length()) longest = i;
    }

    Block block;
    std::size_t adopted = lines.size();  // none
    std::size_t adoptedLength = 0;
    std::size_t adoptedShift = 0;
    if constexpr (release) {
        if (!lines.empty() && lines[longest].length() >= adoptFrom &&
            lines[longest].asciiStorageCapacity() >= size) {
            // The line's text goes after the header and every line before
            // it, a little further on still when its line feeds are to be
            // widened on the way back.
            std::size_t at = marker.size() + rule.size() + lineEnd.size();
            for (std::size_t i = 0; i < longest; ++i)
                at += lines[i].encodedSize() + lineEnd.size() + (expand ? feeds[i] * widening : 0);
            adoptedShift = expand ? feeds[longest] * widening : 0;
            Basix::String::Storage storage = lines[longest].releaseAsciiStorage();
            adoptedLength = storage.size;
            std::memmove(storage.bytes.get() + at + adoptedShift, storage.bytes.get(), adoptedLength);
            block = Block(std::move(storage), size);
            adopted = longest;
        }
    }
    if (adopted == lines.size()) block = Block(size);

    char* write = block.data();
    auto put = [&](std::string_view text) {
        std::memcpy(write, text.data(), text.size());
        write += text.size();
    };
    put(marker);
    put(rule);
    put(lineEnd);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == adopted) {
            char* text = write + adoptedShift;
            write = adoptedShift != 0 ? expandLineFeeds(write, text, text + adoptedLength, lineEnd)
                                      : text + adoptedLength;
        } else if (expand && feeds[i] != 0) {
            char* shifted = write + feeds[i] * widening;
            const char* end = lines[i].encodeInto(shifted);
            write = expandLineFeeds(write, shifted, end, lineEnd);
        } else {
            write = lines[i].encodeInto(write);
        }
        put(lineEnd);
        if constexpr (release) lines[i].reset();
    }
    put(lineEnd);
    return block;
}

}  // namespace

Block encodeBlock(const LineList& lines) {
    const Lines& text = lines.lines();
    return encodeLines<false>(lines.language(), text);
}

Block encodeBlock(LineList&& lines) {
    Lines text = lines.takeLines();
    return encodeLines<true>(lines.language(), text);
}

void appendToLog(ScriptLanguage language, std::string_view block) {
    // A log that cannot be opened or written, or has no folder to go to,
    // loses the block; nobody is told.
    if (const std::optional<std::string> path = logPath(language)) platform::appendBlock(*path, block);
}

void writeLog(const LineList& lines) {
    const Block block = encodeBlock(lines);
    appendToLog(lines.language(), block);
}
