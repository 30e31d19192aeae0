// One value of a descriptor key or list item, in both languages. The same
// treatment serves both twins: a Slot names where the value lives
// (DescriptorSlot or ListSlot) and the accessors are overloaded on it.
#pragma once

#include <cmath>

#include "basix/file_spec.h"
#include "forms/fixed_number.h"
#include "hostapi/type_codes.h"
#include "hostdata/descriptor_access.h"
#include "hostdata/kept_text.h"
#include "hostdata/list_access.h"
#include "scriptgen/declare_type_id.h"
#include "scriptgen/put_lines.h"
#include "scriptgen/translate.h"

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
TRANSLATE_OUT_OF_LINE inline void putNested(EventScripts& out, const PutTarget& target, const PutMethod& method,
                                            const forms::Name& name) {
    putLines(out, target, method, true, name);
}

TRANSLATE_OUT_OF_LINE inline void putObject(EventScripts& out, const PutTarget& target, TypeId objectClass,
                                            const forms::Name& nestedName) {
    const forms::Name className = declareTypeId(objectClass, out);
    putLines(out, target, {"putObject", "PutObject"}, true, className, nestedName);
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
        putLines(out, target, {"putInteger", "PutInteger"}, true, forms::Integer{readInteger(slot.holder, slot.where)});
        return;
    case typecode::floating: {
        const double value = readFloat(slot.holder, slot.where);
        putLines(out, target, {"putDouble", "PutDouble"}, std::isfinite(value), forms::FixedNumber(value));
        return;
    }
    case typecode::unitFloat: {
        double value = 0.0;
        const TypeId unit = readUnitFloat(slot.holder, slot.where, value);
        const forms::Name unitName = declareTypeId(unit, out);
        putLines(out, target, {"putUnitDouble", "PutUnitDouble"}, std::isfinite(value), unitName,
                 forms::FixedNumber(value));
        return;
    }
    case typecode::boolean: {
        const bool value = readBoolean(slot.holder, slot.where);
        putLines(out, target, {"putBoolean", "PutBoolean"}, true, Twin{out.js.boolean(value), out.vb.boolean(value)});
        return;
    }
    case typecode::text: {
        KeptText kept;
        Basix::String& text = kept.text();
        readText(slot.holder, slot.where, text);
        const BuiltValue built = buildText(text, out);
        putLines(out, target, {"putString", "PutString"}, true,
                 Twin{forms::JsLiteral{text, built.jsLength}, VbTextArgument{text, built}});
        return;
    }
    case typecode::enumerated: {
        TypeId enumType = typecode::null;
        const TypeId enumValue = readEnumerated(slot.holder, slot.where, enumType);
        const forms::Name typeName = declareTypeId(enumType, out);
        const forms::Name valueName = declareTypeId(enumValue, out);
        putLines(out, target, {"putEnumerated", "PutEnumerated"}, true, typeName, valueName);
        return;
    }
    case typecode::typeClass:
    case typecode::globalClass: {
        const forms::Name className = declareTypeId(readClass(slot.holder, slot.where), out);
        putLines(out, target, {"putClass", "PutClass"}, true, className);
        return;
    }
    case typecode::alias:
    case typecode::path: {
        Basix::FileSpec path;
        readPath(slot.holder, slot.where, path);
        const Basix::String& text = path.getPath();
        const BuiltValue built = buildText(text, out);
        // The list's VBScript method is spelled with a lower-case initial.
        putLines(out, target, {"putPath", isList ? "putPath" : "PutPath"}, true,
                 Twin{JsPathArgument{text, built.jsLength}, VbTextArgument{text, built}});
        return;
    }
    case typecode::rawData: {
        Basix::String bytes;
        readData(slot.holder, slot.where, bytes);
        const BuiltValue built = buildData(bytes, out);
        putLines(out, target, {"putData", "PutData"}, true,
                 Twin{JsDataArgument{bytes, built}, VbDataArgument{bytes, built}});
        return;
    }
    default:
        skipUnknownType(target, type, out);
        return;
    }
}

template <class Slot>
void translateValue(const Slot& slot, TypeId type, const PutTarget& target, EventScripts& out) {
    switch (type) {
    case typecode::reference: {
        forms::Name refName;
        {
            // The holder is released once the reference is written.
            ReferenceHolder reference;
            readReference(slot.holder, slot.where, reference);
            EventScripts::Nested nested(out);
            refName = translateReference(reference, out);
        }
        putNested(out, target, {"putReference", "PutReference"}, refName);
        return;
    }
    case typecode::object:
    case typecode::globalObject: {
        forms::Name nestedName;
        TypeId objectClass = typecode::null;
        {
            DescriptorHolder object;
            objectClass = readObject(slot.holder, slot.where, object);
            EventScripts::Nested nested(out);
            nestedName = translateDescriptor(object, out);
        }
        putObject(out, target, objectClass, nestedName);
        return;
    }
    case typecode::list: {
        forms::Name listName;
        {
            ListHolder nested;
            readList(slot.holder, slot.where, nested);
            EventScripts::Nested in(out);
            listName = translateList(nested, out);
        }
        putNested(out, target, {"putList", "PutList"}, listName);
        return;
    }
    default:
        translateFlatValue(slot, type, target, out);
        return;
    }
}
