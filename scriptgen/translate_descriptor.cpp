/*
 * Declares a descriptor's variable in both blocks, then walks its keys in index order and hands
 * each value to translateValue, which comes back here one nesting level deeper for an object
 * value.
 */
#include "scriptgen/nesting.h"
#include "scriptgen/translate.h"
#include "scriptgen/translate_value.h"
#include "scriptgen/variable_names.h"

forms::Name translateDescriptor(const DescriptorHolder& descriptor, EventScripts& out) {
    checkNestingLevel(out.level());
    const forms::Name name = newVariableName(VariableKind::desc);

    out.js.line("var ", name, " = new ActionDescriptor();");
    out.vb.line("DIM ", name);
    out.vb.line("SET ", name, " = CreateObject( \"Lumavex.ActionDescriptor\" )");

    const int32_t count = keyCount(descriptor);
    // A negative count would become a huge std::size_t, so only a positive one is passed on as a
    // hint.
    if (count > 0) out.names.expect(std::size_t(count));
    for (int32_t index = 0; index < count; ++index) {
        const TypeId key = keyAt(descriptor, uint32_t(index));
        // The key's slot is fetched while the host answers for its type.
        out.names.prefetch(key);
        const TypeId type = valueType(descriptor, key);
        const forms::Name keyName = declareTypeId(key, out);
        const PutTarget target{name, &keyName, uint32_t(index)};
        translateValue(DescriptorSlot{descriptor, key}, type, target, out);
    }
    return name;
}
