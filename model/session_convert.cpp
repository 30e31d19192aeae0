/*
 * Turns one parsed JSON item of a session into a model Event or a NumbersTaken record, stopping
 * with a Fault at the first thing that does not fit. convertItem hands the item to an
 * EventConverter, which descends recursively through descriptors, values, lists and references,
 * reading node payloads from the Arena by index. Step objects record the descent, so a failure at
 * any depth can name its JSON path. The RuntimeIdNumbering comes from the caller and remembers
 * names and raw numbers between calls, so the result depends on the order in which items are
 * converted.
 */
#include "model/session_convert.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "basix/utf8.h"
#include "model/session_file.h"
#include "model/session_text.h"

namespace simhost::sessiontree {

// Gives a known name its old number, and a new name the next number that is neither registered nor
// already used raw in the session. Skipping raw ones keeps a number written earlier from suddenly
// meaning a name.
std::optional<TypeId> RuntimeIdNumbering::forName(const std::string& name) {
    if (auto id = registry_.idOf(name)) return id;
    while (next_ < firstFourCharCode && (usedRaw_.count(next_) != 0 || registry_.nameOf(next_)))
        ++next_;
    // Nothing is registered when the numbers run out; typeId turns the empty result into an error
    // at the name.
    if (next_ >= firstFourCharCode) return std::nullopt;
    // The result needs no check: the name was not found above, and the loop stopped at a number
    // that is unregistered and below the limit.
    registry_.registerNameAs(next_, name);
    return next_++;
}

// Returns the name that already owns `id`, which the caller must treat as a conflict, or null when
// the number may stand as written. If 5000 is used raw first, forName later passes over it; if a
// name got 5000 first, that name comes back here.
const std::string* RuntimeIdNumbering::useRaw(TypeId id) {
    // Numbers from firstFourCharCode up are never given to names, so they need no record.
    if (id >= firstFourCharCode) return nullptr;
    if (const std::string* name = registry_.nameOf(id)) return name;
    usedRaw_.insert(id);
    return nullptr;
}

namespace {

// Always eight digits, so 4096 gives 0x00001000; with the prefix and the terminator that is 11 of
// the 16 bytes.
std::string hex32(uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", unsigned(v));
    return buffer;
}

// The text goes in as it stands, with no escaping; the results are used in error messages.
std::string inQuotes(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted += '"';
    quoted += s;
    quoted += '"';
    return quoted;
}

// An integer node's number as written.
std::string integerText(const Node& n) {
    // The node must be one of the two integer kinds, which both callers have established before
    // they ask for the text.
    return n.kind == Kind::Unsigned ? std::to_string(n.unsignedInteger) : std::to_string(n.integer);
}

// Works on one item at a time: path_ and eventIndex_ describe the item being converted and are
// what error paths are built from.
class EventConverter {
public:
    EventConverter(const Arena& arena, RuntimeIdNumbering& ids) : arena_(arena), ids_(ids) {}

    // The presence of "numbersTaken" alone decides the branch, before any event member is checked.
    // An object holding both "numbersTaken" and "event" is therefore refused as a mixed record,
    // not as an event with an unknown member.
    SessionItem item(const Node& node, size_t index) {
        path_.clear();
        eventIndex_ = index;
        Fields f = fields(node, "an event");
        if (const Node* taken = f.find("numbersTaken")) {
            f.allowOnly({"numbersTaken"}, "beside \"numbersTaken\", which is a record of its own, not an event");
            Step s(*this, "numbersTaken");
            return numbersTaken(*taken);
        }
        return event(node);
    }

private:
    // The id is converted before the descriptor, so a new runtime name in "event" gets its number
    // ahead of new names inside the descriptor. Swapping the two would change the numbering.
    Event event(const Node& node) {
        Fields f = fields(node, "an event");
        // Checked first, so that a misspelt "descriptor" is an error and does not pass for an
        // event without one.
        f.allowOnly({"event", "descriptor"});
        Event event;
        {
            // Required before the Step is opened, so a missing member is reported at the path of
            // the object that lacks it. Most conversions below keep this order.
            const Node& id = f.require("event");
            Step s(*this, "event");
            event.id = typeId(id);
        }
        // A missing member leaves the optional empty, while an empty array gives a descriptor with
        // no entries; the two stay distinct in the model.
        if (const Node* d = f.find("descriptor")) {
            Step s(*this, "descriptor");
            if (d->kind != Kind::Array)
                fail(*d, std::string("a descriptor must be an array of entries, found ") + kindName(d->kind) +
                             " (leave \"descriptor\" out for an event without one)");
            event.descriptor = descriptor(*d);
        }
        return event;
    }

