#include "scriptgen/line_list.h"

void LineList::appendLine(const ScriptLine& line) { lines_.push_back(line.text()); }

void LineList::appendLine(ScriptLine&& line) { lines_.push_back(std::move(line.text())); }

void LineList::appendPresetLine(const char* text, int level) {
    ScriptLine line(level, language_);
    line.appendText(text);
    appendLine(std::move(line));
}

bool LineList::markDeclared(const Basix::String& name) {
    // Names are ASCII identifiers by construction; fold ASCII case only.
    std::string folded;
    folded.reserve(name.length());
    for (std::size_t i = 0; i < name.length(); ++i) {
        char16_t unit = name[i];
        if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit - u'A' + u'a');
        folded.push_back(unit < 0x80 ? char(unit) : '?');
    }
    return declared_.insert(std::move(folded)).second;
}
