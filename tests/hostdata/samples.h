// Action data with one value of every type the layer reads, none of them at
// the value a failed read falls back to, so a default cannot pass for a read.
#pragma once

#include "hostapi/types.h"
#include "model/action_model.h"

namespace samples {

// The first twelve keys pair by position with the items of `list()` when `descriptor()` joins
// them. A code has exactly four characters, so a shorter name is filled with spaces, as in "Flt ".
inline constexpr TypeId integerKey = fourCharCode("Intg");
inline constexpr TypeId floatKey = fourCharCode("Flt ");
inline constexpr TypeId unitFloatKey = fourCharCode("Untf");
inline constexpr TypeId booleanKey = fourCharCode("Bool");
inline constexpr TypeId textKey = fourCharCode("Txt ");
inline constexpr TypeId enumKey = fourCharCode("Enmr");
inline constexpr TypeId classKey = fourCharCode("Clss");
inline constexpr TypeId objectKey = fourCharCode("Objc");
inline constexpr TypeId listKey = fourCharCode("List");
inline constexpr TypeId referenceKey = fourCharCode("Rfrn");
inline constexpr TypeId pathKey = fourCharCode("Path");
inline constexpr TypeId dataKey = fourCharCode("Data");
// Never added by `descriptor()`, so looking it up there takes the path of a missing key.
inline constexpr TypeId absentKey = fourCharCode("Absn");

// These ids sit inside values, as a unit, an enumeration or a class; `horizontal` is also the one
// key of `nestedObject()`.
inline constexpr TypeId pixels = fourCharCode("#Pxl");
inline constexpr TypeId orientation = fourCharCode("Ornt");
inline constexpr TypeId vertical = fourCharCode("Vrtc");
inline constexpr TypeId layer = fourCharCode("Lyr ");
inline constexpr TypeId point = fourCharCode("Pnt ");
inline constexpr TypeId horizontal = fourCharCode("Hrzn");
inline constexpr TypeId document = fourCharCode("Dcmn");

// Reads as an element named "Back" of class layer, inside document 2.
inline simhost::Reference reference() {
    // The element itself is added first and its container after it; the other order would describe
    // a different target.
    simhost::Reference r;
    r.add(simhost::ReferenceElement::makeName(layer, u"Back"));
    r.add(simhost::ReferenceElement::makeIndex(document, 2));
    return r;
}

// 1.5 has an exact binary form, so a test can compare it with plain equality.
inline simhost::Descriptor nestedObject() {
    simhost::Descriptor d;
    d.add(horizontal, simhost::Value::makeFloat(1.5));
    return d;
}

// Holds two types, and values other than the outer list's 42 and its text, so a read from the
// wrong level shows.
inline simhost::List nestedList() {
    simhost::List l;
    l.add(simhost::Value::makeInteger(1)).add(simhost::Value::makeText(u"a"));
    return l;
}

// Item order is the order of `descriptor()`'s keys.
inline simhost::List list() {
    using simhost::Value;
    simhost::List l;
    // The text holds a character outside the basic plane, so its 7 characters take 8 UTF-16 units.
    // The bytes begin and end with 0 and pass 0x7F, which shows up a read that stops at a zero or
    // extends a sign.
    l.add(Value::makeInteger(42))
        .add(Value::makeFloat(2.5))
        .add(Value::makeUnitFloat(pixels, 12.5))
        .add(Value::makeBoolean(true))
        .add(Value::makeText(u"h\u00e9llo \U0001F600"))
        .add(Value::makeEnumerated(orientation, vertical))
        .add(Value::makeClass(layer))
        .add(Value::makeObject(point, nestedObject()))
        .add(Value::makeList(nestedList()))
        .add(Value::makeReference(reference()))
        .add(Value::makePath(u"C:\\images\\a.png"))
        .add(Value::makeData({0, 1, 0x7F, 0x80, 0xFF, 0}));
    return l;
}

inline simhost::Descriptor descriptor() {
    // Parallel to `list()`: `keys[i]` names item i. The loop below is bounded by the items and not
    // by the keys, so an item added to `list()` needs its key here at the same position.
    const TypeId keys[] = {integerKey, floatKey, unitFloatKey, booleanKey, textKey, enumKey,
                           classKey,   objectKey, listKey,     referenceKey, pathKey, dataKey};
    simhost::Descriptor d;
    simhost::List items = list();
    for (std::size_t i = 0; i < items.items.size(); ++i) d.add(keys[i], items.items[i]);
    return d;
}

// Item positions in `list()`.
namespace at {
// Counted from 0 and kept by hand, so an item inserted into `list()` shifts every position after
// it.
inline constexpr uint32_t integer = 0, floating = 1, unitFloat = 2, boolean = 3, text = 4,
                          enumerated = 5, valueClass = 6, object = 7, list = 8, reference = 9,
                          path = 10, data = 11;
}

}  // namespace samples
