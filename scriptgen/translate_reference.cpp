#include <vector>

#include "hostapi/type_codes.h"
#include "hostdata/localized_error.h"
#include "hostdata/reference_access.h"
#include "scriptgen/declare_type_id.h"
#include "scriptgen/nesting.h"
#include "scriptgen/put_lines.h"
#include "scriptgen/translate.h"
#include "scriptgen/value_parts.h"
#include "scriptgen/variable_names.h"

namespace {

// The container holders of one chain, released innermost first, also when an
// exception passes.
class ContainerChain {
public:
    ~ContainerChain() {
        while (!holders_.empty()) holders_.pop_back();
    }
    const ReferenceHolder& add(ReferenceHolder&& holder) {
        holders_.push_back(std::move(holder));
        return holders_.back();
    }
    std::size_t size() const { return holders_.size(); }

private:
    std::vector<ReferenceHolder> holders_;
};

// One element's line, written once every part of it has been read and every
// id it names declared: "{ref}.{method}( {class}, ... );". The class stands
// where a descriptor's key does.
void emitElement(const ReferenceHolder& element, const forms::Name& refName, EventScripts& out) {
    // An element the host never gave has no form to read.
    if (!element.handle) throwLocalizedError(untranslatableCode);

    const TypeId form = referenceForm(element);
    const forms::Name className = declareTypeId(desiredClass(element), out);
    const PutTarget target{refName, &className, 0};

    switch (form) {
    case referenceform::byClass:
        putLines(out, target, {"putClass", "PutClass"}, true);
        return;
    case referenceform::enumerated: {
        TypeId enumType = typecode::null;
        const TypeId enumValue = readEnumerated(element, enumType);
        const forms::Name typeName = declareTypeId(enumType, out);
        const forms::Name valueName = declareTypeId(enumValue, out);
        putLines(out, target, {"putEnumerated", "PutEnumerated"}, true, typeName, valueName);
        return;
    }
    case referenceform::identifier: {
        const int32_t identifier = readIdentifier(element);
        putLines(out, target, {"putIdentifier", "PutIdentifier"}, true, forms::Integer{identifier});
        return;
    }
    case referenceform::index: {
        const int32_t index = readIndex(element);
        putLines(out, target, {"putIndex", "PutIndex"}, true, forms::Integer{index});
        return;
    }
    case referenceform::name: {
        Basix::String text;
        readName(element, text);
        const BuiltValue built = buildText(text, out);
        putLines(out, target, {"putName", "PutName"}, true,
                 Twin{forms::JsLiteral{text, built.jsLength}, VbTextArgument{text, built}});
        return;
    }
    case referenceform::property: {
        const forms::Name propertyName = declareTypeId(readProperty(element), out);
        putLines(out, target, {"putProperty", "PutProperty"}, true, propertyName);
        return;
    }
    case referenceform::offset: {
        const int32_t offset = readOffset(element);
        putLines(out, target, {"putOffset", "PutOffset"}, true, forms::Integer{offset});
        return;
    }
    default:
        throwLocalizedError(untranslatableCode);
    }
}

}  // namespace

forms::Name translateReference(const ReferenceHolder& reference, EventScripts& out) {
    checkNestingLevel(out.level());
    const forms::Name name = newVariableName(VariableKind::ref);

    out.js.line("var ", name, " = new ActionReference();");
    out.vb.line("DIM ", name);
    out.vb.line("SET ", name, " = CreateObject( \"Lumavex.ActionReference\" )");

    emitReferenceChain(reference, name, out);
    return name;
}

// Walks the chain iteratively rather than recursing per element, so a long
// chain cannot exhaust the host thread's stack; the holders still go back to
// the host innermost first.
void emitReferenceChain(const ReferenceHolder& element, const forms::Name& refName, EventScripts& out) {
    ContainerChain chain;
    const ReferenceHolder* current = &element;
    for (;;) {
        emitElement(*current, refName, out);
        if (chain.size() >= maxChainLength) throwLocalizedError(untranslatableCode);
        ReferenceHolder next;
        container(*current, next);
        if (!next.handle) break;
        current = &chain.add(std::move(next));
    }
}
