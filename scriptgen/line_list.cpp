/*
 * Both appends end in one push onto the chunked list, and a preset line is built as a ScriptLine,
 * then moved in.
 */
#include "scriptgen/line_list.h"

#include <string_view>

void LineList::appendLine(const ScriptLine& line) { lines_.push_back(Basix::String(line.text())); }

void LineList::appendLine(ScriptLine&& line) { lines_.push_back(std::move(line.text())); }

void LineList::appendPresetLine(const char* text, int level) {
    ScriptLine line(level, language_);
    line.appendText(text);
    appendLine(std::move(line));
}

