/*
 * Builds and compares the values the simulated host hands out, and keeps its two-way table of
 * runtime identifier names. Each Value factory starts from a default Value and fills in just the
 * type code and the payload of that type, moving nested parts behind shared pointers to const.
 * Because the other fields stay at their defaults, equality can compare every field without
 * looking at the type first. The registry writes its two maps together, so a lookup by number and
 * one by name see the same pairs.
 */
#include "model/action_model.h"

#include <cstring>
#include <stdexcept>

namespace simhost {

Value Value::makeInteger(int32_t v) {
    Value value;
    value.type = codes::integer;
    value.integer = v;
    return value;
}

Value Value::makeFloat(double v) {
    Value value;
    value.type = codes::floating;
    value.number = v;
    return value;
}

Value Value::makeUnitFloat(TypeId unit, double v) {
    Value value;
    value.type = codes::unitFloat;
    value.unit = unit;
    value.number = v;
    return value;
}

Value Value::makeBoolean(bool v) {
    Value value;
    value.type = codes::boolean;
    value.boolean = v;
    return value;
}

Value Value::makeText(std::u16string v) {
    Value value;
    value.type = codes::text;
    value.text = std::move(v);
    return value;
}

Value Value::makeEnumerated(TypeId enumType, TypeId enumValue) {
    Value value;
    value.type = codes::enumerated;
    value.enumType = enumType;
    value.enumValue = enumValue;
    return value;
}

Value Value::makeReference(Reference v) {
    Value value;
    value.type = codes::reference;
    value.reference = std::make_shared<const Reference>(std::move(v));
    return value;
}

// objectType is stored unchecked, so passing a code other than the two object codes would give a
// value whose type does not match its payload.
Value Value::makeObject(TypeId objectClass, Descriptor v, TypeId objectType) {
    Value value;
    value.type = objectType;
    value.classId = objectClass;
    value.object = std::make_shared<const Descriptor>(std::move(v));
    return value;
}

Value Value::makeClass(TypeId valueClass, TypeId classType) {
    Value value;
    value.type = classType;
    value.classId = valueClass;
    return value;
}

Value Value::makeList(List v) {
    Value value;
    value.type = codes::list;
    value.list = std::make_shared<const List>(std::move(v));
    return value;
}

// nullopt is kept apart from an empty string: the first means no alias handle, the second a path
// of no characters.
Value Value::makePath(std::optional<std::u16string> v, TypeId pathType) {
    Value value;
    value.type = pathType;
    value.path = std::move(v);
    return value;
}

Value Value::makeData(std::vector<uint8_t> v) {
    Value value;
    value.type = codes::rawData;
    value.data = std::move(v);
    return value;
}

Value Value::makeUnknown(TypeId type) {
    Value value;
    value.type = type;
    return value;
}

// Searches from the front. The pointer leads into `entries`, so a later add may reallocate the
// vector and leave it dangling.
const Value* Descriptor::find(TypeId key) const {
    for (const auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

Descriptor& Descriptor::add(TypeId key, Value value) {
    entries.emplace_back(key, std::move(value));
    return *this;
}

List& List::add(Value value) {
    items.push_back(std::move(value));
    return *this;
}

Reference& Reference::add(ReferenceElement element) {
    elements.push_back(std::move(element));
    return *this;
}

ReferenceElement ReferenceElement::makeClass(TypeId desiredClass) {
    ReferenceElement e;
    e.form = codes::formClass;
    e.desiredClass = desiredClass;
    return e;
}

ReferenceElement ReferenceElement::makeEnumerated(TypeId desiredClass, TypeId enumType,
                                                  TypeId enumValue) {
    ReferenceElement e = makeUnknown(codes::formEnumerated, desiredClass);
    e.enumType = enumType;
    e.enumValue = enumValue;
    return e;
}

ReferenceElement ReferenceElement::makeIdentifier(TypeId desiredClass, int32_t identifier) {
    ReferenceElement e = makeUnknown(codes::formIdentifier, desiredClass);
    e.integer = identifier;
    return e;
}

ReferenceElement ReferenceElement::makeIndex(TypeId desiredClass, int32_t index) {
    ReferenceElement e = makeUnknown(codes::formIndex, desiredClass);
    e.integer = index;
    return e;
}

ReferenceElement ReferenceElement::makeName(TypeId desiredClass, std::u16string name) {
    ReferenceElement e = makeUnknown(codes::formName, desiredClass);
    e.name = std::move(name);
    return e;
}

ReferenceElement ReferenceElement::makeProperty(TypeId desiredClass, TypeId property) {
    ReferenceElement e = makeUnknown(codes::formProperty, desiredClass);
    e.property = property;
    return e;
}

ReferenceElement ReferenceElement::makeOffset(TypeId desiredClass, int32_t offset) {
    ReferenceElement e = makeUnknown(codes::formOffset, desiredClass);
    e.integer = offset;
    return e;
}

// Also the starting point of the factories above that carry data: they set form and class here,
// then fill in the one or two fields their form uses.
ReferenceElement ReferenceElement::makeUnknown(TypeId form, TypeId desiredClass) {
    ReferenceElement e;
    e.form = form;
    e.desiredClass = desiredClass;
    return e;
}

namespace {

// Substitutes a default-constructed T for a null pointer and then calls T's own ==, which is how
// the comparison recurses into nested parts.
template <typename T>
bool sameNested(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    static const T empty{};
    return (a ? *a : empty) == (b ? *b : empty);
}

// NaN payloads matter to a replay that compares rebuilt events, so doubles
// compare by their bits rather than by ==.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Because numbers compare by bits, 0.0 and -0.0 differ, while two NaNs with the same bits are
// equal.
bool operator==(const Value& a, const Value& b) {
    return a.type == b.type && a.integer == b.integer && sameBits(a.number, b.number) &&
           a.unit == b.unit && a.boolean == b.boolean && a.text == b.text &&
           a.enumType == b.enumType && a.enumValue == b.enumValue && a.classId == b.classId &&
           sameNested(a.object, b.object) && sameNested(a.reference, b.reference) &&
           sameNested(a.list, b.list) && a.path == b.path && a.data == b.data;
}

// Entries compare in order, so the same keys and values in another order make unequal descriptors.
bool operator==(const Descriptor& a, const Descriptor& b) { return a.entries == b.entries; }

bool operator==(const List& a, const List& b) { return a.items == b.items; }

// Numbers are tried upward from next_, passing over those registerNameAs has taken. If 0x1000 is
// already taken in a fresh registry, the first new name gets 0x1001.
TypeId RuntimeIdRegistry::registerName(const std::string& name) {
    if (auto found = byName_.find(name); found != byName_.end()) return found->second;
    while (byId_.count(next_) != 0) ++next_;
    // Thrown before either map is touched, so a full registry stays consistent.
    if (next_ >= firstFourCharCode) throw std::length_error("runtime identifiers exhausted");
    const TypeId id = next_++;
    byId_.emplace(id, name);
    byName_.emplace(name, id);
    return id;
}

bool RuntimeIdRegistry::registerNameAs(TypeId id, const std::string& name) {
    if (id >= firstFourCharCode) return false;
    auto byId = byId_.find(id);
    auto byName = byName_.find(name);
    // When either side is known, only the identical pair succeeds. With 0x1000 named "a", asking
    // for that pair again gives true, but 0x1000 with "b" or 0x1001 with "a" gives false.
    if (byId != byId_.end() || byName != byName_.end())
        return byId != byId_.end() && byName != byName_.end() && byName->second == id;
    byId_.emplace(id, name);
    byName_.emplace(name, id);
    return true;
}

// The pointer stays valid while more names are registered, since a std::map does not move its
// elements and the registry erases none.
const std::string* RuntimeIdRegistry::nameOf(TypeId id) const {
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &found->second;
}

std::optional<TypeId> RuntimeIdRegistry::idOf(const std::string& name) const {
    auto found = byName_.find(name);
    if (found == byName_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::pair<TypeId, std::string>> RuntimeIdRegistry::entries() const {
    return {byId_.begin(), byId_.end()};
}

}  // namespace simhost