    NumbersTaken numbersTaken(const Node& n) {
        Fields f = fields(n, "\"numbersTaken\"");
        // The names are written out one by one, so a sixth kind would have to be added here as
        // well as to numberKindNames.
        f.allowOnly({numberKindNames[0], numberKindNames[1], numberKindNames[2], numberKindNames[3], numberKindNames[4]},
                    "in a numbersTaken record");
        NumbersTaken taken;
        // A kind that is left out keeps its count of 0.
        for (size_t k = 0; k < numberKindCount; ++k) {
            if (const Node* count = f.find(numberKindNames[k])) {
                Step s(*this, numberKindNames[k]);
                taken.counts[k] = bounded(*count, maxNumbersTaken, "number of numbers taken");
            }
        }
        // Summed in 64 bits, where five 32-bit counts cannot overflow. The desc count is part of
        // the sum.
        uint64_t all = 0;
        for (uint32_t count : taken.counts) all += count;
        // With no desc number the limit is 0, so a record of one list and no desc has a sum of 1
        // and is refused, while a record of all zeros passes.
        if (all > uint64_t(taken[NumberKind::desc]) * numbersPerDesc)
            fail(n, "a record takes at most " + std::to_string(numbersPerDesc) +
                        " numbers in all for each desc number it takes (each event that takes numbers takes a "
                        "desc number for its descriptor); this one takes " + std::to_string(all) + " for " +
                        std::to_string(taken[NumberKind::desc]) + " desc");
        return taken;
    }

    // One step of the JSON path: a member name, or an index when key is null.
    struct PathStep {
        // Not copied, so the string must outlive the step. The callers pass literals or entries of
        // numberKindNames.
        const char* key;
        size_t index;
    };
    // Pushes a path step for as long as the object lives. The small blocks around steps end one
    // member's step before its sibling's begins; without them, an error in "value" after "class"
    // would be reported under ".class.value".
    struct Step {
        const EventConverter& c;
        Step(const EventConverter& c, const char* key) : c(c) { c.path_.push_back({key, 0}); }
        Step(const EventConverter& c, size_t index) : c(c) { c.path_.push_back({nullptr, index}); }
        // Removes the last entry whatever it is, so steps must end in the reverse order of their
        // creation. A copy would remove an entry twice, which is why copying is deleted.
        ~Step() { c.path_.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
    };

    // For the steps "descriptor", 2, "value" the result is the event's own path followed by
    // .descriptor, the index 2 and .value.
    std::string jsonPath() const {
        std::string p = eventPath(eventIndex_);
        for (const PathStep& s : path_) {
            if (s.key) p += std::string(".") + s.key;
            else appendIndex(p, s.index);
        }
        return p;
    }

    // The path is built here, before the exception unwinds the stack, because the Step destructors
    // empty path_ on the way out.
    [[noreturn]] void failAt(uint64_t offset, std::string problem) const {
        throw Fault::after(offset, jsonPath(), std::move(problem));
    }
    [[noreturn]] void fail(const Node& at, std::string problem) const {
        failAt(at.offset, std::move(problem));
    }

