/*
 * Chooses a log's file name, treating every language but JavaScript as VBScript.
 */
#include "recording/write_log.h"

const char* logFileName(ScriptLanguage language) {
    return language == ScriptLanguage::JavaScript ? "TracewellJS.log" : "TracewellVB.log";
}
