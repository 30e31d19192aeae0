/*
 * Turns the JSON text of a session into a Session and writes one back out. For reading, the
 * nlohmann SAX parser pulls characters through an iterator that moves a shared cursor;
 * SessionReader gathers one event at a time into an arena, and EventConverter checks that tree and
 * builds the model before the arena is emptied. A fault carries a byte offset until parseSession
 * turns it into line and column. checkComplete must follow the parse, since the parser can stop
 * before the text ends. The writer walks the model and uses the member names that the reader
 * accepts.
 */
#include "simhost/session_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace simhost {

namespace {

std::string describePlace(const std::string& file, const std::string& jsonPath, uint64_t line,
                          uint64_t column, const std::string& problem) {
    std::string text = file;
    if (line != 0) text += ":" + std::to_string(line) + ":" + std::to_string(column);
    text += ": ";
    if (!jsonPath.empty()) text += jsonPath + ": ";
    return text + problem;
}

}  // namespace

// The base class is initialised before the members, so describePlace reads the strings while they
// are still whole; the moves into the members come after it.
SessionFileError::SessionFileError(std::string file, std::string jsonPath, uint64_t line,
                                   uint64_t column, uint64_t byteOffset, std::string problem)
    : std::runtime_error(describePlace(file, jsonPath, line, column, problem)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      line_(line),
      column_(column),
      byteOffset_(byteOffset),
      problem_(std::move(problem)) {}

namespace {

// ---------------------------------------------------------------------------
// The text of one event as a compact tree with byte offsets, so that a fault
// found while building the model can still name its line. Only one event's
// tree exists at a time: the reader turns each event into model values as soon
// as its closing bracket is read, which keeps memory flat for long sessions.

enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

// Small enough to copy freely: strings, arrays and objects live in the Arena and are reached by
// `index`, which loses its meaning at Arena::clear. `kind` decides which vector `index` counts in,
// so it must be tested before the index is used.
struct Node {
    Kind kind = Kind::Null;
    bool boolean = false;
    uint32_t index = 0;  // into Arena::strings, arrays or objects
    // Read just the member that `kind` names: `integer` for Integer, `unsignedInteger` for
    // Unsigned, `floating` for Float.
    union {
        int64_t integer;
        uint64_t unsignedInteger;
        double floating;
    };
    // For an array or object the first token is its opening bracket, so a fault about the whole
    // value points at where it starts.
    uint64_t offset = 0;  // just past the value's first token

    Node() : integer(0) {}
};

// Name and value keep separate offsets, so an unknown or repeated member is reported at its name
// and a bad value at the value.
struct Member {
    uint32_t key = 0;  // into Arena::strings
    uint64_t keyOffset = 0;
    Node value;
};

// Storage for one event's tree. A container is added when it closes, so inner ones are in place
// before the outer one that refers to them.
struct Arena {
    std::vector<std::string> strings;
    std::vector<std::vector<Node>> arrays;
    std::vector<std::vector<Member>> objects;

    // vector::clear keeps the capacity, so the next event reuses the three outer buffers. Indices
    // handed out earlier are void from here on.
    void clear() {
        strings.clear();
        arrays.clear();
        objects.clear();
    }
    // Growth of the vector may move the strings but leaves their positions alone, which is why
    // nodes hold indices and not pointers.
    uint32_t addString(std::string&& s) {
        strings.push_back(std::move(s));
        return uint32_t(strings.size() - 1);
    }
};

// Thrown while reading; becomes a SessionFileError once the line is known.
struct Fault {
    // Index of the byte to point at, unlike Node::offset, which lies one past it.
    uint64_t offset;
    std::string jsonPath;
    std::string problem;
};

// The phrases carry their article, so that they fit after "found " in a message.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Boolean: return "a boolean";
        case Kind::Integer:
        case Kind::Unsigned: return "an integer";
        case Kind::Float: return "a number with a fraction or exponent";
        case Kind::String: return "a string";
        case Kind::Array: return "an array";
        case Kind::Object: return "an object";
    }
    return "a value";
}

std::string hex32(uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", unsigned(v));
    return buffer;
}

// Code points of a string that the JSON parser has already checked is UTF-8.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // The lead byte alone gives the length of the sequence. For the bytes C3 A9, 0xC3 & 0x1F
        // is 3, and (3 << 6) | 0x29 gives U+00E9.
        const auto b = uint8_t(s[i]);
        char32_t cp;
        size_t n;
        if (b < 0x80) { cp = b; n = 1; }
        else if (b < 0xE0) { cp = b & 0x1F; n = 2; }
        else if (b < 0xF0) { cp = b & 0x0F; n = 3; }
        else { cp = b & 0x07; n = 4; }
        // The bound on `i + k` keeps a sequence cut off at the end of the view from being read
        // past it.
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char32_t cp : decodeUtf8(s)) {
        if (cp < 0x10000) {
            out.push_back(char16_t(cp));
        } else {
            // A code point above U+FFFF takes two units. U+1F600 less 0x10000 is 0xF600; its upper
            // ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        }
    }
    return out;
}

// Does not test for surrogates, so callers must pass real code points; they pass single Latin-1
// bytes or pairs already joined. U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Gives 0..63, or -1 for a character outside the alphabet. '=' gives -1 too, so padding has to be
// recognised before the call.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// ---------------------------------------------------------------------------
// Turns one event's tree into the model, checking every rule of the format.

// Runtime identifiers by name get numbers from 0x1000 upward in order of first
// appearance, skipping numbers that the file has already used raw, so that a
// raw number never turns into a name behind the writer's back.
class RuntimeIdNumbering {
public:
    explicit RuntimeIdNumbering(RuntimeIdRegistry& registry) : registry_(registry) {}

    std::optional<TypeId> forName(const std::string& name) {
        // A name met before keeps its number, in whichever event it first appeared, since one
        // numbering serves the whole file.
        if (auto id = registry_.idOf(name)) return id;
        // Example: if the file has already used 0x1000 as a raw number, the first new name skips
        // it and gets 0x1001, and `next_` is left at 0x1002.
        while (next_ < firstFourCharCode && (usedRaw_.count(next_) != 0 || registry_.nameOf(next_)))
            ++next_;
        // Numbers from firstFourCharCode upward are read as four-character codes, so names must
        // stay below it. With none left, typeId reports the fault at the name.
        if (next_ >= firstFourCharCode) return std::nullopt;
        registry_.registerNameAs(next_, name);
        return next_++;
    }

