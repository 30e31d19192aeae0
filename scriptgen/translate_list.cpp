#include "scriptgen/nesting.h"
#include "scriptgen/translate.h"
#include "scriptgen/translate_value.h"
#include "scriptgen/variable_names.h"

void translateList(const ListHolder& list, Basix::String& name, EventScripts& out) {
    checkNestingLevel(out.level());
    newVariableName(VariableKind::list, name);

    out.js.startLine().text("var ").name(name).text(" = new ActionList();").endLine();
    out.vb.startLine().text("DIM ").name(name).endLine();
    out.vb.startLine().text("SET ").name(name).text(" = CreateObject( \"Lumavex.ActionList\" )").endLine();

    const int32_t count = itemCount(list);
    for (int32_t index = 0; index < count; ++index) {
        const TypeId type = valueType(list, uint32_t(index));
        const PutTarget target{name, nullptr, uint32_t(index)};
        translateValue(ListSlot{list, uint32_t(index)}, type, target, out);
    }
}
