// The two log files on the user's desktop.
#pragma once

#include <optional>
#include <string>

#include "forms/script_language.h"

// "TracewellJS.log" or "TracewellVB.log".
const char* logFileName(ScriptLanguage language);
// The folder of both logs, its separator included: the desktop; when it
// cannot be found, "C:\" on Windows and none elsewhere, where the logs are
// then not written. Asked once per event: the shell's lookup is not free.
std::optional<std::string> logFolder();
