// Reading a session file: the JSON text is parsed as a stream of SAX events
// while its bytes come in (session_bytes.h), the top level is followed by a
// small state machine, and each event is gathered into a tree
// (session_tree.h), converted to the action model when complete
// (session_convert.h), handed on, then dropped.
#include "model/session_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/session_bytes.h"
#include "model/session_convert.h"
#include "model/session_tree.h"
#include "sysio/files.h"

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

using namespace sessiontree;

// A byte that should not be where it is, as a message names it.
std::string describeByte(char c) {
    if (c == '\0') return "a NUL byte";
    if (c > ' ' && c < 0x7F) return std::string("\"") + c + "\"";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "the byte 0x%02X", unsigned(uint8_t(c)));
    return buffer;
}

// The parser's view of a ByteCursor. It only ever compares an iterator with
// the end one, and only ever moves forward, one character at a time.
class CursorIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    explicit CursorIterator(ByteCursor* cursor) : cursor_(cursor) {}

    reference operator*() const { return cursor_->current(); }
    CursorIterator& operator++() {
        cursor_->step();
        return *this;
    }
    CursorIterator operator++(int) {
        CursorIterator before = *this;
        cursor_->step();
        return before;
    }
    bool operator==(const CursorIterator& other) const { return atEnd() == other.atEnd(); }

private:
    bool atEnd() const { return !cursor_ || cursor_->atEnd(); }

    ByteCursor* cursor_;  // null for the end iterator
};

// Where a whole event or record goes once it is read and checked.
struct ItemSink {
    std::function<void(Event&&)> event;
    std::function<void(const NumbersTaken&)> numbersTaken;  // may be empty
};

// JSON nesting within one event, well past any real session; it keeps the
// recursive conversion (and the plug-in's own walk) far from the stack's end.
constexpr size_t maxNesting = 400;

class SessionReader {
public:
    using json = nlohmann::json;

    SessionReader(RuntimeIdRegistry& registry, const SessionBytes& bytes, ByteCursor& cursor, ItemSink sink)
        : ids_(registry), bytes_(bytes), cursor_(cursor), sink_(std::move(sink)) {}

    size_t eventCount() const { return eventCount_; }
    size_t recordCount() const { return eventIndex_ - eventCount_; }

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
        if (!frames_.empty() || stage_ == Stage::InEvents) n.index = arena_.addString(std::move(v));
        return scalar(n);
    }
    bool binary(json::binary_t&) { return scalar(Node()); }  // JSON text has none

    bool start_object(std::size_t) {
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
            if (sawEvents_) fault(offset(), "", "the member \"events\" occurs twice");
            sawEvents_ = true;
            stage_ = Stage::BeforeEvents;
            return true;
        }
        Frame& top = frames_.back();
        top.pendingKey = arena_.addString(std::move(k));
        top.pendingKeyOffset = offset();
        top.hasPendingKey = true;
        return true;
    }

    bool end_object() {
        if (frames_.empty()) {  // the top-level object
            if (!sawEvents_) fault(offset(), "", "missing member \"events\"");
            stage_ = Stage::Done;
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
            stage_ = Stage::InRoot;
            return true;
        }
        pop();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        // The parser counts the character it stopped at, end of input included.
        // At the end of input the file has been read to its end, so the bytes
        // held are all there are.
        const uint64_t size = bytes_.size();
        const uint64_t at = position == 0 ? 0 : std::min<uint64_t>(position - 1, size);
        std::string message = ex.what();
        // Its own place ("... parse error at line 3, column 7: ") is replaced by ours.
        if (auto column = message.find("column "); column != std::string::npos) {
            if (auto colon = message.find(": ", column); colon != std::string::npos)
                message = message.substr(colon + 2);
        }
        if (at >= size && size == 0) message = "the file is empty";
        else if (at >= size) message = "the file is truncated: " + message;
        // The parser takes a NUL byte for the end of the text.
        else if (stage_ == Stage::Done) message = "the file goes on after the session's object: " + describeByte(bytes_.at(at));
        else if (bytes_.at(at) == '\0') message = "invalid JSON: a NUL byte, which JSON text cannot hold";
        else message = "invalid JSON: " + message;
        throw Fault{at, currentPath(), message};
    }

    void checkComplete() const {
        if (stage_ != Stage::Done) throw Fault{cursor_.offset(), "", "the file is truncated"};
        // The parser stops at a NUL byte as if the text ended there, so what
        // follows the session's object is checked here: white space only. The
        // parser has read up to the end or to that byte, so it is held.
        for (uint64_t at = rootEnd_; at < bytes_.size(); ++at) {
            const char c = bytes_.at(at);
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
            throw Fault{at, "", "the file goes on after the session's object: " + describeByte(c)};
        }
    }

