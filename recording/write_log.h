// The two log files on the user's desktop.
#pragma once

#include "scriptgen/line_list.h"

// Appends the list to its language's log as one block: header line, lines,
// empty line. Every line is converted before the file is touched, so a failure
// leaves the log untouched; a log that cannot be written loses the block
// silently.
void writeLog(const LineList& lines);

// "TracewellJS.log" or "TracewellVB.log".
const char* logFileName(ScriptLanguage language);