    // The name already numbered `id`, when a raw `id` would clash with it.
    const std::string* useRaw(TypeId id) {
        // Such numbers are never given to names, so they cannot clash and need no record.
        if (id >= firstFourCharCode) return nullptr;
        // The order of appearance matters: a raw number that follows a name with the same number
        // is a clash, while a raw number that comes first is remembered and forName goes round it.
        if (const std::string* name = registry_.nameOf(id)) return name;
        usedRaw_.insert(id);
        return nullptr;
    }

private:
    RuntimeIdRegistry& registry_;
    std::unordered_set<TypeId> usedRaw_;
    TypeId next_ = 0x1000;
};

// Serves one event and borrows the arena, which must stay unchanged while it works. The conversion
// is recursive, from value to descriptor, list or reference and back to value for nested entries,
// and SessionReader's nesting limit bounds its depth.
class EventConverter {
public:
    EventConverter(const Arena& arena, RuntimeIdNumbering& ids) : arena_(arena), ids_(ids) {}

    Event event(const Node& node, size_t index) {
        path_.clear();
        eventIndex_ = index;
        Fields f = fields(node, "an event");
        f.allowOnly({"event", "descriptor"});
        Event event;
        {
            // The member is looked up before the Step is made. A missing member is thus reported
            // at the object, and a bad value with the member's name in the path. Most conversions
            // below keep this order.
            const Node& id = f.require("event");
            Step s(*this, "event");
            event.id = typeId(id);
        }
        // Without the member, `event.descriptor` stays unset, while an empty array gives a
        // descriptor with no entries. The writer keeps the two apart.
        if (const Node* d = f.find("descriptor")) {
            Step s(*this, "descriptor");
            if (d->kind != Kind::Array)
                fail(*d, std::string("a descriptor must be an array of entries, found ") + kindName(d->kind) +
                             " (leave \"descriptor\" out for an event without one)");
            event.descriptor = descriptor(*d);
        }
        return event;
    }

private:
    // One step of the JSON path: a member name, or an index when key is null.
    struct PathStep {
        // Borrowed, not copied. The steps are made from string literals, which last as long as the
        // program.
        const char* key;
        size_t index;
    };
    // Adds a path step for the length of a scope and removes it at the end, on early returns as
    // well. Steps must end in reverse order, and a copy would remove a step twice, hence the
    // deleted copying.
    struct Step {
        const EventConverter& c;
        Step(const EventConverter& c, const char* key) : c(c) { c.path_.push_back({key, 0}); }
        Step(const EventConverter& c, size_t index) : c(c) { c.path_.push_back({nullptr, index}); }
        ~Step() { c.path_.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
    };

    // In event 0, the steps "descriptor", 2 and "value" give "events[0].descriptor[2].value".
    std::string jsonPath() const {
        std::string p = "events[" + std::to_string(eventIndex_) + "]";
        for (const PathStep& s : path_) {
            if (s.key) p += std::string(".") + s.key;
            else p += "[" + std::to_string(s.index) + "]";
        }
        return p;
    }

    // Offsets are taken just after a token is read; the byte before is its last.
    [[noreturn]] void failAt(uint64_t offset, std::string problem) const {
        // The path is built here, before the throw unwinds the Step objects and empties `path_`.
        throw Fault{offset == 0 ? 0 : offset - 1, jsonPath(), std::move(problem)};
    }
    [[noreturn]] void fail(const Node& at, std::string problem) const {
        failAt(at.offset, std::move(problem));
    }

    // For String nodes only; in other kinds `index` does not count in `strings`.
    const std::string& text(const Node& n) const { return arena_.strings[n.index]; }

    // The members of one JSON object, looked up by name.
    class Fields {
    public:
        Fields(const EventConverter& c, const Node& self, const std::vector<Member>& members)
            : c_(c), self_(self), members_(members) {}

        // A plain search that takes the first match. Repeated names do not get this far, as
        // SessionReader refuses them when the object closes.
        const Node* find(std::string_view name) const {
            for (const Member& m : members_)
                if (c_.arena_.strings[m.key] == name) return &m.value;
            return nullptr;
        }
        const Node& require(const char* name) const {
            if (const Node* n = find(name)) return *n;
            // There is no value to point at, so the fault goes to the object that lacks the
            // member.
            c_.fail(self_, std::string("missing member \"") + name + "\"");
        }
        // Every member must be one of `allowed`; `context` tells the reader why
        // the others are not wanted.
        void allowOnly(std::initializer_list<std::string_view> allowed,
                       const std::string& context = "") const {
            // Goes through the members in the order of the text, so the first unwanted one is
            // reported, at its name.
            for (const Member& m : members_) {
                const std::string& key = c_.arena_.strings[m.key];
                if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
                std::string problem = "unknown member \"" + key + "\"";
                if (!context.empty()) problem += " " + context;
                problem += " (allowed here:";
                for (std::string_view a : allowed) problem += " \"" + std::string(a) + "\"";
                c_.failAt(m.keyOffset, problem + ")");
            }
        }

    private:
        const EventConverter& c_;
        const Node& self_;
        const std::vector<Member>& members_;
    };

    Fields fields(const Node& n, const char* what) const {
        // The test comes before the index is used: an array's index would pick an unrelated object
        // or run past the vector.
        if (n.kind != Kind::Object) fail(n, std::string(what) + " must be an object, found " + kindName(n.kind));
        return Fields(*this, n, arena_.objects[n.index]);
    }

    const std::vector<Node>& items(const Node& n, const char* what) const {
        if (n.kind != Kind::Array) fail(n, std::string(what) + " must be an array, found " + kindName(n.kind));
        return arena_.arrays[n.index];
    }