private:
    enum class Stage { BeforeRoot, InRoot, BeforeEvents, InEvents, Done };

    struct Frame {
        bool isObject;
        uint64_t offset;
        std::vector<Node> items;
        std::vector<Member> members;
        uint32_t pendingKey = 0;
        uint64_t pendingKeyOffset = 0;
        bool hasPendingKey = false;  // a member name read, its value not yet
    };

    uint64_t offset() const { return cursor_.offset(); }

    [[noreturn]] void fault(uint64_t at, std::string jsonPath, std::string problem) const {
        throw Fault::after(at, std::move(jsonPath), std::move(problem));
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
        std::string p = eventPath(eventIndex_);
        for (const Frame& f : frames_) {
            if (f.isObject) {
                if (f.hasPendingKey) {
                    p += '.';
                    p += arena_.strings[f.pendingKey];
                }
            } else {
                appendIndex(p, f.items.size());
            }
        }
        // The innermost step names the value being read, which is not there yet.
        return p;
    }

    bool scalar(Node n, uint64_t lookahead = 0) {
        n.offset = offset() - std::min(offset(), lookahead);
        if (frames_.empty()) {
            if (stage_ == Stage::BeforeRoot) wrongRoot(kindName(n.kind));
            if (stage_ == Stage::BeforeEvents) wrongEvents(kindName(n.kind));
        }
        attach(n);
        return true;
    }

    void push(bool isObject) {
        if (frames_.size() >= maxNesting)
            fault(offset(), currentPath(),
                  "nested more than " + std::to_string(maxNesting) + " levels deep within one event");
        Frame f{isObject, offset(), {}, {}};
        frames_.push_back(std::move(f));
    }

    void pop() {
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        Node n;
        n.offset = f.offset;
        if (f.isObject) {
            checkDuplicateMembers(f);
            n.kind = Kind::Object;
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
        if (frames_.empty()) {  // a whole event or record
            SessionItem item = convertItem(arena_, ids_, n, eventIndex_);
            if (Event* event = std::get_if<Event>(&item)) {
                ++eventCount_;
                sink_.event(std::move(*event));
            } else if (sink_.numbersTaken) {
                sink_.numbersTaken(std::get<NumbersTaken>(item));
            }
            ++eventIndex_;
            arena_.clear();
            return;
        }
        Frame& top = frames_.back();
        if (top.isObject) {
            top.members.push_back(Member{top.pendingKey, top.pendingKeyOffset, n});
            top.hasPendingKey = false;
        } else {
            top.items.push_back(n);
        }
    }

    void checkDuplicateMembers(const Frame& f) const {
        const auto& m = f.members;
        auto duplicate = [&](const Member& later) {
            // The path ends at the object; the member's name is in the message.
            throw Fault::after(later.keyOffset, currentPath(),
                               "the member \"" + arena_.strings[later.key] + "\" occurs twice in one object");
        };
        if (m.size() <= 8) {
            for (size_t i = 1; i < m.size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    if (arena_.strings[m[i].key] == arena_.strings[m[j].key]) duplicate(m[i]);
            return;
        }
        std::unordered_set<std::string_view> names;
        for (const Member& member : m)
            if (!names.insert(arena_.strings[member.key]).second) duplicate(member);
    }

    RuntimeIdNumbering ids_;
    const SessionBytes& bytes_;
    ByteCursor& cursor_;
    ItemSink sink_;
    Arena arena_;
    std::vector<Frame> frames_;
    Stage stage_ = Stage::BeforeRoot;
    bool sawEvents_ = false;
    size_t eventIndex_ = 0;  // the place in the events array, records included
    size_t eventCount_ = 0;
    uint64_t rootEnd_ = 0;  // just past the top-level object's closing brace
};

struct ItemCounts {
    size_t events = 0;
    size_t records = 0;
};

// Reads `bytes` through, `reading` them from their file as the parser asks,
// and hands each event and record to `sink`.
ItemCounts readEvents(SessionBytes& bytes, bool reading, RuntimeIdRegistry& registry, const std::string& fileName,
                      ItemSink sink) {
    ByteCursor cursor(bytes, reading);
    SessionReader reader(registry, bytes, cursor, std::move(sink));
    try {
        nlohmann::json::sax_parse(CursorIterator(&cursor), CursorIterator(nullptr), &reader);
        reader.checkComplete();
    } catch (const Fault& fault) {
        auto [line, column] = lineAndColumn(bytes, fault.offset);
        throw SessionFileError(fileName, fault.jsonPath, line, column, fault.offset, fault.problem);
    }
    bytes.stopReading();
    return ItemCounts{reader.eventCount(), reader.recordCount()};
}

Session readWholeSession(SessionBytes& bytes, const std::string& fileName) {
    Session session;
    readEvents(bytes, true, session.runtimeIds, fileName,
               {[&](Event&& event) { session.events.push_back(std::move(event)); },
                [&](const NumbersTaken& taken) { session.numbersTaken.emplace_back(session.events.size(), taken); }});
    return session;
}

using sysio::OpenFile;

// The session file at `path`, open for reading, once it is known to be one
// that can be read and not too long.
OpenFile openSessionFile(const std::string& path, uint64_t maxBytes) {
    std::error_code error;
    const std::filesystem::path file = sysio::fsPath(path);
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::filesystem::is_directory(status))
        throw SessionFileError(path, "", 0, 0, 0, "it is a folder, not a session file");
    errno = 0;
    OpenFile opened(sysio::openFile(path, "rb"));
    if (!opened) {
        const int why = errno ? errno : error.value();
        throw SessionFileError(path, "", 0, 0, 0,
                               std::string("cannot open the file: ") + (why ? std::strerror(why) : "unknown error"));
    }
    // A file known to be too long is refused before any of it is read.
    if (std::filesystem::is_regular_file(status)) {
        const uintmax_t size = std::filesystem::file_size(file, error);
        if (!error && size > maxBytes) throw SessionFileError(path, "", 0, 0, 0, tooLongProblem(maxBytes));
    }
    return opened;
}

}  // namespace

