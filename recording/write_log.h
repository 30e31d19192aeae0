// The two log files on the user's desktop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scriptgen/script_language.h"

// Appends one finished block to its language's log. A log that cannot be
// written, or has no folder to go to, loses the block; nobody is told.
void writeLog(ScriptLanguage language, std::string_view block);

// "TracewellJS.log" or "TracewellVB.log".
const char* logFileName(ScriptLanguage language);
// The folder of both logs, its separator included: the desktop; when it
// cannot be found, "C:\" on Windows and none elsewhere, where the logs are
// then not written. Asked once per event: the shell's lookup is not free.
std::optional<std::string> logFolder();
// The log's full path: desktop folder, separator, file name. When the desktop
// cannot be found: "C:\" and the file name on Windows, and none elsewhere,
// where the log is then not written.
std::optional<std::string> logPath(ScriptLanguage language);
