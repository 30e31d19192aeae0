#include <vector>

#include "hostdata/reference_access.h"
#include "scriptgen/declare_type_id.h"
#include "scriptgen/literals.h"
#include "scriptgen/nesting.h"
#include "scriptgen/translate.h"
#include "scriptgen/value_parts.h"
#include "scriptgen/variable_names.h"

namespace {

// Longest container chain written; a host whose chain never ends must not
// keep the plug-in busy until memory runs out.
constexpr std::size_t maxChainLength = 100000;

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

void emitElement(const ReferenceHolder& element, const Basix::String& refName, LineList& jsLines,
                 LineList& vbLines, int level) {
    // An element the host never gave has no form to read.
    if (!element.handle) throwLocalizedError(untranslatableCode);

    ScriptLine js(level, ScriptLanguage::JavaScript);
    ScriptLine vb(level, ScriptLanguage::VBScript);
    js.append(refName).appendText(".");
    vb.appendText("Call ").append(refName).appendText(".");

    const TypeId form = referenceForm(element);
    Basix::String className;
    declareTypeId(desiredClass(element), className, jsLines, vbLines, level);

    auto call = [&](const char* jsMethod, const char* vbMethod) {
        js.appendText(jsMethod).appendText("( ").append(className);
        vb.appendText(vbMethod).appendText("( ").append(className);
    };
    auto argument = [&](const Basix::String& variable) {
        js.appendText(", ").append(variable);
        vb.appendText(", ").append(variable);
    };
    auto integer = [&](int32_t value) {
        js.appendText(", ").appendInteger(value);
        vb.appendText(", ").appendInteger(value);
    };

    switch (form) {
    case referenceform::byClass:
        call("putClass", "PutClass");
        break;
    case referenceform::enumerated: {
        TypeId enumType = typecode::null;
        const TypeId enumValue = readEnumerated(element, enumType);
        Basix::String typeName, valueName;
        declareTypeId(enumType, typeName, jsLines, vbLines, level);
        declareTypeId(enumValue, valueName, jsLines, vbLines, level);
        call("putEnumerated", "PutEnumerated");
        argument(typeName);
        argument(valueName);
        break;
    }
    case referenceform::identifier:
        call("putIdentifier", "PutIdentifier");
        integer(readIdentifier(element));
        break;
    case referenceform::index:
        call("putIndex", "PutIndex");
        integer(readIndex(element));
        break;
    case referenceform::name: {
        Basix::String text;
        readName(element, text);
        call("putName", "PutName");
        js.appendText(", ");
        appendJsLiteral(js.text(), text);
        vb.appendText(", ");
        appendVbText(vb.text(), text, level, vbLines);
        break;
    }
    case referenceform::property: {
        Basix::String propertyName;
        declareTypeId(readProperty(element), propertyName, jsLines, vbLines, level);
        call("putProperty", "PutProperty");
        argument(propertyName);
        break;
    }
    case referenceform::offset:
        call("putOffset", "PutOffset");
        integer(readOffset(element));
        break;
    default:
        throwLocalizedError(untranslatableCode);
    }
    js.appendText(" );");
    vb.appendText(" )");
    jsLines.appendLine(std::move(js));
    vbLines.appendLine(std::move(vb));
}

}  // namespace

void translateReference(const ReferenceHolder& reference, Basix::String& name, LineList& jsLines,
                        LineList& vbLines, int level) {
    checkNestingLevel(level);
    newVariableName(VariableKind::ref, name);

    ScriptLine js(level, ScriptLanguage::JavaScript);
    js.appendText("var ").append(name).appendText(" = new ActionReference();");
    jsLines.appendLine(std::move(js));
    ScriptLine dim(level, ScriptLanguage::VBScript);
    dim.appendText("DIM ").append(name);
    vbLines.appendLine(std::move(dim));
    ScriptLine set(level, ScriptLanguage::VBScript);
    set.appendText("SET ").append(name).appendText(" = CreateObject( \"Lumavex.ActionReference\" )");
    vbLines.appendLine(std::move(set));

    emitReferenceChain(reference, name, jsLines, vbLines, level);
}

// Walks the chain iteratively rather than recursing per element, so a long
// chain cannot exhaust the host thread's stack; the holders still go back to
// the host innermost first.
void emitReferenceChain(const ReferenceHolder& element, const Basix::String& refName,
                        LineList& jsLines, LineList& vbLines, int level) {
    ContainerChain chain;
    const ReferenceHolder* current = &element;
    for (;;) {
        emitElement(*current, refName, jsLines, vbLines, level);
        if (chain.size() >= maxChainLength) throwLocalizedError(untranslatableCode);
        ReferenceHolder next;
        container(*current, next);
        if (!next.handle) break;
        current = &chain.add(std::move(next));
    }
}
