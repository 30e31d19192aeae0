/*
 * Creates a list's variable in both blocks, then hands its items in index order to translateValue,
 * which re-enters this function for a list inside the list.
 */
#include "scriptgen/nesting.h"
#include "scriptgen/translate.h"
#include "scriptgen/translate_value.h"
#include "scriptgen/variable_names.h"

forms::Name translateList(const ListHolder& list, EventScripts& out) {
    checkNestingLevel(out.level());
    const forms::Name name = newVariableName(VariableKind::list);

    out.js.line("var ", name, " = new ActionList();");
    out.vb.line("DIM ", name);
    out.vb.line("SET ", name, " = CreateObject( \"Lumavex.ActionList\" )");

    const int32_t count = itemCount(list);
    for (int32_t index = 0; index < count; ++index) {
        const TypeId type = valueType(list, uint32_t(index));
        // The null key marks the target as a list's; translateFlatValue chooses the VBScript
        // spelling of putPath by it.
        const PutTarget target{name, nullptr, uint32_t(index)};
        translateValue(ListSlot{list, uint32_t(index)}, type, target, out);
    }
    return name;
}
