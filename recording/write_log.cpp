#include "recording/write_log.h"

#include "platform/platform.h"

const char* logFileName(ScriptLanguage language) {
    return language == ScriptLanguage::JavaScript ? "TracewellJS.log" : "TracewellVB.log";
}

std::optional<std::string> logFolder() {
    if (std::optional<std::string> desktop = platform::desktopFolder()) {
        *desktop += platform::pathSeparator();
        return desktop;
    }
    if (const std::optional<std::string_view> fallback = platform::fallbackFolder()) return std::string(*fallback);
    return std::nullopt;
}