    // Characters U+0000..U+00FF as bytes; the problem text when one is outside.
    std::optional<std::string> latin1(const std::string& utf8, std::string& problem) const {
        // One character gives one byte, so U+00E9, two bytes in UTF-8, counts as a single
        // character of a four-character code.
        std::string bytes;
        for (char32_t cp : decodeUtf8(utf8)) {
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
        if (bytes->size() != 4)
            fail(n, "the four-character code " + inQuotes(text(n)) + " has " + std::to_string(bytes->size()) +
                        " character" + (bytes->size() == 1 ? "" : "s") + "; it needs exactly 4");
        TypeId id = 0;
        // The first character ends up in the top byte: "abcd" gives 0x61626364. The cast keeps a
        // byte from 0x80 upward from being sign-extended over the bytes before it.
        for (char c : *bytes) id = (id << 8) | uint8_t(c);
        return id;
    }

    TypeId rawId(const Node& n, TypeId id) const {
        if (const std::string* name = ids_.useRaw(id))
            fail(n, "the raw identifier " + std::to_string(id) + " (" + hex32(id) +
                        ") is the number already given to the runtime identifier {\"string\": " +
                        inQuotes(*name) + "}; write it by name, or use another number");
        return id;
    }

    TypeId typeId(const Node& n) const {
        switch (n.kind) {
            case Kind::String: return rawId(n, fourCharacters(n));
            case Kind::Unsigned:
                // Tested before the cast, which would drop the upper bits and turn 4294967296 into
                // 0.
                if (n.unsignedInteger > 0xFFFFFFFFu)
                    fail(n, "the identifier " + std::to_string(n.unsignedInteger) +
                                " does not fit 32 bits (0..4294967295)");
                return rawId(n, TypeId(n.unsignedInteger));
            case Kind::Integer:
                fail(n, "the identifier " + std::to_string(n.integer) + " is negative; identifiers are 0..4294967295");
            case Kind::Object: {
                Fields f(*this, n, arena_.objects[n.index]);
                f.allowOnly({"string"}, "in a runtime identifier");
                Step s(*this, "string");
                const Node& name = f.require("string");
                if (name.kind != Kind::String)
                    fail(name, std::string("a runtime identifier's name must be a string, found ") + kindName(name.kind));
                std::string problem;
                // The registry receives the name as Latin-1 bytes, and the writer's latin1String
                // turns them back into the same characters.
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

    // Types and reference forms are accepted as four characters only, with no number or runtime
    // name. They do not enter the numbering of identifiers.
    TypeId code(const Node& n) const {
        if (n.kind != Kind::String)
            fail(n, std::string("a type code must be a four-character string, found ") + kindName(n.kind));
        return fourCharacters(n);
    }

    int32_t int32(const Node& n) const {
        constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
        constexpr int64_t highest = std::numeric_limits<int32_t>::max();
        // Signed and unsigned values lie in different union members, so each is compared in its
        // own 64-bit type before it is narrowed. 2147483647 passes here and 2147483648 goes on to
        // the range message.
        if (n.kind == Kind::Unsigned && n.unsignedInteger <= uint64_t(highest)) return int32_t(n.unsignedInteger);
        if (n.kind == Kind::Integer && n.integer >= lowest && n.integer <= highest) return int32_t(n.integer);
        if (n.kind != Kind::Unsigned && n.kind != Kind::Integer)
            fail(n, std::string("expected an integer, found ") + kindName(n.kind));
        fail(n, "the integer " +
                    (n.kind == Kind::Unsigned ? std::to_string(n.unsignedInteger) : std::to_string(n.integer)) +
                    " is out of range for a signed 32-bit integer (-2147483648..2147483647)");
    }

    uint32_t bounded(const Node& n, uint32_t max, const char* what) const {
        // The parser delivers a number without a minus sign as Unsigned, so Integer means that one
        // was written, and that is refused here whatever its size.
        if (n.kind == Kind::Unsigned && n.unsignedInteger <= max) return uint32_t(n.unsignedInteger);
        if (n.kind == Kind::Unsigned || n.kind == Kind::Integer)
            fail(n, std::string("the ") + what + " " +
                        (n.kind == Kind::Unsigned ? std::to_string(n.unsignedInteger) : std::to_string(n.integer)) +
                        " is out of range (0.." + std::to_string(max) + ")");
        fail(n, std::string("a ") + what + " must be an integer, found " + kindName(n.kind));
    }

    double number(const Node& n) const {
        switch (n.kind) {
            // Whole numbers are welcome, so 3 and 3.0 give the same double. Beyond 2^53 a whole
            // number may be rounded.
            case Kind::Integer: return double(n.integer);
            case Kind::Unsigned: return double(n.unsignedInteger);
            case Kind::Float: return n.floating;
            // JSON has no literals for these three values, so they travel as strings, in the
            // spelling that the writer's `number` produces.
            case Kind::String: {
                const std::string& s = text(n);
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
        const Node* value = f.find("value");
        const Node* units = f.find("units");
        if (value && units) fail(self, "give either \"value\" or \"units\", not both");
        if (!value && !units) fail(self, "missing member \"value\"");
        if (value) {
            Step s(*this, "value");
            // `isNull` must point to a flag whenever `allowNull` is true, as it is written without
            // a test. The text returned is empty, so the flag alone tells null from an empty
            // string.
            if (allowNull && value->kind == Kind::Null) {
                *isNull = true;
                return {};
            }
            if (value->kind != Kind::String)
                fail(*value, std::string("expected a string") + (allowNull ? " or null" : "") + ", found " +
                                 kindName(value->kind));
            return utf8ToUtf16(text(*value));
        }
        // Units are not tested for pairing. A lone surrogate such as 55296 (0xD800), which UTF-8
        // text cannot hold, is kept this way.
        Step s(*this, "units");
        const auto& list = items(*units, "\"units\"");
        std::u16string out;
        out.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            Step si(*this, i);
            out.push_back(char16_t(bounded(list[i], 0xFFFF, "UTF-16 code unit")));
        }
        return out;
    }

    std::vector<uint8_t> dataValue(const Fields& f, const Node& self) const {
        const Node* value = f.find("value");
        const Node* encoded = f.find("base64");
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
        // Whole groups let the loop read up to `b[i + 3]` without a further bound. An empty string
        // passes and gives no bytes.
        if (b.size() % 4 != 0) fail(*encoded, "base64 text must come in groups of 4 characters");
        out.reserve(b.size() / 4 * 3);
        for (size_t i = 0; i < b.size(); i += 4) {
            // Only the last group may end in one or two '='.
            int pad = 0;
            // In an earlier group `pad` stays 0, so an '=' there reaches base64Digit and is
            // reported as no digit.
            if (i + 4 == b.size() && b[i + 3] == '=') pad = b[i + 2] == '=' ? 2 : 1;
            uint32_t bits = 0;
            for (int k = 0; k < 4; ++k) {
                int digit = 0;
                if (k < 4 - pad) {
                    digit = base64Digit(b[i + k]);
                    if (digit < 0)
                        fail(*encoded, "base64 text holds " + inQuotes(std::string(1, b[i + k])) + " at character " +
                                           std::to_string(i + k) + ", which is not a base64 digit");
                }
                bits = (bits << 6) | uint32_t(digit);
            }
            // "TWE=" has the digits 19, 22 and 4 and one pad, which gives 0x4D6100. The bytes 4D
            // and 61 are kept, and the last one, made of padding, is dropped.
            out.push_back(uint8_t(bits >> 16));
            if (pad < 2) out.push_back(uint8_t(bits >> 8));
            if (pad < 1) out.push_back(uint8_t(bits));
        }
        return out;
    }

    // `keyed` tells a descriptor entry from a list item. It decides whether "key" is allowed here;
    // the key itself has been read by `descriptor`.
    Value value(const Node& n, bool keyed) {
        Fields f = fields(n, keyed ? "a descriptor entry" : "a list item");
        TypeId type;
        {
            const Node& t = f.require("type");
            Step s(*this, "type");
            type = code(t);
        }
        // Members every value has, then those of its type.
        auto allow = [&](std::initializer_list<std::string_view> extra) {
            // Runs before the members are read, so a misspelt "vale" is reported as unknown and
            // not as a missing "value".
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
                // Both members are looked up before either is converted, so a missing "value" is
                // reported even when the unit is bad too.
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
                if (v.kind != Kind::Boolean)
                    fail(v, std::string("a boolean value must be true or false, found ") + kindName(v.kind));
                return Value::makeBoolean(v.boolean);
            }
            case codes::text:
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
                if (v.kind != Kind::Array)
                    fail(v, std::string("an object's value must be a descriptor (an array of entries), found ") +
                                kindName(v.kind));
                // Two codes share this case. `type` goes along so that the value keeps the one it
                // was read with and is saved under it.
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
                bool isNull = false;
                std::u16string path = textValue(f, n, true, &isNull);
                // Null means that there is no path, which is not the same as a path of length
                // zero; the writer keeps them apart.
                if (isNull) return Value::makePath(std::nullopt, type);
                return Value::makePath(std::move(path), type);
            }
            case codes::rawData:
                allow({"value", "base64"});
                return Value::makeData(dataValue(f, n));
            default:
                // A type with no case above is kept under its code, but further members are
                // refused, so data that the model cannot hold is not dropped in silence.
                allow({});
                return Value::makeUnknown(type);
        }
    }

    void checkMembers(const Node& n, const std::vector<std::string_view>& allowed, TypeId type) const {
        for (const Member& m : arena_.objects[n.index]) {
            const std::string& key = arena_.strings[m.key];
            if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
            std::string typeText;
            // Takes the code apart from the top byte down and writes each byte as one character,
            // so 0x61626364 shows as "abcd" in the message.
            for (int shift = 24; shift >= 0; shift -= 8) appendUtf8(typeText, char32_t((type >> shift) & 0xFF));
            std::string problem = "unknown member \"" + key + "\" for a value of type " + inQuotes(typeText);
            if (allowed.size() <= 2) problem += ", which carries no value";
            problem += " (allowed here:";
            for (std::string_view a : allowed) problem += " \"" + std::string(a) + "\"";
            failAt(m.keyOffset, problem + ")");
        }
    }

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
                key = typeId(k);
                std::optional<size_t> first;
                // The size of the whole array decides, so one method serves the whole descriptor.
                // Entries are added in file order, so `j` is also the place in the file. In the
                // index, emplace leaves an existing key alone, and `at->second` stays the first
                // place.
                if (entries.size() <= 16) {
                    for (size_t j = 0; j < d.entries.size(); ++j)
                        if (d.entries[j].first == key) first = j;
                } else if (auto [at, fresh] = seen.emplace(key, i); !fresh) {
                    first = at->second;
                }
                // Keys are compared as numbers, so two spellings of one key count as a repeat:
                // "abcd" and 1633837924 are both 0x61626364.
                if (first)
                    fail(k, "the key occurs twice in this descriptor (first at [" + std::to_string(*first) +
                                "]); a key occurs at most once");
            }
            // The key's step has ended by now, so faults in the value are named under [i]. A
            // nested object leads back into this method.
            d.entries.emplace_back(key, value(entry, true));
        }
        return d;
    }