    // `index` selects from a different arena vector for each kind of node, so the kind must be
    // known to be String before this is called.
    const std::string& text(const Node& n) const { return arena_.strings[n.index]; }

    // The members of one JSON object, looked up by name.
    class Fields {
    public:
        // Keeps references only; the converter, the node and the member vector must outlive it.
        Fields(const EventConverter& c, const Node& self, const std::vector<Member>& members)
            : c_(c), self_(self), members_(members) {}

        // Scans in document order and returns the first match, as a pointer into the arena.
        const Node* find(std::string_view name) const {
            for (const Member& m : members_)
                if (c_.arena_.strings[m.key] == name) return &m.value;
            return nullptr;
        }
        // An absent member has no place of its own in the file, so the error points at the object.
        const Node& require(const char* name) const {
            if (const Node* n = find(name)) return *n;
            c_.fail(self_, std::string("missing member \"") + name + "\"");
        }
        // Every member must be one of `allowed`; `context` tells the reader why
        // the others are not wanted.
        void allowOnly(std::initializer_list<std::string_view> allowed,
                       const std::string& context = "") const {
            // The span borrows the initializer list's array, which lasts until the caller's full
            // expression ends and so covers the whole check.
            const std::span<const std::string_view> names(allowed.begin(), allowed.size());
            if (const Member* m = c_.unknownMember(members_, names)) c_.failUnknown(*m, context, names);
        }

    private:
        const EventConverter& c_;
        const Node& self_;
        const std::vector<Member>& members_;
    };

    // The kind check must come before the lookup, since `index` refers to the objects vector only
    // for an Object node. `what` is the subject of the error sentence.
    Fields fields(const Node& n, const char* what) const {
        if (n.kind != Kind::Object) fail(n, std::string(what) + " must be an object, found " + kindName(n.kind));
        return Fields(*this, n, arena_.objects[n.index]);
    }

    const std::vector<Node>& items(const Node& n, const char* what) const {
        if (n.kind != Kind::Array) fail(n, std::string(what) + " must be an array, found " + kindName(n.kind));
        return arena_.arrays[n.index];
    }

    // Characters U+0000..U+00FF as bytes; the problem text when one is outside.
    std::optional<std::string> latin1(const std::string& utf8, std::string& problem) const {
        std::string bytes;
        const std::u16string units = Basix::utf8::decode(utf8);
        for (size_t i = 0; i < units.size(); ++i) {
            // Decoded to UTF-16 first, so characters are counted and not UTF-8 bytes: U+00E9 takes
            // two bytes in the JSON text but yields the single byte 0xE9.
            char32_t cp = units[i];
            // JSON text holds only paired surrogates.
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                // The pair is joined for the sake of the message: D83D DE00 is reported as
                // U+1F600, not as its first half. Reading units[i + 1] relies on the pairing
                // stated above.
                cp = Basix::utf8::joinSurrogates(units[i], units[i + 1]);
                ++i;
            }
            if (cp > 0xFF) {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(cp));
                problem = std::string("character ") + buffer + " is outside U+0000..U+00FF";
                return std::nullopt;
            }
            bytes.push_back(char(cp));
        }
        return bytes;
    }

    TypeId fourCharacters(const Node& n) const {
        std::string problem;
        auto bytes = latin1(text(n), problem);
        if (!bytes) fail(n, "in the four-character code " + inQuotes(text(n)) + ": " + problem);
        // Measured after the conversion to bytes, so an accented letter counts as one character.
        if (bytes->size() != 4)
            fail(n, "the four-character code " + inQuotes(text(n)) + " has " + std::to_string(bytes->size()) +
                        " character" + (bytes->size() == 1 ? "" : "s") + "; it needs exactly 4");
        TypeId id = 0;
        // The first character ends up in the highest byte: "long" becomes 0x6C6F6E67. The cast to
        // uint8_t keeps a byte of 0x80 or more from being sign-extended over the characters before
        // it.
        for (char c : *bytes) id = (id << 8) | uint8_t(c);
        return id;
    }

