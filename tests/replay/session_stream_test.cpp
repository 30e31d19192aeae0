// Reading a session as it arrives: a stream stops at its first bad byte or at
// the length limit, and a checked session delivers the very events a whole
// reading gives, one at a time.
#include "model/session_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "model/session_bytes.h"

namespace simhost {
namespace {

namespace fs = std::filesystem;

const std::string samplePath = std::string(TRACEWELL_SOURCE_DIR) + "/examples/sample-session.json";

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// A pipe fed from a thread of its own: `head` once, then `body` again and
// again, until `most` bytes are written or the reading end is closed.
class FedPipe {
public:
    FedPipe(std::string head, std::string body, size_t most) {
        std::signal(SIGPIPE, SIG_IGN);  // a closed reading end shows as EPIPE
        int ends[2];
        if (pipe(ends) != 0) throw std::runtime_error("pipe");
        reading_.reset(fdopen(ends[0], "rb"));
        const int out = ends[1];
        feeder_ = std::thread([this, out, head = std::move(head), body = std::move(body), most] {
            std::string next = head.empty() ? body : head;
            while (written_ < most) {
                const ssize_t n = write(out, next.data(), next.size());
                if (n <= 0) break;
                written_ += size_t(n);
                next = size_t(n) < next.size() ? next.substr(size_t(n)) : body;
            }
            close(out);
        });
    }
    ~FedPipe() { finish(); }

