#include "recording/write_log.h"

#include "platform/platform.h"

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

void writeLog(ScriptLanguage language, std::string_view block) {
    if (const std::optional<std::string> path = logPath(language)) platform::appendBlock(*path, block);
}