    List list(const Node& n) {
        const auto& values = items(n, "a list");
        List l;
        l.items.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            Step s(*this, i);
            // Items are not keyed, so a "key" member in a list item is refused.
            l.items.push_back(value(values[i], false));
        }
        return l;
    }

    Reference reference(const Node& n) {
        // An empty array is accepted and gives a reference without elements, so users of a chain
        // must allow for length zero.
        const auto& elements = items(n, "a reference");
        Reference r;
        r.elements.reserve(elements.size());
        for (size_t i = 0; i < elements.size(); ++i) {
            Step s(*this, i);
            r.elements.push_back(element(elements[i]));
        }
        return r;
    }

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
                // The three forms hold the same kind of data, so the element is made from form and
                // class and its integer is filled in afterwards.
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
                // A form without a case here is kept, with its class, as long as the file gives it
                // no data.
                f.allowOnly({"form", "class"}, form == codes::formClass ? "for this reference form"
                                                                        : "for a reference form with no data");
                return ReferenceElement::makeUnknown(form, desiredClass);
        }
    }

    const Arena& arena_;
    RuntimeIdNumbering& ids_;
    // Mutable because const methods make Steps too. It serves the messages and is no part of the
    // result.
    mutable std::vector<PathStep> path_;
    size_t eventIndex_ = 0;
};

// A byte that should not be where it is, as a message names it.
std::string describeByte(char c) {
    if (c == '\0') return "a NUL byte";
    // A space fails this test and shows as "the byte 0x20". Bytes from 0x80 upward fail it whether
    // char is signed or not, and are shown in hexadecimal.
    if (c > ' ' && c < 0x7F) return std::string("\"") + c + "\"";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "the byte 0x%02X", unsigned(uint8_t(c)));
    return buffer;
}

// ---------------------------------------------------------------------------
// The SAX side: the top level is followed by a small state machine, and each
// event is gathered into the arena, converted when complete, then dropped.

