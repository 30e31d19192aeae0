// The replay tool as a user runs it: a separate process, a session file, a
// plug-in library, exit codes and what lands in the desktop folder.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "simhost/session_file.h"

namespace {

namespace fs = std::filesystem;

const std::string samplePath = std::string(TRACEWELL_SOURCE_DIR) + "/examples/sample-session.json";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

class ReplayTool : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work_ = fs::temp_directory_path() /
                ("tracewell-replay-test-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(work_);
        fs::create_directories(work_);
    }
    void TearDown() override { fs::remove_all(work_); }

    fs::path desktop() const { return work_ / "desktop"; }
    fs::path traceFile() const { return work_ / "trace.txt"; }

    // Runs the tool with `args`; the stand-in traces into traceFile().
    ToolRun run(const std::vector<std::string>& args, const std::string& environment = "") {
        std::string command = "TRACEWELL_STANDIN_TRACE=" + shellQuoted(traceFile().string()) + " " +
                              environment + " " + shellQuoted(REPLAY_TOOL);
        for (const std::string& a : args) command += " " + shellQuoted(a);
        command += " >" + shellQuoted((work_ / "out.txt").string()) + " 2>" + shellQuoted((work_ / "err.txt").string());
        const int status = std::system(command.c_str());
        return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(work_ / "out.txt"),
                   readFile(work_ / "err.txt")};
    }

    fs::path write(const std::string& name, const std::string& text) {
        const fs::path path = work_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path work_;
};

TEST_F(ReplayTool, DeliversEveryEventInOrderBetweenStartupAndShutdown) {
    const ToolRun r = run({"--desktop", desktop().string(), "--plugin", STANDIN_PLUGIN, samplePath});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const simhost::Session sample = simhost::loadSession(samplePath);
    std::string expected = "startup\n";
    for (const simhost::Event& e : sample.events) {
        char line[64];
        std::snprintf(line, sizeof line, "event %08lx %ld\n", (unsigned long)e.id,
                      e.descriptor ? long(e.descriptor->entries.size()) : -1L);
        expected += line;
    }
    expected += "shutdown\n";
    EXPECT_EQ(readFile(traceFile()), expected);

    EXPECT_TRUE(fs::is_directory(desktop()));
    const std::string folder = fs::absolute(desktop()).lexically_normal().string();
    EXPECT_NE(r.out.find("JavaScript log: " + folder + "/TracewellJS.log"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("VBScript log:   " + folder + "/TracewellVB.log"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Replayed " + std::to_string(sample.events.size()) + " events"), std::string::npos);
}

struct BadSession {
    const char* name;
    const char* text;
    const char* place;  // "LINE:COLUMN: PATH"
    const char* problem;
};

void PrintTo(const BadSession& c, std::ostream* os) { *os << c.name; }

class ReplayToolBadSession : public ReplayTool, public ::testing::WithParamInterface<BadSession> {};

// A bad file is refused before the plug-in is loaded: no start-up, no event,
// no log, and the message says where the fault is.
TEST_P(ReplayToolBadSession, ExitsWithTwoAndTouchesNothing) {
    const BadSession& c = GetParam();
    const fs::path session = write("bad.json", c.text);
    std::vector<std::string> args = {"--desktop", desktop().string(), "--plugin", STANDIN_PLUGIN, session.string()};
    const ToolRun r = run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(session.string() + ":" + c.place + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(traceFile()));
    EXPECT_FALSE(fs::exists(desktop()));
#ifdef REAL_PLUGIN
    args[3] = REAL_PLUGIN;
    EXPECT_EQ(run(args).exitCode, 2);
    EXPECT_FALSE(fs::exists(desktop() / "TracewellJS.log"));
    EXPECT_FALSE(fs::exists(desktop() / "TracewellVB.log"));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReplayToolBadSession,
    ::testing::Values(
        BadSession{"Truncated", "{\"events\": [\n  {\"event\": \"Abcd\"},\n  {\"event\": \"Efgh\", \"descriptor\": [",
                   "3:36: events[1].descriptor[0]", "truncated"},
        BadSession{"WrongType",
                   "{\"events\": [\n  {\"event\": \"Abcd\"},\n  {\"event\": \"Efgh\", \"descriptor\": "
                   "[{\"key\": \"Kabc\", \"type\": \"bool\", \"value\": 1}]}\n]}",
                   "3:77: events[1].descriptor[0].value", "true or false"},
        BadSession{"UnknownFieldValue",
                   "{\"events\": [{\"event\": \"Abcd\", \"descriptor\": [{\"key\": \"Kabc\", \"type\": \"UntF\", "
                   "\"unit\": \"uPix\", \"value\": \"lots\"}]}]}",
                   "1:108: events[0].descriptor[0].value", "is not a number"},
        BadSession{"ThreeCharacterTypeId", "{\"events\": [{\"event\": \"Abc\"}]}", "1:27: events[0].event",
                   "has 3 characters"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayTool, CommandLineFaultsExitWithTwo) {
    const fs::path good = write("good.json", "{\"events\": []}");
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"--plugin", STANDIN_PLUGIN},
        {"--frobnicate", good.string()},
        {good.string(), good.string()},
        {"--desktop"},
        {(work_ / "missing.json").string()},
    };
    for (const auto& line : lines) {
        const ToolRun r = run(line);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_FALSE(r.err.empty());
        EXPECT_FALSE(fs::exists(traceFile()));
    }
}

TEST_F(ReplayTool, PluginThatCannotBeLoadedOrStartedExitsWithOne) {
    const fs::path good = write("good.json", "{\"events\": [{\"event\": \"Abcd\"}]}");
    const fs::path notALibrary = write("NotALibrary.so", "plain text");

    ToolRun r = run({"--plugin", (work_ / "Missing.so").string(), good.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot load the plug-in"), std::string::npos) << r.err;

    r = run({"--plugin", notALibrary.string(), good.string()});
    EXPECT_EQ(r.exitCode, 1);

    r = run({"--desktop", desktop().string(), "--plugin", STANDIN_PLUGIN, good.string()},
            "TRACEWELL_STANDIN_REFUSE=-7");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("refused to start (result -7)"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(traceFile()), "refused\n");
}

#ifdef REAL_PLUGIN
// Every event of the sample comes out as one block in each log.
TEST_F(ReplayTool, SampleSessionThroughTheRealPlugin) {
    const ToolRun r = run({"--desktop", desktop().string(), "--plugin", REAL_PLUGIN, samplePath});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const size_t events = simhost::loadSession(samplePath).events.size();
    for (const char* log : {"TracewellJS.log", "TracewellVB.log"}) {
        const std::string text = readFile(desktop() / log);
        size_t blocks = 0;
        for (size_t at = text.find("======"); at != std::string::npos; at = text.find("======", text.find('\n', at)))
            ++blocks;
        EXPECT_EQ(blocks, events) << log;
    }
}

// With no desktop to be found the plug-in writes nothing, anywhere, and the
// report says so rather than naming logs.
TEST_F(ReplayTool, WithoutADesktopTheRealPluginWritesNoLogAndTheReportSaysSo) {
    const fs::path folder = work_ / "working";
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);  // where a relative fallback path would land
    const ToolRun r = run({"--plugin", REAL_PLUGIN, samplePath}, "env -u XDG_DESKTOP_DIR -u HOME");
    fs::current_path(previous);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("the plug-in had nowhere to write its logs"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("TracewellJS.log"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(folder));
}
#endif

}  // namespace
