// The two log files on the user's desktop.
#pragma once

#include <string>

#include "scriptgen/line_list.h"

// Appends the list to its language's log as one block: header line, lines,
// empty line. Every line is converted before the file is touched, so a failed
// conversion leaves the log untouched; a log that cannot be written loses the
// block silently.
void writeLog(const LineList& lines);

// The two halves of writeLog, for a caller that converts both of an event's
// blocks before it touches either file.
std::string encodeBlock(const LineList& lines);
// The same for a list that is no longer needed: each line is freed as soon as
// it is encoded, and the list is left empty.
std::string encodeBlock(LineList&& lines);
void appendToLog(ScriptLanguage language, const std::string& block);

// "TracewellJS.log" or "TracewellVB.log".
const char* logFileName(ScriptLanguage language);
// The log's full path: desktop folder, separator, file name; "C:\" and the
// file name when the desktop cannot be found.
std::string logPath(ScriptLanguage language);