// Lets the reader see how far the parser has read, for the offsets of values.
// The parser only ever moves forward, one character at a time.
class TrackedIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // Holds the address of the cursor, not a position, so the copies that the parser makes all
    // move the same one, and SessionReader finds it up to date in each callback.
    TrackedIterator(const char** cursor, const char* end) : cursor_(cursor), end_(end) {}

    reference operator*() const { return **cursor_; }
    TrackedIterator& operator++() {
        ++*cursor_;
        return *this;
    }
    TrackedIterator operator++(int) {
        TrackedIterator before = *this;
        ++*cursor_;
        return before;
    }
    // The end iterator has no cursor and reports `end_`, so the comparison turns true once the
    // shared cursor reaches the end of the text.
    bool operator==(const TrackedIterator& other) const { return position() == other.position(); }

private:
    const char* position() const { return cursor_ ? *cursor_ : end_; }

    const char** cursor_;  // null for the end iterator
    const char* end_;
};

// JSON nesting within one event, well past any real session; it keeps the
// recursive conversion (and the plug-in's own walk) far from the stack's end.
constexpr size_t maxNesting = 400;

class SessionReader {
public:
    using json = nlohmann::json;

    // `cursor` has to be the variable that the parser's iterator moves and `begin` the start of
    // the same text, as offsets are the difference of the two.
    SessionReader(Session& session, const char* begin, const char* end, const char** cursor)
        : session_(session), ids_(session.runtimeIds), begin_(begin), end_(end), cursor_(cursor) {}

    bool null() { return scalar(Node()); }
    bool boolean(bool v) {
        Node n;
        n.kind = Kind::Boolean;
        n.boolean = v;
        return scalar(n);
    }
    // The parser knows a number has ended only when it has read the character
    // after it, so a number's offset is taken one back to point at its last digit.
    bool number_integer(json::number_integer_t v) {
        Node n;
        n.kind = Kind::Integer;
        n.integer = v;
        return scalar(n, 1);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        Node n;
        n.kind = Kind::Unsigned;
        n.unsignedInteger = v;
        return scalar(n, 1);
    }
    bool number_float(json::number_float_t v, const json::string_t&) {
        Node n;
        n.kind = Kind::Float;
        n.floating = v;
        return scalar(n, 1);
    }
    bool string(json::string_t& v) {
        Node n;
        n.kind = Kind::String;
        // Outside the events array the text is not stored, because `scalar` faults there and needs
        // just the kind.
        if (!frames_.empty() || stage_ == Stage::InEvents) n.index = arena_.addString(std::move(v));
        return scalar(n);
    }
    bool binary(json::binary_t&) { return scalar(Node()); }  // JSON text has none

    bool start_object(std::size_t) {
        // With no frame open, an object is the root, a wrong value for "events" or the start of an
        // event. Inside a frame it is part of an event.
        if (frames_.empty()) {
            if (stage_ == Stage::BeforeRoot) {
                stage_ = Stage::InRoot;
                return true;
            }
            if (stage_ == Stage::BeforeEvents) wrongEvents("an object");
        }
        push(true);
        return true;
    }

    bool key(json::string_t& k) {
        if (frames_.empty()) {  // a member of the top-level object
            if (k != "events")
                fault(offset(), "", "unknown member \"" + k + "\" at the top level; a session file holds only \"events\"");
            // A second array would be added to the events of the first, so it is refused at its
            // name.
            if (sawEvents_) fault(offset(), "", "the member \"events\" occurs twice");
            sawEvents_ = true;
            stage_ = Stage::BeforeEvents;
            return true;
        }
        Frame& top = frames_.back();
        // The name waits in its frame while the value is read, which may take many callbacks;
        // `attach` then joins the two.
        top.pendingKey = arena_.addString(std::move(k));
        top.pendingKeyOffset = offset();
        top.hasPendingKey = true;
        return true;
    }

    bool end_object() {
        if (frames_.empty()) {  // the top-level object
            if (!sawEvents_) fault(offset(), "", "missing member \"events\"");
            stage_ = Stage::Done;
            // Marks where checkComplete begins to look for text after the object.
            rootEnd_ = offset();
            return true;
        }
        pop();
        return true;
    }

    bool start_array(std::size_t) {
        if (frames_.empty()) {
            if (stage_ == Stage::BeforeRoot) wrongRoot("an array");
            if (stage_ == Stage::BeforeEvents) {
                stage_ = Stage::InEvents;
                return true;
            }
        }
        push(false);
        return true;
    }

    bool end_array() {
        if (frames_.empty()) {  // the events array
            // Back in the root, where a further name goes through the checks in `key`.
            stage_ = Stage::InRoot;
            return true;
        }
        pop();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        // The parser counts the character it stopped at, end of input included.
        const uint64_t size = uint64_t(end_ - begin_);
        // The position counts characters read, so 1 means the byte at index 0. At the end of the
        // input the result is limited to `size`.
        const uint64_t at = position == 0 ? 0 : std::min<uint64_t>(position - 1, size);
        std::string message = ex.what();
        // Its own place ("... parse error at line 3, column 7: ") is replaced by ours.
        if (auto column = message.find("column "); column != std::string::npos) {
            if (auto colon = message.find(": ", column); colon != std::string::npos)
                message = message.substr(colon + 2);
        }
        // The end of the text is handled first, because `begin_[at]` in the later tests has no
        // byte to read there.
        if (at >= size && size == 0) message = "the file is empty";
        else if (at >= size) message = "the file is truncated: " + message;
        // The parser takes a NUL byte for the end of the text.
        else if (stage_ == Stage::Done) message = "the file goes on after the session's object: " + describeByte(begin_[at]);
        else if (begin_[at] == '\0') message = "invalid JSON: a NUL byte, which JSON text cannot hold";
        else message = "invalid JSON: " + message;
        throw Fault{at, currentPath(), message};
    }

    void checkComplete() const {
        if (stage_ != Stage::Done) throw Fault{uint64_t(*cursor_ - begin_), "", "the file is truncated"};
        // The parser stops at a NUL byte as if the text ended there, so what
        // follows the session's object is checked here: white space only.
        for (const char* p = begin_ + rootEnd_; p < end_; ++p) {
            if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') continue;
            throw Fault{uint64_t(p - begin_), "", "the file goes on after the session's object: " + describeByte(*p)};
        }
    }

private:
    // A good file goes BeforeRoot, InRoot, BeforeEvents, InEvents, InRoot, Done. The stage changes
    // only while no frame is open; inside an event the frames keep the place.
    enum class Stage { BeforeRoot, InRoot, BeforeEvents, InEvents, Done };