    // Four-character strings pass through here as well as numbers, because one made of control
    // characters can fall in the runtime range: U+0000, U+0000, U+0010, U+0000 packs to 0x1000.
    TypeId rawId(const Node& n, TypeId id) const {
        if (const std::string* name = ids_.useRaw(id))
            fail(n, "the raw identifier " + std::to_string(id) + " (" + hex32(id) +
                        ") is the number already given to the runtime identifier {\"string\": " +
                        inQuotes(*name) + "}; write it by name, or use another number");
        return id;
    }

    // Accepts an identifier in its three spellings. Converting one can change ids_: a name may be
    // given a number and a raw number may be marked as used, so the order of calls matters.
    TypeId typeId(const Node& n) const {
        switch (n.kind) {
            case Kind::String: return rawId(n, fourCharacters(n));
            case Kind::Unsigned:
                // Checked before the narrowing cast, which would otherwise wrap 4294967296 to 0.
                if (n.unsignedInteger > 0xFFFFFFFFu)
                    fail(n, "the identifier " + std::to_string(n.unsignedInteger) +
                                " does not fit 32 bits (0..4294967295)");
                return rawId(n, TypeId(n.unsignedInteger));
            case Kind::Integer:
                fail(n, "the identifier " + std::to_string(n.integer) + " is negative; identifiers are 0..4294967295");
            case Kind::Object: {
                // Built directly and not through fields(), since the switch has already
                // established the kind.
                Fields f(*this, n, arena_.objects[n.index]);
                f.allowOnly({"string"}, "in a runtime identifier");
                Step s(*this, "string");
                const Node& name = f.require("string");
                if (name.kind != Kind::String)
                    fail(name, std::string("a runtime identifier's name must be a string, found ") + kindName(name.kind));
                std::string problem;
                auto bytes = latin1(text(name), problem);
                if (!bytes) fail(name, "in the runtime identifier name " + inQuotes(text(name)) + ": " + problem);
                auto id = ids_.forName(*bytes);
                if (!id) fail(name, "too many runtime identifiers: the host has no number left for " + inQuotes(text(name)));
                return *id;
            }
            default:
                fail(n, std::string("a type identifier must be a four-character string, {\"string\": NAME} "
                                    "or a number, found ") + kindName(n.kind));
        }
    }

    // Value types and reference forms go through here and not through typeId, so they must be
    // strings and are not recorded as raw identifiers.
    TypeId code(const Node& n) const {
        if (n.kind != Kind::String)
            fail(n, std::string("a type code must be a four-character string, found ") + kindName(n.kind));
        return fourCharacters(n);
    }

    int32_t int32(const Node& n) const {
        constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
        constexpr int64_t highest = std::numeric_limits<int32_t>::max();
        // The limit is widened to unsigned for the comparison, so a large unsigned number such as
        // 3000000000 is found too big and never seen as negative.
        if (n.kind == Kind::Unsigned && n.unsignedInteger <= uint64_t(highest)) return int32_t(n.unsignedInteger);
        if (n.kind == Kind::Integer && n.integer >= lowest && n.integer <= highest) return int32_t(n.integer);
        // Separates a wrong kind of node from an integer that is merely out of range, so each gets
        // its own message.
        if (n.kind != Kind::Unsigned && n.kind != Kind::Integer)
            fail(n, std::string("expected an integer, found ") + kindName(n.kind));
        fail(n, "the integer " +
                    integerText(n) +
                    " is out of range for a signed 32-bit integer (-2147483648..2147483647)");
    }

    uint32_t bounded(const Node& n, uint32_t max, const char* what) const {
        // A node of kind Integer never passes; it falls through to the range error below.
        if (n.kind == Kind::Unsigned && n.unsignedInteger <= max) return uint32_t(n.unsignedInteger);
        if (n.kind == Kind::Unsigned || n.kind == Kind::Integer)
            fail(n, std::string("the ") + what + " " +
                        integerText(n) +
                        " is out of range (0.." + std::to_string(max) + ")");
        fail(n, std::string("a ") + what + " must be an integer, found " + kindName(n.kind));
    }