CheckedSession::CheckedSession(std::unique_ptr<SessionBytes> bytes, std::string fileName)
    : bytes_(std::move(bytes)), fileName_(std::move(fileName)) {
    const ItemCounts counts = readEvents(*bytes_, true, runtimeIds_, fileName_, {[](Event&&) {}, {}});
    eventCount_ = counts.events;
    recordCount_ = counts.records;
}

CheckedSession::CheckedSession(CheckedSession&&) noexcept = default;
CheckedSession& CheckedSession::operator=(CheckedSession&&) noexcept = default;
CheckedSession::~CheckedSession() = default;

void CheckedSession::forEachEvent(const std::function<void(const Event&)>& use) { forEachItem(use, {}); }

void CheckedSession::forEachItem(const std::function<void(const Event&)>& use,
                                 const std::function<void(const NumbersTaken&)>& taken) {
    // The first reading registered every name the session holds, so this one
    // finds each name's number and registers nothing. No raw number clashes
    // with a name's, wherever in the file either stands: a name never takes
    // a number used raw before it, and a raw number after it that is a
    // name's was refused.
    readEvents(*bytes_, false, runtimeIds_, fileName_, {[&](Event&& event) { use(event); }, taken});
}

CheckedSession checkSessionFile(const std::string& path, uint64_t maxBytes) {
    const OpenFile file = openSessionFile(path, maxBytes);
    return CheckedSession(std::make_unique<SessionBytes>(file.get(), path, maxBytes), path);
}

CheckedSession checkSessionStream(std::FILE* file, const std::string& fileName, uint64_t maxBytes) {
    return CheckedSession(std::make_unique<SessionBytes>(file, fileName, maxBytes), fileName);
}

Session loadSession(const std::string& path, uint64_t maxBytes) {
    const OpenFile file = openSessionFile(path, maxBytes);
    SessionBytes bytes(file.get(), path, maxBytes);
    return readWholeSession(bytes, path);
}

Session readSession(std::FILE* file, const std::string& fileName, uint64_t maxBytes) {
    SessionBytes bytes(file, fileName, maxBytes);
    return readWholeSession(bytes, fileName);
}

Session parseSession(std::string_view json, const std::string& fileName) {
    SessionBytes bytes(json);
    return readWholeSession(bytes, fileName);
}

}  // namespace simhost
