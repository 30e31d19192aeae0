#include "scriptgen/nesting.h"
#include "scriptgen/translate.h"
#include "scriptgen/translate_value.h"
#include "scriptgen/variable_names.h"

void translateList(const ListHolder& list, Basix::String& name, LineList& jsLines,
                   LineList& vbLines, int level) {
    checkNestingLevel(level);
    newVariableName(VariableKind::list, name);

    ScriptLine js(level, ScriptLanguage::JavaScript);
    js.appendText("var ").append(name).appendText(" = new ActionList();");
    jsLines.appendLine(std::move(js));
    ScriptLine dim(level, ScriptLanguage::VBScript);
    dim.appendText("DIM ").append(name);
    vbLines.appendLine(std::move(dim));
    ScriptLine set(level, ScriptLanguage::VBScript);
    set.appendText("SET ").append(name).appendText(" = CreateObject( \"Lumavex.ActionList\" )");
    vbLines.appendLine(std::move(set));

    const int32_t count = itemCount(list);
    for (int32_t index = 0; index < count; ++index) {
        const TypeId type = valueType(list, uint32_t(index));
        const PutTarget target{name, nullptr, uint32_t(index)};
        translateValue(ListSlot{list, uint32_t(index)}, type, target, jsLines, vbLines, level);
    }
}