    double number(const Node& n) const {
        switch (n.kind) {
            // Integers are accepted where a double is wanted, but beyond 2^53 not every one is
            // exact: 9007199254740993 becomes 9007199254740992.
            case Kind::Integer: return double(n.integer);
            case Kind::Unsigned: return double(n.unsignedInteger);
            case Kind::Float: return n.floating;
            case Kind::String: {
                const std::string& s = text(n);
                // JSON numbers cannot express these three values, so they are written as strings
                // and matched exactly, case included.
                if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
                if (s == "Infinity") return std::numeric_limits<double>::infinity();
                if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
                fail(n, "the string " + inQuotes(s) +
                            " is not a number; only \"NaN\", \"Infinity\" and \"-Infinity\" stand for one");
            }
            default: break;
        }
        fail(n, std::string("expected a number, found ") + kindName(n.kind));
    }

    // A text given as "value" (a string) or "units" (UTF-16 code units); exactly one.
    std::u16string textValue(const Fields& f, const Node& self, bool allowNull, bool* isNull = nullptr) const {
        // "units" can spell text that "value" cannot, such as an unpaired surrogate. Giving both
        // is an error, so neither has to win.
        const Node* value = f.find("value");
        const Node* units = f.find("units");
        if (value && units) fail(self, "give either \"value\" or \"units\", not both");
        if (!value && !units) fail(self, "missing member \"value\"");
        if (value) {
            Step s(*this, "value");
            // `isNull` is written only when allowNull is true, and such a caller must pass it. It
            // is not reset to false here, so the caller initialises it.
            if (allowNull && value->kind == Kind::Null) {
                *isNull = true;
                return {};
            }
            if (value->kind != Kind::String)
                fail(*value, std::string("expected a string") + (allowNull ? " or null" : "") + ", found " +
                                 kindName(value->kind));
            return Basix::utf8::decode(text(*value));
        }
        Step s(*this, "units");
        const auto& list = items(*units, "\"units\"");
        std::u16string out;
        out.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            Step si(*this, i);
            // Each unit is checked for range alone, not for pairing, so a lone 0xD800 goes through
            // unchanged.
            out.push_back(char16_t(bounded(list[i], 0xFFFF, "UTF-16 code unit")));
        }
        return out;
    }

    std::vector<uint8_t> dataValue(const Fields& f, const Node& self) const {
        const Node* value = f.find("value");
        const Node* encoded = f.find("base64");
        // As with text, exactly one spelling is accepted. An empty array is a valid value and
        // gives no bytes, whereas leaving out both members is an error.
        if (value && encoded) fail(self, "give either \"value\" or \"base64\", not both");
        if (!value && !encoded) fail(self, "missing member \"value\"");
        std::vector<uint8_t> out;
        if (value) {
            Step s(*this, "value");
            const auto& list = items(*value, "raw data");
            out.reserve(list.size());
            for (size_t i = 0; i < list.size(); ++i) {
                Step si(*this, i);
                out.push_back(uint8_t(bounded(list[i], 255, "byte")));
            }
            return out;
        }
        Step s(*this, "base64");
        if (encoded->kind != Kind::String)
            fail(*encoded, std::string("\"base64\" must be a string, found ") + kindName(encoded->kind));
        const std::string& b = text(*encoded);
        // The length is settled before decoding; the empty string passes, as 0 is a multiple of 4.
        if (b.size() % 4 != 0) fail(*encoded, "base64 text must come in groups of 4 characters");
        // decodeBase64 returns npos on success and otherwise the position of the offending
        // character, which the message gives counted from 0.
        if (const size_t bad = decodeBase64(b, out); bad != std::string_view::npos)
            fail(*encoded, "base64 text holds " + inQuotes(std::string(1, b[bad])) + " at character " +
                               std::to_string(bad) + ", which is not a base64 digit");
        return out;
    }

