// The three translators and what they share: a descriptor's keys and a
// list's items are values (one treatment serves both twins, through a Slot
// that names where the value lives), and a value may nest a descriptor, a
// list or a reference, which recurse back here.
#include <cmath>
#include <vector>

#include "basix/file_spec.h"
#include "forms/fixed_number.h"
#include "forms/statements.h"
#include "hostapi/type_codes.h"
#include "hostdata/descriptor_access.h"
#include "hostdata/kept_text.h"
#include "hostdata/list_access.h"
#include "hostdata/localized_error.h"
#include "hostdata/reference_access.h"
#include "scriptgen/declare_type_id.h"
#include "scriptgen/nesting.h"
#include "scriptgen/put_lines.h"
#include "scriptgen/translate.h"
#include "scriptgen/value_parts.h"
#include "scriptgen/variable_names.h"

namespace {

namespace put = forms::put;

// "var {name} = new ...();" and "DIM {name}", "SET {name} = CreateObject( ... )",
// with the object's spelling a constant where the lines are written.
template <const forms::Spelling& Made>
void madeLines(const forms::Name& name, EventScripts& out) {
    using forms::word;
    out.js.line(word<forms::jsVar>(), name, word<Made, forms::Dialect::JavaScript>());
    out.vb.line(word<forms::vbDim>(), name);
    out.vb.line(word<forms::vbSet>(), name, word<Made, forms::Dialect::VBScript>());
}

struct DescriptorSlot {
    const DescriptorHolder& holder;
    TypeId where;  // the key
};

struct ListSlot {
    const ListHolder& holder;
    uint32_t where;  // the item's index
};

// Nested values recurse through translateValue, so the frames on that path
// are kept to what the recursion needs: every put line, and every value
// that nests nothing, is written by a function of its own, out of line.
#if defined(__GNUC__)
#define TRANSLATE_OUT_OF_LINE __attribute__((noinline))
#else
#define TRANSLATE_OUT_OF_LINE
#endif

// "{owner}.put...( [key, ]name )": the line that puts a nested value.
template <const forms::PutMethod& Method>
TRANSLATE_OUT_OF_LINE void putNested(EventScripts& out, const PutTarget& target, const forms::Name& name) {
    putLines<Method>(out, target, true, name);
}

TRANSLATE_OUT_OF_LINE inline void putObject(EventScripts& out, const PutTarget& target, TypeId objectClass,
                                            const forms::Name& nestedName) {
    const forms::Name className = declareTypeId(objectClass, out);
    putLines<put::object>(out, target, true, className, nestedName);
}

// Every part of a put line is read (and every id it names declared, every
// nested value written) before the line starts, so each line is written once,
// from its start to its end.
template <class Slot>
TRANSLATE_OUT_OF_LINE void translateFlatValue(const Slot& slot, TypeId type, const PutTarget& target,
                                              EventScripts& out) {
    const bool isList = target.key == nullptr;
    switch (type) {
    case typecode::integer:
        putLines<put::integer>(out, target, true, forms::Integer{readInteger(slot.holder, slot.where)});
        return;
    case typecode::floating: {
        const double value = readFloat(slot.holder, slot.where);
        putLines<put::floating>(out, target, std::isfinite(value), forms::FixedNumber(value));
        return;
    }
    case typecode::unitFloat: {
        double value = 0.0;
        const TypeId unit = readUnitFloat(slot.holder, slot.where, value);
        const forms::Name unitName = declareTypeId(unit, out);
        putLines<put::unitFloat>(out, target, std::isfinite(value), unitName,
                 forms::FixedNumber(value));
        return;
    }
    case typecode::boolean: {
        const bool value = readBoolean(slot.holder, slot.where);
        using forms::Dialect;
        putLines<put::boolean>(out, target, true,
                               Twin{forms::booleanValue(Dialect::JavaScript, value),
                                    forms::booleanValue(Dialect::VBScript, value)});
        return;
    }
    case typecode::text: {
        KeptText kept;
        Basix::String& text = kept.text();
        readText(slot.holder, slot.where, text);
        const BuiltVariables built = buildText(text, out);
        putLines<put::text>(out, target, true,
                 Twin{forms::JsLiteral{text, built.jsLength, &built.escapes}, VbTextArgument{text, built}});
        return;
    }
    case typecode::enumerated: {
        TypeId enumType = typecode::null;
        const TypeId enumValue = readEnumerated(slot.holder, slot.where, enumType);
        const forms::Name typeName = declareTypeId(enumType, out);
        const forms::Name valueName = declareTypeId(enumValue, out);
        putLines<put::enumerated>(out, target, true, typeName, valueName);
        return;
    }
    case typecode::typeClass:
    case typecode::globalClass: {
        const forms::Name className = declareTypeId(readClass(slot.holder, slot.where), out);
        putLines<put::classValue>(out, target, true, className);
        return;
    }
    case typecode::alias:
    case typecode::path: {
        Basix::FileSpec path;
        readPath(slot.holder, slot.where, path);
        const Basix::String& text = path.getPath();
        const BuiltVariables built = buildText(text, out);
        const Twin pathArgument{JsPathArgument{text, built.jsLength}, VbTextArgument{text, built}};
        if (isList) putLines<put::listPath>(out, target, true, pathArgument);
        else putLines<put::path>(out, target, true, pathArgument);
        return;
    }
    case typecode::rawData: {
        Basix::String bytes;
        readData(slot.holder, slot.where, bytes);
        const BuiltVariables built = buildData(bytes, out);
        putLines<put::data>(out, target, true,
                 Twin{JsDataArgument{bytes, built}, VbDataArgument{bytes, built}});
        return;
    }
    default:
        skipUnknownType(target, type, out);
        return;
    }
}

// A nested value's lines, one level deeper than the line that puts it; its
// holder goes back to the host before that line is written. Each returns
// the nested variable's name straight into the caller's, not through a copy
// of a name's few hundred bytes.
template <class Slot>
forms::Name nestedReference(const Slot& slot, EventScripts& out) {
    ReferenceHolder reference;
    readReference(slot.holder, slot.where, reference);
    EventScripts::Indent nested(out);
    return translateReference(reference, out);
}

template <class Slot>
forms::Name nestedObject(const Slot& slot, TypeId& objectClass, EventScripts& out) {
    DescriptorHolder object;
    objectClass = readObject(slot.holder, slot.where, object);
    EventScripts::Indent nested(out);
    return translateDescriptor(object, out);
}

template <class Slot>
forms::Name nestedList(const Slot& slot, EventScripts& out) {
    ListHolder nested;
    readList(slot.holder, slot.where, nested);
    EventScripts::Indent in(out);
    return translateList(nested, out);
}

template <class Slot>
void translateValue(const Slot& slot, TypeId type, const PutTarget& target, EventScripts& out) {
    switch (type) {
    case typecode::reference: {
        const forms::Name refName = nestedReference(slot, out);
        putNested<put::reference>(out, target, refName);
        return;
    }
    case typecode::object:
    case typecode::globalObject: {
        TypeId objectClass = typecode::null;
        const forms::Name nestedName = nestedObject(slot, objectClass, out);
        putObject(out, target, objectClass, nestedName);
        return;
    }
    case typecode::list: {
        const forms::Name listName = nestedList(slot, out);
        putNested<put::list>(out, target, listName);
        return;
    }
    default:
        translateFlatValue(slot, type, target, out);
        return;
    }
}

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
        putLines<put::elementClass>(out, target, true);
        return;
    case referenceform::enumerated: {
        TypeId enumType = typecode::null;
        const TypeId enumValue = readEnumerated(element, enumType);
        const forms::Name typeName = declareTypeId(enumType, out);
        const forms::Name valueName = declareTypeId(enumValue, out);
        putLines<put::elementEnumerated>(out, target, true, typeName, valueName);
        return;
    }
    case referenceform::identifier: {
        const int32_t identifier = readIdentifier(element);
        putLines<put::elementIdentifier>(out, target, true, forms::Integer{identifier});
        return;
    }
    case referenceform::index: {
        const int32_t index = readIndex(element);
        putLines<put::elementIndex>(out, target, true, forms::Integer{index});
        return;
    }
    case referenceform::name: {
        Basix::String text;
        readName(element, text);
        const BuiltVariables built = buildText(text, out);
        putLines<put::elementName>(out, target, true,
                 Twin{forms::JsLiteral{text, built.jsLength, &built.escapes}, VbTextArgument{text, built}});
        return;
    }
    case referenceform::property: {
        const forms::Name propertyName = declareTypeId(readProperty(element), out);
        putLines<put::elementProperty>(out, target, true, propertyName);
        return;
    }
    case referenceform::offset: {
        const int32_t offset = readOffset(element);
        putLines<put::elementOffset>(out, target, true, forms::Integer{offset});
        return;
    }
    default:
        throwLocalizedError(untranslatableCode);
    }
}

}  // namespace

