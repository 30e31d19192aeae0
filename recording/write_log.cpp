#include "recording/write_log.h"

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr const char* headerRule = " =======================================================";

}  // namespace

const char* logFileName(ScriptLanguage language) {
    return language == ScriptLanguage::JavaScript ? "TracewellJS.log" : "TracewellVB.log";
}

std::string logPath(ScriptLanguage language) {
    std::string path;
    if (std::optional<std::string> desktop = platform::desktopFolder()) {
        path = std::move(*desktop);
        path += platform::pathSeparator();
    } else {
        path = "C:\\";
    }
    path += logFileName(language);
    return path;
}

std::string encodeBlock(const LineList& lines) {
    const std::string_view lineEnd = platform::lineEnd();
    const bool expandLineFeeds = lineEnd != "\n";

    std::size_t units = 0;
    for (const Basix::String& line : lines.lines()) units += line.length() + 2;
    std::string block;
    block.reserve(units + 64);

    block += lines.language() == ScriptLanguage::JavaScript ? "//" : "REM";
    block += headerRule;
    block += lineEnd;
    for (const Basix::String& line : lines.lines()) {
        const std::size_t start = block.size();
        line.encodeTo(block);
        // A line feed inside a line (raw data breaks) is a line end on disk too.
        if (expandLineFeeds && std::memchr(block.data() + start, '\n', block.size() - start)) {
            std::string expanded;
            expanded.reserve(block.size() - start + 1024);
            for (std::size_t i = start; i < block.size(); ++i) {
                if (block[i] == '\n') {
                    expanded += lineEnd;
                } else {
                    expanded += block[i];
                }
            }
            block.resize(start);
            block += expanded;
        }
        block += lineEnd;
    }
    block += lineEnd;
    return block;
}

void appendToLog(ScriptLanguage language, const std::string& block) {
    // A log that cannot be opened or written loses the block; nobody is told.
    platform::appendBlock(logPath(language), block);
}

void writeLog(const LineList& lines) {
    const std::string block = encodeBlock(lines);
    appendToLog(lines.language(), block);
}
