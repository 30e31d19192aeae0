// The names of the two log files; platform::logFolder() says where they go.
#pragma once

#include <string>

#include "forms/script_language.h"

// "TracewellJS.log" or "TracewellVB.log".
const char* logFileName(ScriptLanguage language);