    std::FILE* file() const { return reading_.get(); }
    // Closes the reading end and gives how much the feeder got into the pipe.
    size_t finish() {
        reading_.reset();
        if (feeder_.joinable()) feeder_.join();
        return written_;
    }

private:
    OpenFile reading_;
    std::thread feeder_;
    size_t written_ = 0;
};

fs::path writeTemp(const std::string& name, const std::string& text) {
    const fs::path path = fs::temp_directory_path() / ("tracewell-stream-" + std::to_string(getpid()) + "-" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::vector<Event> eventsOf(CheckedSession& session) {
    std::vector<Event> events;
    session.forEachEvent([&](const Event& e) { events.push_back(e); });
    return events;
}

constexpr size_t feedLimit = size_t(256) << 20;

// Bytes that no session can continue are left where they start, however many
// more would come: the reader holds only what it has been given so far.
TEST(SessionStream, EndlessBadBytesAreLeftAtTheFirst) {
    FedPipe zeros("", std::string(64 * 1024, '\0'), feedLimit);
    try {
        readSession(zeros.file(), "<stdin>");
        FAIL() << "accepted";
    } catch (const SessionFileError& e) {
        EXPECT_STREQ(e.what(), "<stdin>:1:1: invalid JSON: a NUL byte, which JSON text cannot hold");
    }
    EXPECT_LT(zeros.finish(), size_t(4) << 20);

    FedPipe junk("{\"events\": [{\"event\": \"Abcd\"}, x", std::string(64 * 1024, 'x'), feedLimit);
    try {
        readSession(junk.file(), "<stdin>");
        FAIL() << "accepted";
    } catch (const SessionFileError& e) {
        EXPECT_EQ(e.line(), 1u);
        EXPECT_EQ(e.column(), 32u);
        EXPECT_NE(e.problem().find("invalid JSON"), std::string::npos) << e.what();
    }
    EXPECT_LT(junk.finish(), size_t(4) << 20);
}

// A stream that could go on as a session for ever is ended by the length
// limit, with nothing read past it.
TEST(SessionStream, EndlessValidBytesEndAtTheLimit) {
    constexpr uint64_t limit = 1 << 20;
    FedPipe events("{\"events\": [", "{\"event\": \"Abcd\"},\n", feedLimit);
    try {
        checkSessionStream(events.file(), "<stdin>", limit);
        FAIL() << "accepted";
    } catch (const SessionFileError& e) {
        EXPECT_STREQ(e.what(), "<stdin>: the file goes on past 1048576 bytes, the most a session file may hold");
    }
    EXPECT_LT(events.finish(), size_t(4) << 20);
    EXPECT_NE(sessiontree::tooLongProblem(maxSessionBytes).find("past 4 GiB"), std::string::npos);
}

// A file of exactly the limit is read; one byte more is refused, a regular
// file before any of it is read, a stream once it passes the limit.
TEST(SessionStream, LimitHoldsToTheByte) {
    constexpr uint64_t limit = 4096;
    const std::string session = "{\"events\": [{\"event\": \"Abcd\"}]}";
    for (const uint64_t size : {limit, limit + 1}) {
        const std::string text = session + std::string(size - session.size(), ' ');
        const fs::path path = writeTemp("limit.json", text);
        const std::string tooLong = path.string() + ": the file goes on past 4096 bytes, the most a session file may hold";
        const OpenFile stream(std::fopen(path.c_str(), "rb"));
        if (size == limit) {
            EXPECT_EQ(checkSessionFile(path.string(), limit).eventCount(), 1u);
            EXPECT_EQ(readSession(stream.get(), path.string(), limit).events.size(), 1u);
        } else {
            for (const auto& read : std::vector<std::function<void()>>{
                     [&] { checkSessionFile(path.string(), limit); },
                     [&] { loadSession(path.string(), limit); },
                     [&] { checkSessionStream(stream.get(), path.string(), limit); }}) {
                try {
                    read();
                    ADD_FAILURE() << "accepted " << size << " bytes";
                } catch (const SessionFileError& e) {
                    EXPECT_EQ(e.what(), tooLong);
                }
            }
        }
        fs::remove(path);
    }
}

// The events a checked session builds, one at a time, are the ones a whole
// reading holds, runtime identifiers numbered alike: for the sample, and for
// a session long enough to span many of the reader's pieces, whose names
// come before and after raw numbers.
TEST(CheckedSession, DeliversTheEventsOfAWholeReading) {
    std::string longText = "{\"events\": [\n{\"event\": 4096}";
    for (int i = 0; i < 30000; ++i)
        longText += ",\n{\"event\": {\"string\": \"name" + std::to_string(i % 300) + "\"}, \"descriptor\": [" +
                    "{\"key\": " + std::to_string(5000 + i % 7) + ", \"type\": \"long\", \"value\": " + std::to_string(i) + "}]}";
    longText += "\n]}\n";
    const fs::path longPath = writeTemp("long.json", longText);
    ASSERT_GT(longText.size(), size_t(2) << 20);  // more than one chunk

    for (const fs::path& path : {fs::path(samplePath), longPath}) {
        const Session whole = loadSession(path.string());
        CheckedSession checked = checkSessionFile(path.string());
        EXPECT_EQ(checked.eventCount(), whole.events.size());
        EXPECT_EQ(checked.runtimeIds().entries(), whole.runtimeIds.entries());
        for (int pass = 0; pass < 2; ++pass) {
            const std::vector<Event> events = eventsOf(checked);
            ASSERT_EQ(events.size(), whole.events.size()) << path;
            for (size_t i = 0; i < events.size(); ++i) {
                ASSERT_EQ(events[i].id, whole.events[i].id) << path << " event " << i;
                ASSERT_EQ(events[i].descriptor, whole.events[i].descriptor) << path << " event " << i;
            }
        }
        EXPECT_EQ(checked.runtimeIds().entries(), whole.runtimeIds.entries());
    }
    fs::remove(longPath);
}

// A fault far into a stream is named as it is in memory, line and column
// counted across every piece read before it.
TEST(SessionStream, FaultPastManyPiecesIsNamedAsInMemory) {
    std::string text = "{\"events\": [";
    for (int i = 0; i < 80000; ++i) text += "\n {\"event\": \"Abcd\"},";
    for (const std::string& tail : {std::string("\n {\"event\": \"Abc\"}]}"), std::string("\n {\"event\": \"Abcd\"},"),
                                    std::string("\n {\"event\": \"Abcd\"}]}\n ") + '\0' + "more"}) {
        const fs::path path = writeTemp("fault.json", text + tail);
        std::string inMemory;
        try {
            parseSession(text + tail, path.string());
        } catch (const SessionFileError& e) {
            inMemory = e.what();
            EXPECT_GT(e.line(), 80000u) << inMemory;
        }
        ASSERT_FALSE(inMemory.empty());
        try {
            checkSessionFile(path.string());
            ADD_FAILURE() << "accepted";
        } catch (const SessionFileError& e) {
            EXPECT_EQ(e.what(), inMemory);
        }
        fs::remove(path);
    }
}

}  // namespace
}  // namespace simhost
