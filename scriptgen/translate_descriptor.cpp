#include "scriptgen/nesting.h"
#include "scriptgen/translate.h"
#include "scriptgen/translate_value.h"
#include "scriptgen/variable_names.h"

void translateDescriptor(const DescriptorHolder& descriptor, Basix::String& name, EventScripts& out) {
    checkNestingLevel(out.level());
    newVariableName(VariableKind::desc, name);

    out.js.startLine().text("var ").name(name).text(" = new ActionDescriptor();").endLine();
    out.vb.startLine().text("DIM ").name(name).endLine();
    out.vb.startLine().text("SET ").name(name).text(" = CreateObject( \"Lumavex.ActionDescriptor\" )").endLine();

    const int32_t count = keyCount(descriptor);
    if (count > 0) out.names.expect(std::size_t(count));
    for (int32_t index = 0; index < count; ++index) {
        const TypeId key = keyAt(descriptor, uint32_t(index));
        const TypeId type = valueType(descriptor, key);
        Basix::String keyName;
        declareTypeId(key, keyName, out);
        const PutTarget target{name, &keyName, uint32_t(index)};
        translateValue(DescriptorSlot{descriptor, key}, type, target, out);
    }
}