    // `keyed` is true for a descriptor entry and merely permits the "key" member; descriptor()
    // converts the key itself before it calls this.
    Value value(const Node& n, bool keyed) {
        Fields f = fields(n, keyed ? "a descriptor entry" : "a list item");
        TypeId type;
        {
            // The type comes first because it decides which other members are allowed.
            const Node& t = f.require("type");
            Step s(*this, "type");
            type = code(t);
        }
        // Members every value has, then those of its type.
        auto allow = [&](std::initializer_list<std::string_view> extra) {
            // Collects the names for the check and for the list of allowed members in the error
            // message.
            std::vector<std::string_view> all;
            if (keyed) all.push_back("key");
            all.push_back("type");
            all.insert(all.end(), extra.begin(), extra.end());
            checkMembers(n, all, type);
        };
        auto member = [&](const char* name) -> const Node& { return f.require(name); };

        switch (type) {
            case codes::integer: {
                allow({"value"});
                const Node& v = member("value");
                Step s(*this, "value");
                return Value::makeInteger(int32(v));
            }
            case codes::floating: {
                allow({"value"});
                const Node& v = member("value");
                Step s(*this, "value");
                return Value::makeFloat(number(v));
            }
            case codes::unitFloat: {
                allow({"unit", "value"});
                // Both members are fetched before either is converted, so a missing "value" is
                // reported before the unit can take a runtime number. The enumerated and object
                // cases do the same.
                const Node& u = member("unit");
                const Node& v = member("value");
                TypeId unit;
                {
                    Step s(*this, "unit");
                    unit = typeId(u);
                }
                Step s(*this, "value");
                return Value::makeUnitFloat(unit, number(v));
            }
            case codes::boolean: {
                allow({"value"});
                const Node& v = member("value");
                Step s(*this, "value");
                // Only true and false count; 0 and 1 are refused and not converted.
                if (v.kind != Kind::Boolean)
                    fail(v, std::string("a boolean value must be true or false, found ") + kindName(v.kind));
                return Value::makeBoolean(v.boolean);
            }
            case codes::text:
                // Both spellings are allowed at this point; textValue then insists on exactly one.
                allow({"value", "units"});
                return Value::makeText(textValue(f, n, false));
            case codes::enumerated: {
                allow({"enumType", "value"});
                const Node& t = member("enumType");
                const Node& v = member("value");
                TypeId enumType;
                {
                    Step s(*this, "enumType");
                    enumType = typeId(t);
                }
                Step s(*this, "value");
                return Value::makeEnumerated(enumType, typeId(v));
            }
            case codes::reference: {
                allow({"value"});
                const Node& v = member("value");
                Step s(*this, "value");
                return Value::makeReference(reference(v));
            }
            // Both codes share one layout, and `type` is passed on so that a global object does
            // not turn into a plain one.
            case codes::object:
            case codes::globalObject: {
                allow({"class", "value"});
                const Node& c = member("class");
                const Node& v = member("value");
                TypeId objectClass;
                {
                    Step s(*this, "class");
                    objectClass = typeId(c);
                }
                Step s(*this, "value");
                // descriptor() would refuse a non-array too; checking here lets the message speak
                // of the object's value.
                if (v.kind != Kind::Array)
                    fail(v, std::string("an object's value must be a descriptor (an array of entries), found ") +
                                kindName(v.kind));
                return Value::makeObject(objectClass, descriptor(v), type);
            }
            case codes::typeClass:
            case codes::globalClass: {
                allow({"value"});
                const Node& v = member("value");
                Step s(*this, "value");
                return Value::makeClass(typeId(v), type);
            }
            case codes::list: {
                allow({"value"});
                const Node& v = member("value");
                Step s(*this, "value");
                return Value::makeList(list(v));
            }
            case codes::alias:
            case codes::path: {
                allow({"value", "units"});
                // A JSON null becomes a path of nullopt, while "" becomes an empty path. The flag
                // is needed because textValue returns an empty string for both.
                bool isNull = false;
                std::u16string path = textValue(f, n, true, &isNull);
                if (isNull) return Value::makePath(std::nullopt, type);
                return Value::makePath(std::move(path), type);
            }
            case codes::rawData:
                allow({"value", "base64"});
                return Value::makeData(dataValue(f, n));
            default:
                // Types without a case above, 'null' among them, may have no payload members, so a
                // stray "value" is an error and is not dropped.
                allow({});
                return Value::makeUnknown(type);
        }
    }

