#include "scriptgen/nesting.h"
#include "scriptgen/translate.h"
#include "scriptgen/translate_value.h"
#include "scriptgen/variable_names.h"

void translateDescriptor(const DescriptorHolder& descriptor, Basix::String& name,
                         LineList& jsLines, LineList& vbLines, int level) {
    checkNestingLevel(level);
    newVariableName(VariableKind::desc, name);

    ScriptLine jsVar(level, ScriptLanguage::JavaScript);
    jsVar.appendText("var ").append(name).appendText(" = new ActionDescriptor();");
    jsLines.appendLine(std::move(jsVar));
    ScriptLine dim(level, ScriptLanguage::VBScript);
    dim.appendText("DIM ").append(name);
    vbLines.appendLine(std::move(dim));
    ScriptLine set(level, ScriptLanguage::VBScript);
    set.appendText("SET ").append(name).appendText(" = CreateObject( \"Lumavex.ActionDescriptor\" )");
    vbLines.appendLine(std::move(set));

    const int32_t count = keyCount(descriptor);
    for (int32_t index = 0; index < count; ++index) {
        const TypeId key = keyAt(descriptor, uint32_t(index));
        const TypeId type = valueType(descriptor, key);
        Basix::String keyName;
        declareTypeId(key, keyName, jsLines, vbLines, level);
        const PutTarget target{name, &keyName, uint32_t(index)};
        translateValue(DescriptorSlot{descriptor, key}, type, target, jsLines, vbLines, level);
    }
}