    // One array or object that is still open inside an event. `isObject` decides whether `members`
    // or `items` is filled, and `pop` moves that vector into the arena.
    struct Frame {
        bool isObject;
        uint64_t offset;
        std::vector<Node> items;
        std::vector<Member> members;
        uint32_t pendingKey = 0;
        uint64_t pendingKeyOffset = 0;
        bool hasPendingKey = false;  // a member name read, its value not yet
    };

    uint64_t offset() const { return uint64_t(*cursor_ - begin_); }

    // Like failAt, takes an offset just after a token. Code that already holds the index of the
    // byte throws a Fault directly.
    [[noreturn]] void fault(uint64_t at, std::string jsonPath, std::string problem) const {
        throw Fault{at == 0 ? 0 : at - 1, std::move(jsonPath), std::move(problem)};
    }
    [[noreturn]] void wrongRoot(const char* found) const {
        fault(offset(), "", std::string("a session file holds one object, {\"events\": [...]}; found ") + found);
    }
    [[noreturn]] void wrongEvents(const char* found) const {
        fault(offset(), "events", std::string("\"events\" must be an array of events, found ") + found);
    }

    // Where the parser is, as a JSON path, for faults in the text itself.
    std::string currentPath() const {
        if (stage_ == Stage::BeforeEvents) return "events";
        if (stage_ != Stage::InEvents) return "";
        std::string p = "events[" + std::to_string(eventIndex_) + "]";
        for (const Frame& f : frames_) {
            if (f.isObject) {
                if (f.hasPendingKey) p += "." + arena_.strings[f.pendingKey];
            } else {
                // Only finished items are stored, so their count is the index of the one being
                // read: with two stored, the path shows [2].
                p += "[" + std::to_string(f.items.size()) + "]";
            }
        }
        // The innermost step names the value being read, which is not there yet.
        return p;
    }

    bool scalar(Node n, uint64_t lookahead = 0) {
        // The minimum keeps the unsigned subtraction from wrapping below zero.
        n.offset = offset() - std::min(offset(), lookahead);
        if (frames_.empty()) {
            if (stage_ == Stage::BeforeRoot) wrongRoot(kindName(n.kind));
            if (stage_ == Stage::BeforeEvents) wrongEvents(kindName(n.kind));
        }
        attach(n);
        return true;
    }

    void push(bool isObject) {
        // The event's own object is the first level, so 400 open levels pass and one more is
        // refused. The limit acts while reading, before the recursive conversion sees the tree.
        if (frames_.size() >= maxNesting)
            fault(offset(), currentPath(),
                  "nested more than " + std::to_string(maxNesting) + " levels deep within one event");
        Frame f{isObject, offset(), {}, {}};
        frames_.push_back(std::move(f));
    }

    void pop() {
        // The frame comes off before anything else, so that currentPath names the object itself
        // and `attach` puts the finished node into the parent.
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        Node n;
        n.offset = f.offset;
        if (f.isObject) {
            checkDuplicateMembers(f);
            n.kind = Kind::Object;
            // The size before push_back is the position that the new entry will have.
            n.index = uint32_t(arena_.objects.size());
            arena_.objects.push_back(std::move(f.members));
        } else {
            n.kind = Kind::Array;
            n.index = uint32_t(arena_.arrays.size());
            arena_.arrays.push_back(std::move(f.items));
        }
        attach(n);
    }

    void attach(const Node& n) {
        if (frames_.empty()) {  // a whole event
            // With no frame open the node is a whole event. It must be converted before the arena
            // is cleared, as the tree lives there, while `ids_` lasts from event to event so that
            // names keep their numbers.
            EventConverter converter(arena_, ids_);
            session_.events.push_back(converter.event(n, eventIndex_));
            ++eventIndex_;
            arena_.clear();
            return;
        }
        Frame& top = frames_.back();
        if (top.isObject) {
            top.members.push_back(Member{top.pendingKey, top.pendingKeyOffset, n});
            // Without this, a fault found between two members would be reported under the one
            // already finished.
            top.hasPendingKey = false;
        } else {
            top.items.push_back(n);
        }
    }

    void checkDuplicateMembers(const Frame& f) const {
        const auto& m = f.members;
        auto duplicate = [&](const Member& later) {
            // The path ends at the object; the member's name is in the message.
            throw Fault{later.keyOffset == 0 ? 0 : later.keyOffset - 1, currentPath(),
                        "the member \"" + arena_.strings[later.key] + "\" occurs twice in one object"};
        };
        // Up to 8 members are compared pair by pair without further storage; larger objects use a
        // set, so that the work does not grow with the square of their size.
        if (m.size() <= 8) {
            for (size_t i = 1; i < m.size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    if (arena_.strings[m[i].key] == arena_.strings[m[j].key]) duplicate(m[i]);
            return;
        }
        // The views point into the arena's strings, which do not change while the set is in use.
        std::unordered_set<std::string_view> names;
        for (const Member& member : m)
            if (!names.insert(arena_.strings[member.key]).second) duplicate(member);
    }

    Session& session_;
    RuntimeIdNumbering ids_;
    const char* begin_;
    const char* end_;
    const char** cursor_;
    Arena arena_;
    std::vector<Frame> frames_;
    Stage stage_ = Stage::BeforeRoot;
    bool sawEvents_ = false;
    size_t eventIndex_ = 0;
    uint64_t rootEnd_ = 0;  // just past the top-level object's closing brace
};

std::pair<uint64_t, uint64_t> lineAndColumn(std::string_view text, uint64_t offset) {
    offset = std::min<uint64_t>(offset, text.size());
    uint64_t line = 1;
    uint64_t lineStart = 0;
    for (uint64_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, offset - lineStart + 1};
}

// ---------------------------------------------------------------------------
// The writer.

class SessionWriter {
public:
    explicit SessionWriter(const RuntimeIdRegistry& ids) : ids_(ids) {}