    void checkMembers(const Node& n, const std::vector<std::string_view>& allowed, TypeId type) const {
        const Member* m = unknownMember(arena_.objects[n.index], allowed);
        if (m == nullptr) return;
        std::u16string typeUnits;
        // Undoes the packing of fourCharacters, highest byte first: 0x6C6F6E67 gives "long" again.
        // Each byte becomes one UTF-16 unit, so bytes above 0x7F come out as valid UTF-8.
        for (int shift = 24; shift >= 0; shift -= 8) typeUnits += char16_t((type >> shift) & 0xFF);
        std::string typeText;
        Basix::utf8::encodeAppend(typeText, typeUnits);
        std::string context = "for a value of type " + inQuotes(typeText);
        if (allowed.size() <= 2) context += ", which carries no value";
        failUnknown(*m, context, allowed);
    }

    // The first member whose name is not in `allowed`, or null.
    const Member* unknownMember(const std::vector<Member>& members,
                                std::span<const std::string_view> allowed) const {
        // Stops at the first unwanted member in document order, so one error is reported even when
        // several members are wrong.
        for (const Member& m : members)
            if (std::find(allowed.begin(), allowed.end(), arena_.strings[m.key]) == allowed.end()) return &m;
        return nullptr;
    }

    // `context` tells the reader why the member is not wanted.
    [[noreturn]] void failUnknown(const Member& m, const std::string& context,
                                  std::span<const std::string_view> allowed) const {
        std::string problem = "unknown member \"" + arena_.strings[m.key] + "\"";
        if (!context.empty()) problem += " " + context;
        problem += " (allowed here:";
        for (std::string_view a : allowed) problem += " \"" + std::string(a) + "\"";
        // Points at the member's name and not at its value, since the name is what is wrong.
        failAt(m.keyOffset, problem + ")");
    }

    // Keeps the entries in document order and refuses a repeated key, although the model itself
    // would accept one and find only the first.
    Descriptor descriptor(const Node& n) {
        const auto& entries = items(n, "a descriptor");
        Descriptor d;
        d.entries.reserve(entries.size());
        // Small descriptors are searched; large ones get an index, so that a
        // descriptor of many keys costs no quadratic work.
        std::unordered_map<TypeId, size_t> seen;
        for (size_t i = 0; i < entries.size(); ++i) {
            Step s(*this, i);
            const Node& entry = entries[i];
            Fields f = fields(entry, "a descriptor entry");
            TypeId key;
            {
                const Node& k = f.require("key");
                Step sk(*this, "key");
                // Duplicates are judged by the converted number and not by spelling, so "long" and
                // 1819242087 count as the same key.
                key = typeId(k);
                std::optional<size_t> first;
                // With at most 16 entries the scan costs no more than 120 comparisons in all, and
                // the map stays empty.
                if (entries.size() <= 16) {
                    // Needs no break: an earlier duplicate would already have failed, so at most
                    // one entry can match.
                    for (size_t j = 0; j < d.entries.size(); ++j)
                        if (d.entries[j].first == key) first = j;
                } else if (auto [at, fresh] = seen.emplace(key, i); !fresh) {
                    // emplace leaves an existing entry alone, so it still holds the index of the
                    // key's first appearance.
                    first = at->second;
                }
                if (first)
                    fail(k, "the key occurs twice in this descriptor (first at [" + std::to_string(*first) +
                                "]); a key occurs at most once");
            }
            // Every pass appends exactly one entry, which keeps positions in d.entries equal to
            // the JSON indexes that the duplicate message reports.
            d.entries.emplace_back(key, value(entry, true));
        }
        return d;
    }

