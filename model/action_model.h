// The simulated host's in-memory action data: the values, descriptors, lists
// and references that the suites hand out, the events that carry them, and
// the runtime identifiers the host knows by name.
//
// Everything here is a plain value type. Nested descriptors, lists and
// references sit behind shared pointers to const, so a Value can contain the
// types that contain it and copies stay cheap; once wrapped, a nested part is
// never changed, so sharing it between copies is safe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hostapi/type_codes.h"
#include "hostapi/types.h"

namespace simhost {

struct Descriptor;
struct List;
struct Reference;

// The host's codes (hostapi/type_codes.h) under the names the model uses:
// value types as they are, reference forms with a "form" prefix.
namespace codes {
using namespace ::typecode;

inline constexpr TypeId formClass = referenceform::byClass;
inline constexpr TypeId formEnumerated = referenceform::enumerated;
inline constexpr TypeId formIdentifier = referenceform::identifier;
inline constexpr TypeId formIndex = referenceform::index;
inline constexpr TypeId formName = referenceform::name;
inline constexpr TypeId formProperty = referenceform::property;
inline constexpr TypeId formOffset = referenceform::offset;

inline constexpr TypeId allEvents = allEventsId;
}  // namespace codes

// One value under a descriptor key or at a list position. `type` is what the
// host reports for it; only the payload fields of that type mean anything,
// and a type the host does not know carries no payload at all (it can still
// be asked for its type, and every typed read of it fails).
struct Value {
    TypeId type = codes::null;

    int32_t integer = 0;                  // 'long'
    double number = 0.0;                  // 'doub', 'UntF'
    TypeId unit = 0;                      // 'UntF'
    bool boolean = false;                 // 'bool'
    std::u16string text;                  // 'TEXT' (any UTF-16 units, unpaired surrogates too)
    TypeId enumType = 0;                  // 'enum'
    TypeId enumValue = 0;                 // 'enum'
    TypeId classId = 0;                   // 'Objc', 'GlbO' (the object's class), 'type', 'GlbC'
    std::shared_ptr<const Descriptor> object;   // 'Objc', 'GlbO'; null reads as empty
    std::shared_ptr<const Reference> reference; // 'obj '; null reads as no elements
    std::shared_ptr<const List> list;           // 'VlLs'; null reads as empty
    std::optional<std::u16string> path;   // 'alis', 'Pth '; nullopt: the host has no alias handle
    std::vector<uint8_t> data;            // 'tdta'

    static Value makeInteger(int32_t v);
    static Value makeFloat(double v);
    static Value makeUnitFloat(TypeId unit, double v);
    static Value makeBoolean(bool v);
    static Value makeText(std::u16string v);
    static Value makeEnumerated(TypeId enumType, TypeId enumValue);
    static Value makeReference(Reference v);
    // objectType is 'Objc' or 'GlbO'.
    static Value makeObject(TypeId objectClass, Descriptor v, TypeId objectType = codes::object);
    // classType is 'type' or 'GlbC'.
    static Value makeClass(TypeId valueClass, TypeId classType = codes::typeClass);
    static Value makeList(List v);
    // pathType is 'alis' or 'Pth '.
    static Value makePath(std::optional<std::u16string> v, TypeId pathType = codes::alias);
    static Value makeData(std::vector<uint8_t> v);
    // A value of a type the host does not read: only its type code is known.
    static Value makeUnknown(TypeId type);
};

// Keys in the order the host reports them. The model does not police
// duplicate keys: a lookup finds the first.
struct Descriptor {
    std::vector<std::pair<TypeId, Value>> entries;

    // The value under `key`, or null when there is none.
    const Value* find(TypeId key) const;
    // Appends an entry; returns *this so that descriptors can be built in one expression.
    Descriptor& add(TypeId key, Value value);
};

struct List {
    std::vector<Value> items;

    List& add(Value value);
};

// One element of a reference. Besides form and desired class only the
// fields of its form mean anything.
struct ReferenceElement {
    TypeId form = codes::formClass;
    TypeId desiredClass = 0;
    TypeId enumType = 0;    // 'Enmr'
    TypeId enumValue = 0;   // 'Enmr'
    int32_t integer = 0;    // 'Idnt' identifier, 'indx' index, 'rele' offset
    std::u16string name;    // 'name'
    TypeId property = 0;    // 'prop'