    // Each event goes on a line of its own; a session without events gets a fixed short form.
    std::string take(const Session& session) {
        if (session.events.empty()) return "{\"events\": []}\n";
        out_ = "{\n  \"events\": [\n";
        for (size_t i = 0; i < session.events.size(); ++i) {
            out_ += "    ";
            event(session.events[i]);
            out_ += i + 1 < session.events.size() ? ",\n" : "\n";
        }
        out_ += "  ]\n}\n";
        return std::move(out_);
    }

private:
    void event(const Event& e) {
        out_ += "{\"event\": ";
        typeId(e.id);
        if (e.descriptor) {
            out_ += ", \"descriptor\": ";
            descriptor(*e.descriptor);
        }
        out_ += "}";
    }

    void descriptor(const Descriptor& d) {
        out_ += "[";
        for (size_t i = 0; i < d.entries.size(); ++i) {
            if (i) out_ += ", ";
            out_ += "{\"key\": ";
            typeId(d.entries[i].first);
            out_ += ", ";
            value(d.entries[i].second);
            out_ += "}";
        }
        out_ += "]";
    }

    void list(const List& l) {
        out_ += "[";
        for (size_t i = 0; i < l.items.size(); ++i) {
            if (i) out_ += ", ";
            // `value` writes members without braces, so the caller supplies them. That lets
            // `descriptor` put "key" into the same object.
            out_ += "{";
            value(l.items[i]);
            out_ += "}";
        }
        out_ += "]";
    }

    void reference(const Reference& r) {
        out_ += "[";
        for (size_t i = 0; i < r.elements.size(); ++i) {
            const ReferenceElement& e = r.elements[i];
            if (i) out_ += ", ";
            out_ += "{\"form\": ";
            code(e.form);
            out_ += ", \"class\": ";
            typeId(e.desiredClass);
            // These cases have to match EventConverter::element, which refuses members it does not
            // expect: a member added here alone would make saved files unreadable.
            switch (e.form) {
                case codes::formEnumerated:
                    out_ += ", \"enumType\": ";
                    typeId(e.enumType);
                    out_ += ", \"value\": ";
                    typeId(e.enumValue);
                    break;
                case codes::formIdentifier:
                case codes::formIndex:
                case codes::formOffset:
                    out_ += ", \"value\": " + std::to_string(e.integer);
                    break;
                case codes::formName:
                    out_ += ", ";
                    text(e.name);
                    break;
                case codes::formProperty:
                    out_ += ", \"value\": ";
                    typeId(e.property);
                    break;
                default: break;
            }
            out_ += "}";
        }
        out_ += "]";
    }

    // The members after "key": "type" and whatever the type carries.
    void value(const Value& v) {
        // Used when a value holds no reference, object or list. "[]" is then written, because the
        // reader requires the member, and it reads back as an empty one.
        static const Descriptor noDescriptor;
        static const List noList;
        static const Reference noReference;
        out_ += "\"type\": ";
        code(v.type);
        switch (v.type) {
            case codes::integer: out_ += ", \"value\": " + std::to_string(v.integer); break;
            case codes::floating:
                out_ += ", \"value\": ";
                number(v.number);
                break;
            case codes::unitFloat:
                out_ += ", \"unit\": ";
                typeId(v.unit);
                out_ += ", \"value\": ";
                number(v.number);
                break;
            case codes::boolean: out_ += v.boolean ? ", \"value\": true" : ", \"value\": false"; break;
            case codes::text:
                out_ += ", ";
                text(v.text);
                break;
            case codes::enumerated:
                out_ += ", \"enumType\": ";
                typeId(v.enumType);
                out_ += ", \"value\": ";
                typeId(v.enumValue);
                break;
            case codes::reference:
                out_ += ", \"value\": ";
                reference(v.reference ? *v.reference : noReference);
                break;
            case codes::object:
            case codes::globalObject:
                out_ += ", \"class\": ";
                typeId(v.classId);
                out_ += ", \"value\": ";
                descriptor(v.object ? *v.object : noDescriptor);
                break;
            case codes::typeClass:
            case codes::globalClass:
                out_ += ", \"value\": ";
                typeId(v.classId);
                break;
            case codes::list:
                out_ += ", \"value\": ";
                list(v.list ? *v.list : noList);
                break;
            case codes::alias:
            case codes::path:
                if (v.path) {
                    out_ += ", ";
                    text(*v.path);
                } else {
                    out_ += ", \"value\": null";
                }
                break;
            case codes::rawData:
                out_ += ", \"base64\": ";
                base64(v.data);
                break;
            default: break;
        }
    }

    void typeId(TypeId id) {
        // Tries three spellings in turn: four characters, the registered name, the plain number. A
        // name is written without its number, since the reader numbers names anew in order of
        // first appearance.
        if (id >= firstFourCharCode) return code(id);
        if (const std::string* name = ids_.nameOf(id)) {
            out_ += "{\"string\": ";
            latin1String(*name);
            out_ += "}";
            return;
        }
        out_ += std::to_string(id);
    }

    void code(TypeId id) {
        const char bytes[4] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
        // The length is given because a code may contain NUL bytes, at which a plain C string
        // would end.
        latin1String(std::string_view(bytes, 4));
    }

    void latin1String(std::string_view bytes) {
        out_ += '"';
        // Without the step through uint8_t, a signed char holding 0xE9 would become 0xFFFFFFE9 and
        // not U+00E9.
        for (char c : bytes) escaped(char32_t(uint8_t(c)));
        out_ += '"';
    }

    void escaped(char32_t cp) {
        switch (cp) {
            case '"': out_ += "\\\""; return;
            case '\\': out_ += "\\\\"; return;
            case '\b': out_ += "\\b"; return;
            case '\f': out_ += "\\f"; return;
            case '\n': out_ += "\\n"; return;
            case '\r': out_ += "\\r"; return;
            case '\t': out_ += "\\t"; return;
            default: break;
        }
        if (cp < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(cp));
            out_ += buffer;
            return;
        }
        appendUtf8(out_, cp);
    }