    // Items are converted as unkeyed, so a "key" member in one is an error. Items may differ in
    // type.
    List list(const Node& n) {
        const auto& values = items(n, "a list");
        List l;
        l.items.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            Step s(*this, i);
            l.items.push_back(value(values[i], false));
        }
        return l;
    }

    // The order of the elements carries meaning, each being contained in the next, so they are
    // kept as written. An empty array gives a reference with no elements.
    Reference reference(const Node& n) {
        const auto& elements = items(n, "a reference");
        Reference r;
        r.elements.reserve(elements.size());
        for (size_t i = 0; i < elements.size(); ++i) {
            Step s(*this, i);
            r.elements.push_back(element(elements[i]));
        }
        return r;
    }

    // Form and class are read before the allowed members are checked, because the form decides
    // which data members may appear.
    ReferenceElement element(const Node& n) {
        Fields f = fields(n, "a reference element");
        TypeId form;
        TypeId desiredClass;
        {
            const Node& formNode = f.require("form");
            Step s(*this, "form");
            form = code(formNode);
        }
        {
            const Node& classNode = f.require("class");
            Step s(*this, "class");
            desiredClass = typeId(classNode);
        }
        const std::string context = "for this reference form";
        switch (form) {
            case codes::formEnumerated: {
                f.allowOnly({"form", "class", "enumType", "value"}, context);
                const Node& t = f.require("enumType");
                const Node& v = f.require("value");
                TypeId enumType;
                {
                    Step s(*this, "enumType");
                    enumType = typeId(t);
                }
                Step s(*this, "value");
                return ReferenceElement::makeEnumerated(desiredClass, enumType, typeId(v));
            }
            case codes::formIdentifier:
            case codes::formIndex:
            case codes::formOffset: {
                f.allowOnly({"form", "class", "value"}, context);
                const Node& v = f.require("value");
                Step s(*this, "value");
                // The three integer forms share one field, so the element is built from the form
                // as read and the number set afterwards.
                ReferenceElement e = ReferenceElement::makeUnknown(form, desiredClass);
                e.integer = int32(v);
                return e;
            }
            case codes::formName:
                f.allowOnly({"form", "class", "value", "units"}, context);
                return ReferenceElement::makeName(desiredClass, textValue(f, n, false));
            case codes::formProperty: {
                f.allowOnly({"form", "class", "value"}, context);
                const Node& v = f.require("value");
                Step s(*this, "value");
                return ReferenceElement::makeProperty(desiredClass, typeId(v));
            }
            default:
                // The class form and unknown forms both carry nothing beyond form and class; only
                // the wording of the error differs.
                f.allowOnly({"form", "class"}, form == codes::formClass ? "for this reference form"
                                                                        : "for a reference form with no data");
                return ReferenceElement::makeUnknown(form, desiredClass);
        }
    }

    const Arena& arena_;
    RuntimeIdNumbering& ids_;
    // Mutable because steps are also opened in const methods such as typeId and textValue.
    mutable std::vector<PathStep> path_;
    size_t eventIndex_ = 0;
};

}  // namespace

// A new converter for each item; what carries over to the next call is held in `ids`. `index`
// serves the error paths and does not affect the result.
SessionItem convertItem(const Arena& arena, RuntimeIdNumbering& ids, const Node& node, size_t index) {
    return EventConverter(arena, ids).item(node, index);
}

}  // namespace simhost::sessiontree