    static ReferenceElement makeClass(TypeId desiredClass);
    static ReferenceElement makeEnumerated(TypeId desiredClass, TypeId enumType, TypeId enumValue);
    static ReferenceElement makeIdentifier(TypeId desiredClass, int32_t identifier);
    static ReferenceElement makeIndex(TypeId desiredClass, int32_t index);
    static ReferenceElement makeName(TypeId desiredClass, std::u16string name);
    static ReferenceElement makeProperty(TypeId desiredClass, TypeId property);
    static ReferenceElement makeOffset(TypeId desiredClass, int32_t offset);
    // An element of a form the host does not know: only form and class.
    static ReferenceElement makeUnknown(TypeId form, TypeId desiredClass);

    friend bool operator==(const ReferenceElement&, const ReferenceElement&) = default;
};

// First element first; each later element is the container of the one before.
struct Reference {
    std::vector<ReferenceElement> elements;

    Reference& add(ReferenceElement element);

    friend bool operator==(const Reference&, const Reference&) = default;
};

// Deep comparison: nested parts compare by content, a null nested pointer
// equals an empty one.
bool operator==(const Value& a, const Value& b);
bool operator==(const Descriptor& a, const Descriptor& b);
bool operator==(const List& a, const List& b);

// The host's names for runtime identifiers: numbers below 0x20202020 that
// stand for string names. One registry per host.
class RuntimeIdRegistry {
public:
    // The number for `name`, given out on first sight; the same name gives
    // the same number every time.
    TypeId registerName(const std::string& name);
    // Gives `name` the number `id`. False (and nothing changes) when `id` is
    // not a runtime identifier, or when the name or the number is already
    // taken by something else.
    bool registerNameAs(TypeId id, const std::string& name);

    // The name of `id`, or null when `id` is not registered.
    const std::string* nameOf(TypeId id) const;
    std::optional<TypeId> idOf(const std::string& name) const;

    // Every registered id with its name, in id order.
    std::vector<std::pair<TypeId, std::string>> entries() const;
    bool empty() const { return byId_.empty(); }

private:
    std::map<TypeId, std::string> byId_;
    std::map<std::string, TypeId> byName_;
    TypeId next_ = firstId;

    // Runtime identifiers start well above the small numbers a careless
    // reader might take for a count or a flag.
    static constexpr TypeId firstId = 0x1000;
};

// One host event: its id and, when it has parameters, its descriptor (the
// host lends it to the notifier as a handle it keeps owning).
struct Event {
    TypeId id = 0;
    std::optional<Descriptor> descriptor;
};

// Not an event but a record of a session: variable numbers a recorded run of
// the plug-in took at this place with no block to show for them (events it
// dropped there took them). A replay has the plug-in take as many of each
// kind again before the next event, so that the blocks after it are numbered
// as recorded. The kinds, in the order the session format lists them:
enum class NumberKind : std::size_t { desc, list, ref, data, text };
inline constexpr std::size_t numberKindCount = 5;
// "desc", "list", ...: the member names of the record, the prefixes of the variables.
inline constexpr const char* numberKindNames[numberKindCount] = {"desc", "list", "ref", "data", "text"};

struct NumbersTaken {
    std::array<uint32_t, numberKindCount> counts{};

    uint32_t& operator[](NumberKind kind) { return counts[std::size_t(kind)]; }
    uint32_t operator[](NumberKind kind) const { return counts[std::size_t(kind)]; }
    bool none() const { return counts == std::array<uint32_t, numberKindCount>{}; }
    friend bool operator==(const NumbersTaken&, const NumbersTaken&) = default;
};

// A recorded sequence of events and the runtime identifiers they use.
struct Session {
    std::vector<Event> events;
    // Each record with the index of the event it stands before (events.size():
    // after the last), in file order.
    std::vector<std::pair<std::size_t, NumbersTaken>> numbersTaken;
    RuntimeIdRegistry runtimeIds;
};

}  // namespace simhost
