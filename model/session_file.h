// Session files: a recorded sequence of host events as JSON, read into the
// action model and written back out. docs/session-format.md describes the
// format; it is a public interface, so what this reader accepts and what the
// writer produces stay stable.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/action_model.h"

namespace simhost {

namespace sessiontree {
class SessionBytes;
}

// A session file that cannot be used. Carries the file's name, where in it the
// fault lies (the JSON path, such as events[3].descriptor[2].value, and the
// line, column and byte offset) and what is wrong. what() gives all of it in
// one line, "FILE:LINE:COLUMN: PATH: PROBLEM".
class SessionFileError : public std::runtime_error {
public:
    SessionFileError(std::string file, std::string jsonPath, uint64_t line, uint64_t column,
                     uint64_t byteOffset, std::string problem);

    const std::string& file() const { return file_; }
    // The JSON path of the faulty part; empty for the file as a whole.
    const std::string& jsonPath() const { return jsonPath_; }
    // 1-based; 0 when the fault has no place in the text (the file cannot be read).
    uint64_t line() const { return line_; }
    uint64_t column() const { return column_; }
    // 0-based offset of the byte the line and column name.
    uint64_t byteOffset() const { return byteOffset_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_;
    std::string jsonPath_;
    uint64_t line_;
    uint64_t column_;
    uint64_t byteOffset_;
    std::string problem_;
};

// The most a session file may hold. A file is kept whole while its events
// are delivered, so this bounds what a replay holds, and it ends a stream
// that never does.
constexpr uint64_t maxSessionBytes = uint64_t(4) << 30;

// The bounds of a numbersTaken record. A replay can have the plug-in take
// numbers only through events it sees: one value per number, in events it
// drops, each of which takes a desc number for its own descriptor first.
// Time grows with the numbers (some 0.4 s for a million desc numbers, ten
// times that for data or text numbers, whose values are large), so a record
// takes at most maxNumbersTaken of each kind; a day's dropped events take a
// few thousand. Memory grows with the values of one
// such event, so a record takes at most numbersPerDesc numbers in all for
// each desc number it takes, and a replay delivers them in events of at most
// that many values.
constexpr uint32_t maxNumbersTaken = 1000000;
constexpr uint32_t numbersPerDesc = 4096;

// A session file read and checked whole, kept only as its bytes and what
// its events name. Its events are built again one at a time as they are
// asked for, so a long session costs its text and one event's model, never
// every event's at once.
class CheckedSession {
public:
    CheckedSession(CheckedSession&&) noexcept;
    CheckedSession& operator=(CheckedSession&&) noexcept;
    ~CheckedSession();

    size_t eventCount() const { return eventCount_; }
    // The numbersTaken records among the events.
    size_t recordCount() const { return recordCount_; }
    // Every runtime identifier the session names, with the numbers its
    // events carry.
    const RuntimeIdRegistry& runtimeIds() const { return runtimeIds_; }

    // Builds the events in file order and hands each to `use`; an event is
    // gone once `use` returns. What `use` throws comes out of this.
    void forEachEvent(const std::function<void(const Event&)>& use);
    // The same, with each numbersTaken record handed to `taken` in its place
    // among the events.
    void forEachItem(const std::function<void(const Event&)>& use,
                     const std::function<void(const NumbersTaken&)>& taken);

private:
    friend CheckedSession checkSessionFile(const std::string&, uint64_t);
    friend CheckedSession checkSessionStream(std::FILE*, const std::string&, uint64_t);
    // Reads all of `bytes` once, checking every event and keeping none.
    CheckedSession(std::unique_ptr<sessiontree::SessionBytes> bytes, std::string fileName);

    std::unique_ptr<sessiontree::SessionBytes> bytes_;
    std::string fileName_;
    size_t eventCount_ = 0;
    size_t recordCount_ = 0;
    RuntimeIdRegistry runtimeIds_;
};

// Reads and checks the session file at `path`. Reading stops at the first
// byte that cannot continue a session. Throws SessionFileError when the file
// cannot be read (a folder, a file without read permission, a read error),
// holds more than `maxBytes`, or is not a valid session.
CheckedSession checkSessionFile(const std::string& path, uint64_t maxBytes = maxSessionBytes);

// The same for a file already open, read from where it stands to its end
// (standard input, say); `fileName` only names it in errors. The file is
// left open.
CheckedSession checkSessionStream(std::FILE* file, const std::string& fileName,
                                  uint64_t maxBytes = maxSessionBytes);

// A whole session in memory, every event's model at once, for callers that
// want to look at the events side by side. Read as checkSessionFile reads;
// runtime identifiers written by name are registered in the session's
// registry as they are met.
Session loadSession(const std::string& path, uint64_t maxBytes = maxSessionBytes);

// The same for a file already open, as checkSessionStream reads it.
Session readSession(std::FILE* file, const std::string& fileName, uint64_t maxBytes = maxSessionBytes);

// The same for a session held in memory; `fileName` only names it in errors.
Session parseSession(std::string_view json, const std::string& fileName);

// The canonical text of a session: members in a fixed order, one event per
// line, doubles in their shortest exact form, raw data as base64, and text
// as "units" only where a JSON string cannot carry it. Two sessions with
// equal events give the same text, and parseSession reads it back to equal
// events.
std::string writeSession(const Session& session);

// The canonical text of one event, as writeSession writes it among the
// events (after their indentation), its runtime ids named from `runtimeIds`.
std::string writeEvent(const Event& event, const RuntimeIdRegistry& runtimeIds);

// How writeSession lays out its items, for a writer that gives them one at a
// time: head, then each item after the indentation, separated, then tail; a
// session of no items is `empty` alone.
namespace sessionText {
inline constexpr std::string_view head = "{\n  \"events\": [\n";
inline constexpr std::string_view indent = "    ";
inline constexpr std::string_view between = ",\n";
inline constexpr std::string_view tail = "\n  ]\n}\n";
inline constexpr std::string_view empty = "{\"events\": []}\n";
}  // namespace sessionText

// The canonical text of one numbersTaken record, as writeSession writes it
// among the events: {"numbersTaken": {"desc": 2, "list": 1}}, the kinds in
// their order, those of none left out.
std::string writeNumbersTaken(const NumbersTaken& taken);

// Writes writeSession's text to `path`. Throws std::runtime_error when the
// file cannot be written.
void saveSession(const std::string& path, const Session& session);

}  // namespace simhost