// The translators stay out of line in the values that nest them, as the
// recursion's frames are kept small (see TRANSLATE_OUT_OF_LINE).
TRANSLATE_OUT_OF_LINE forms::Name translateDescriptor(const DescriptorHolder& descriptor, EventScripts& out) {
    checkNestingLevel(out.level());
    const forms::Name name = newVariableName(VariableKind::desc);
    madeLines<forms::madeDescriptor>(name, out);

    const int32_t count = keyCount(descriptor);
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

TRANSLATE_OUT_OF_LINE forms::Name translateList(const ListHolder& list, EventScripts& out) {
    checkNestingLevel(out.level());
    const forms::Name name = newVariableName(VariableKind::list);
    madeLines<forms::madeList>(name, out);

    const int32_t count = itemCount(list);
    for (int32_t index = 0; index < count; ++index) {
        const TypeId type = valueType(list, uint32_t(index));
        const PutTarget target{name, nullptr, uint32_t(index)};
        translateValue(ListSlot{list, uint32_t(index)}, type, target, out);
    }
    return name;
}

TRANSLATE_OUT_OF_LINE forms::Name translateReference(const ReferenceHolder& reference, EventScripts& out) {
    checkNestingLevel(out.level());
    const forms::Name name = newVariableName(VariableKind::ref);

    madeLines<forms::madeReference>(name, out);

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
        if (chain.size() >= forms::maxChainLength) throwLocalizedError(untranslatableCode);
        ReferenceHolder next;
        container(*current, next);
        if (!next.handle) break;
        current = &chain.add(std::move(next));
    }
}
