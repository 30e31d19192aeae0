// The text of one session event as a compact tree with byte offsets, so that
// a fault found while building the model can still name its line. The reader
// (session_reader.cpp) builds one event's tree at a time and hands it to the
// converter (session_convert.h) as soon as its closing bracket is read, which
// keeps memory flat for long sessions. Not for use outside simhost/.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace simhost::sessiontree {

enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

struct Node {
    Kind kind = Kind::Null;
    bool boolean = false;
    uint32_t index = 0;  // into Arena::strings, arrays or objects
    union {
        int64_t integer;
        uint64_t unsignedInteger;
        double floating;
    };
    uint64_t offset = 0;  // just past the value's first token

    Node() : integer(0) {}
};

struct Member {
    uint32_t key = 0;  // into Arena::strings
    uint64_t keyOffset = 0;
    Node value;
};

struct Arena {
    std::vector<std::string> strings;
    std::vector<std::vector<Node>> arrays;
    std::vector<std::vector<Member>> objects;

    void clear() {
        strings.clear();
        arrays.clear();
        objects.clear();
    }
    uint32_t addString(std::string&& s) {
        strings.push_back(std::move(s));
        return uint32_t(strings.size() - 1);
    }
};

// Thrown while reading; becomes a SessionFileError once the line is known.
struct Fault {
    uint64_t offset;
    std::string jsonPath;
    std::string problem;

    // Offsets are taken just after a token is read; the byte before is its last.
    static Fault after(uint64_t offset, std::string jsonPath, std::string problem) {
        return Fault{offset == 0 ? 0 : offset - 1, std::move(jsonPath), std::move(problem)};
    }
};

inline const char* kindName(Kind kind) {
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

// A JSON path's step into an array: "[3]".
inline void appendIndex(std::string& path, size_t index) {
    path += '[';
    path += std::to_string(index);
    path += ']';
}

// "events[3]", the start of every path inside the events array.
inline std::string eventPath(size_t eventIndex) {
    std::string path = "events";
    appendIndex(path, eventIndex);
    return path;
}

}  // namespace simhost::sessiontree
