#include <vector>

#include "hostapi/type_codes.h"
#include "hostdata/localized_error.h"
#include "hostdata/reference_access.h"
#include "scriptgen/declare_type_id.h"
#include "scriptgen/nesting.h"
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
// id it names declared: "{ref}.{method}( {class}, ... );".
void emitElement(const ReferenceHolder& element, const Basix::String& refName, EventScripts& out) {
    // An element the host never gave has no form to read.
    if (!element.handle) throwLocalizedError(untranslatableCode);

    const TypeId form = referenceForm(element);
    Basix::String className;
    declareTypeId(desiredClass(element), className, out);

    auto start = [&](const char* jsMethod, const char* vbMethod) {
        out.js.startLine().name(refName).text(".").text(jsMethod).text("( ").name(className);
        out.vb.startLine().text("Call ").name(refName).text(".").text(vbMethod).text("( ").name(className);
    };
    auto argument = [&](const Basix::String& variable) {
        out.js.text(", ").name(variable);
        out.vb.text(", ").name(variable);
    };
    auto integer = [&](int32_t value) {
        out.js.text(", ").integer(value);
        out.vb.text(", ").integer(value);
    };

    switch (form) {
    case referenceform::byClass:
        start("putClass", "PutClass");
        break;
    case referenceform::enumerated: {
        TypeId enumType = typecode::null;
        const TypeId enumValue = readEnumerated(element, enumType);
        Basix::String typeName, valueName;
        declareTypeId(enumType, typeName, out);
        declareTypeId(enumValue, valueName, out);
        start("putEnumerated", "PutEnumerated");
        argument(typeName);
        argument(valueName);
        break;
    }
    case referenceform::identifier: {
        const int32_t identifier = readIdentifier(element);
        start("putIdentifier", "PutIdentifier");
        integer(identifier);
        break;
    }
    case referenceform::index: {
        const int32_t index = readIndex(element);
        start("putIndex", "PutIndex");
        integer(index);
        break;
    }
    case referenceform::name: {
        Basix::String text;
        readName(element, text);
        const BuiltValue built = buildText(text, out);
        start("putName", "PutName");
        out.js.text(", ").jsLiteral(text);
        out.vb.text(", ");
        if (built.vb.empty()) out.vb.vbTextLiteral(text);
        else out.vb.name(built.vb);
        break;
    }
    case referenceform::property: {
        Basix::String propertyName;
        declareTypeId(readProperty(element), propertyName, out);
        start("putProperty", "PutProperty");
        argument(propertyName);
        break;
    }
    case referenceform::offset: {
        const int32_t offset = readOffset(element);
        start("putOffset", "PutOffset");
        integer(offset);
        break;
    }
    default:
        throwLocalizedError(untranslatableCode);
    }
    out.js.text(" );").endLine();
    out.vb.text(" )").endLine();
}

}  // namespace

void translateReference(const ReferenceHolder& reference, Basix::String& name, EventScripts& out) {
    checkNestingLevel(out.level());
    newVariableName(VariableKind::ref, name);

    out.js.startLine().text("var ").name(name).text(" = new ActionReference();").endLine();
    out.vb.startLine().text("DIM ").name(name).endLine();
    out.vb.startLine().text("SET ").name(name).text(" = CreateObject( \"Lumavex.ActionReference\" )").endLine();

    emitReferenceChain(reference, name, out);
}

// Walks the chain iteratively rather than recursing per element, so a long
// chain cannot exhaust the host thread's stack; the holders still go back to
// the host innermost first.
void emitReferenceChain(const ReferenceHolder& element, const Basix::String& refName, EventScripts& out) {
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
