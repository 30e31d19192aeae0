// One value of a descriptor key or list item, in both languages. The same
// treatment serves both twins: a Slot names where the value lives
// (DescriptorSlot or ListSlot) and the accessors are overloaded on it.
#pragma once

#include "basix/file_spec.h"
#include "hostdata/descriptor_access.h"
#include "hostdata/list_access.h"
#include "hostdata/type_codes.h"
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

template <class Slot>
void translateValue(const Slot& slot, TypeId type, const PutTarget& target, LineList& jsLines,
                    LineList& vbLines, int level) {
    const bool isList = target.key == nullptr;
    PutLines put(target, level, jsLines, vbLines);
    switch (type) {
    case typecode::integer:
        put.method("putInteger", "PutInteger").integer(readInteger(slot.holder, slot.where));
        break;
    case typecode::floating:
        put.method("putDouble", "PutDouble").floating(readFloat(slot.holder, slot.where));
        break;
    case typecode::unitFloat: {
        double value = 0.0;
        const TypeId unit = readUnitFloat(slot.holder, slot.where, value);
        Basix::String unitName;
        declareTypeId(unit, unitName, jsLines, vbLines, level);
        put.method("putUnitDouble", "PutUnitDouble").name(unitName).floating(value);
        break;
    }
    case typecode::boolean:
        put.method("putBoolean", "PutBoolean").boolean(readBoolean(slot.holder, slot.where));
        break;
    case typecode::text: {
        Basix::String text;
        readText(slot.holder, slot.where, text);
        put.method("putString", "PutString").text(text);
        break;
    }
    case typecode::enumerated: {
        TypeId enumType = typecode::null;
        const TypeId enumValue = readEnumerated(slot.holder, slot.where, enumType);
        Basix::String typeName, valueName;
        declareTypeId(enumType, typeName, jsLines, vbLines, level);
        declareTypeId(enumValue, valueName, jsLines, vbLines, level);
        put.method("putEnumerated", "PutEnumerated").name(typeName).name(valueName);
        break;
    }
    case typecode::reference: {
        ReferenceHolder reference;
        readReference(slot.holder, slot.where, reference);
        Basix::String refName;
        translateReference(reference, refName, jsLines, vbLines, level + 1);
        put.method("putReference", "PutReference").name(refName);
        put.finish();
        return;  // the holder is released once the put lines are composed
    }
    case typecode::object:
    case typecode::globalObject: {
        DescriptorHolder object;
        const TypeId objectClass = readObject(slot.holder, slot.where, object);
        Basix::String nestedName, className;
        translateDescriptor(object, nestedName, jsLines, vbLines, level + 1);
        declareTypeId(objectClass, className, jsLines, vbLines, level);
        put.method("putObject", "PutObject").name(className).name(nestedName);
        put.finish();
        return;
    }
    case typecode::type:
    case typecode::globalClass: {
        Basix::String className;
        declareTypeId(readClass(slot.holder, slot.where), className, jsLines, vbLines, level);
        put.method("putClass", "PutClass").name(className);
        break;
    }
    case typecode::list: {
        ListHolder nested;
        readList(slot.holder, slot.where, nested);
        Basix::String listName;
        translateList(nested, listName, jsLines, vbLines, level + 1);
        put.method("putList", "PutList").name(listName);
        put.finish();
        return;
    }
    case typecode::alias:
    case typecode::path: {
        Basix::FileSpec path;
        readPath(slot.holder, slot.where, path);
        // The list's VBScript method is spelled with a lower-case initial.
        put.method("putPath", isList ? "putPath" : "PutPath").path(path.getPath());
        break;
    }
    case typecode::rawData: {
        Basix::String bytes;
        readData(slot.holder, slot.where, bytes);
        put.method("putData", "PutData").data(bytes);
        break;
    }
    default:
        PutLines::skipUnknownType(target, type, level, jsLines, vbLines);
        return;
    }
    put.finish();
}