    // "value" as a string when every surrogate is paired, else "units".
    void text(const std::u16string& s) {
        bool paired = true;
        for (size_t i = 0; i < s.size() && paired; ++i) {
            const char16_t u = s[i];
            if (u >= 0xD800 && u <= 0xDBFF) {
                // The extra step passes over the second half of a pair, which the next round would
                // otherwise take for a lone surrogate.
                if (i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
                else paired = false;
            } else if (u >= 0xDC00 && u <= 0xDFFF) {
                paired = false;
            }
        }
        if (!paired) {
            out_ += "\"units\": [";
            for (size_t i = 0; i < s.size(); ++i) {
                if (i) out_ += ", ";
                out_ += std::to_string(unsigned(s[i]));
            }
            out_ += "]";
            return;
        }
        out_ += "\"value\": \"";
        for (size_t i = 0; i < s.size(); ++i) {
            char32_t cp = s[i];
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                // Reading `s[i + 1]` needs no bound here, as the first loop has proved that a
                // second half follows. D83D and DE00 give 0x10000 + 0xF400 + 0x200, which is
                // U+1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
                ++i;
            }
            escaped(cp);
        }
        out_ += "\"";
    }

    void number(double d) {
        if (std::isnan(d)) {
            out_ += "\"NaN\"";
            return;
        }
        if (std::isinf(d)) {
            out_ += d > 0 ? "\"Infinity\"" : "\"-Infinity\"";
            return;
        }
        char buffer[64];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double, and no locale can turn the point into a comma.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
        std::string_view digits(buffer, size_t(end - buffer));
        out_ += digits;
        // Written as a whole number, -0.0 would come back as 0; a fraction keeps it a double.
        if (digits.find_first_of(".e") == std::string_view::npos) out_ += ".0";
    }

    void base64(const std::vector<uint8_t>& data) {
        static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        out_ += '"';
        size_t i = 0;
        for (; i + 3 <= data.size(); i += 3) {
            const uint32_t bits = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
            out_ += digits[(bits >> 18) & 63];
            out_ += digits[(bits >> 12) & 63];
            out_ += digits[(bits >> 6) & 63];
            out_ += digits[bits & 63];
        }
        if (const size_t rest = data.size() - i; rest > 0) {
            // One or two bytes are left, and the missing ones count as zero. The single byte 4D
            // gives the digits 19 and 16, so "TQ==".
            uint32_t bits = uint32_t(data[i]) << 16;
            if (rest == 2) bits |= uint32_t(data[i + 1]) << 8;
            out_ += digits[(bits >> 18) & 63];
            out_ += digits[(bits >> 12) & 63];
            out_ += rest == 2 ? digits[(bits >> 6) & 63] : '=';
            out_ += '=';
        }
        out_ += '"';
    }

    const RuntimeIdRegistry& ids_;
    std::string out_;
};

}  // namespace

Session parseSession(std::string_view json, const std::string& fileName) {
    Session session;
    const char* begin = json.data();
    // The one read position, moved by the parser's iterator and read by the reader through its
    // address. It must outlive both.
    const char* cursor = begin;
    SessionReader reader(session, begin, begin + json.size(), &cursor);
    try {
        // The result is not needed: the callbacks return true or throw, and parse_error throws, so
        // a fault arrives at the catch below.
        nlohmann::json::sax_parse(TrackedIterator(&cursor, begin + json.size()),
                                  TrackedIterator(nullptr, begin + json.size()), &reader);
        reader.checkComplete();
    } catch (const Fault& fault) {
        auto [line, column] = lineAndColumn(json, fault.offset);
        throw SessionFileError(fileName, fault.jsonPath, line, column, fault.offset, fault.problem);
    }
    return session;
}

namespace {

// `sizeHint`: the length the file is expected to have, so that a regular file
// is read into one buffer of its size.
Session readWholeFile(std::FILE* file, const std::string& fileName, size_t sizeHint) {
    auto cannotRead = [&](int error) {
        return SessionFileError(fileName, "", 0, 0, 0,
                                std::string("cannot read the file: ") + (error ? std::strerror(error) : "read error"));
    };
    // Read to the end whatever the size claims: a pipe, a terminal or a
    // special file has no size, or one that is not its length.
    std::string text(std::max<size_t>(sizeHint + 1, 64 * 1024), '\0');
    size_t have = 0;
    for (;;) {
        if (have == text.size()) text.resize(text.size() * 2);
        // Cleared before each read, so that an old error is not reported as the reason for this
        // one.
        errno = 0;
        const size_t n = std::fread(text.data() + have, 1, text.size() - have, file);
        have += n;
        // A short read does not count as the end, since a pipe may deliver its data in pieces; the
        // loop goes on until nothing comes.
        if (n != 0) continue;
        if (std::ferror(file)) throw cannotRead(errno);
        break;
    }
    // Cuts off the unused part of the buffer, whose NUL bytes would otherwise reach the parser as
    // text.
    text.resize(have);
    return parseSession(text, fileName);
}

}  // namespace

// The caller keeps the file and has to close it. With no hint, the first buffer is 64 KiB.
Session readSession(std::FILE* file, const std::string& fileName) { return readWholeFile(file, fileName, 0); }

Session loadSession(const std::string& path) {
    std::error_code error;
    // The error-code form does not throw. A file that does not exist goes on to fopen, whose
    // failure is reported below.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status))
        throw SessionFileError(path, "", 0, 0, 0, "it is a folder, not a session file");
    errno = 0;
    struct Closer {
        // Runs when the file pointer goes out of scope, also when reading or parsing throws.
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        // fopen's own reason comes first; the one from the status call is used when errno was left
        // at 0.
        const int why = errno ? errno : error.value();
        throw SessionFileError(path, "", 0, 0, 0,
                               std::string("cannot open the file: ") + (why ? std::strerror(why) : "unknown error"));
    }
    size_t sizeHint = 0;
    if (std::filesystem::is_regular_file(status)) {
        const uintmax_t size = std::filesystem::file_size(path, error);
        // The limit keeps `sizeHint + 1` from overflowing. If the size cannot be had, the hint
        // stays 0, which costs just some growth of the buffer.
        if (!error && size < uintmax_t(std::numeric_limits<size_t>::max() / 2)) sizeHint = size_t(size);
    }
    return readWholeFile(file.get(), path, sizeHint);
}

std::string writeSession(const Session& session) {
    return SessionWriter(session.runtimeIds).take(session);
}

void saveSession(const std::string& path, const Session& session) {
    // The text is complete before the file is opened, because opening empties it: an exception
    // while writing the text leaves the old file as it was.
    const std::string text = writeSession(session);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The flush is part of the test, as a buffered write can succeed and its error show only when
    // the data goes to the file.
    if (!out || !out.write(text.data(), std::streamsize(text.size())) || !out.flush())
        throw std::runtime_error("cannot write the session file " + path);
}

}  // namespace simhost
