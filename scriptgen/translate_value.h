// One value of a descriptor key or list item, in both languages. The same
// treatment serves both twins: a Slot names where the value lives
// (DescriptorSlot or ListSlot) and the accessors are overloaded on it.
#pragma once

#include <cmath>

#include "basix/file_spec.h"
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

// Every part of a put line is read (and every id it names declared, every
// nested value written) before the line starts, so each line is written once,
// from its start to its end.
template <class Slot>
void translateValue(const Slot& slot, TypeId type, const PutTarget& target, EventScripts& out) {
    const bool isList = target.key == nullptr;
    switch (type) {
    case typecode::integer:
        PutLines(out, target, "putInteger", "PutInteger").integer(readInteger(slot.holder, slot.where)).finish();
        return;
    case typecode::floating: {
        const double value = readFloat(slot.holder, slot.where);
        PutLines(out, target, "putDouble", "PutDouble", std::isfinite(value)).floating(value).finish();
        return;
    }
    case typecode::unitFloat: {
        double value = 0.0;
        const TypeId unit = readUnitFloat(slot.holder, slot.where, value);
        Basix::String unitName;
        declareTypeId(unit, unitName, out);
        PutLines(out, target, "putUnitDouble", "PutUnitDouble", std::isfinite(value))
            .name(unitName)
            .floating(value)
            .finish();
        return;
    }
    case typecode::boolean:
        PutLines(out, target, "putBoolean", "PutBoolean").boolean(readBoolean(slot.holder, slot.where)).finish();
        return;
    case typecode::text: {
        KeptText kept;
        Basix::String& text = kept.text();
        readText(slot.holder, slot.where, text);
        const BuiltValue built = buildText(text, out);
        PutLines(out, target, "putString", "PutString").text(text, built).finish();
        return;
    }
    case typecode::enumerated: {
        TypeId enumType = typecode::null;
        const TypeId enumValue = readEnumerated(slot.holder, slot.where, enumType);
        Basix::String typeName, valueName;
        declareTypeId(enumType, typeName, out);
        declareTypeId(enumValue, valueName, out);
        PutLines(out, target, "putEnumerated", "PutEnumerated").name(typeName).name(valueName).finish();
        return;
    }
    case typecode::reference: {
        Basix::String refName;
        {
            // The holder is released once the reference is written.
            ReferenceHolder reference;
            readReference(slot.holder, slot.where, reference);
            EventScripts::Nested nested(out);
            translateReference(reference, refName, out);
        }
        PutLines(out, target, "putReference", "PutReference").name(refName).finish();
        return;
    }
    case typecode::object:
    case typecode::globalObject: {
        Basix::String nestedName, className;
        TypeId objectClass = typecode::null;
        {
            DescriptorHolder object;
            objectClass = readObject(slot.holder, slot.where, object);
            EventScripts::Nested nested(out);
            translateDescriptor(object, nestedName, out);
        }
        declareTypeId(objectClass, className, out);
        PutLines(out, target, "putObject", "PutObject").name(className).name(nestedName).finish();
        return;
    }
    case typecode::typeClass:
    case typecode::globalClass: {
        Basix::String className;
        declareTypeId(readClass(slot.holder, slot.where), className, out);
        PutLines(out, target, "putClass", "PutClass").name(className).finish();
        return;
    }
    case typecode::list: {
        Basix::String listName;
        {
            ListHolder nested;
            readList(slot.holder, slot.where, nested);
            EventScripts::Nested in(out);
            translateList(nested, listName, out);
        }
        PutLines(out, target, "putList", "PutList").name(listName).finish();
        return;
    }
    case typecode::alias:
    case typecode::path: {
        Basix::FileSpec path;
        readPath(slot.holder, slot.where, path);
        const BuiltValue built = buildText(path.getPath(), out);
        // The list's VBScript method is spelled with a lower-case initial.
        PutLines(out, target, "putPath", isList ? "putPath" : "PutPath").path(path.getPath(), built).finish();
        return;
    }
    case typecode::rawData: {
        Basix::String bytes;
        readData(slot.holder, slot.where, bytes);
        const BuiltValue built = buildData(bytes, out);
        PutLines(out, target, "putData", "PutData").data(bytes, built).finish();
        return;
    }
    default:
        PutLines::skipUnknownType(target, type, out);
        return;
    }
}
