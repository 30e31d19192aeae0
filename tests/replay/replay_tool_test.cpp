// The replay tool as a user runs it: a separate process, a session file, a
// plug-in library, exit codes and what lands in the desktop folder.

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/session_file.h"
#include "tools/replay/log_check.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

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

// Runs `command` through /bin/sh as an ordinary user would meet the file
// system: the super-user keeps its uid but loses the capabilities that
// override file permissions, so that a read-only file is read-only to the
// tool and the plug-in too. Gives the exit code, -1 when it did not exit.
int runAsUser(const std::string& command) {
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The plug-in the log checks run against: the real one when this build has it.
const char* const logPlugin =
#ifdef REAL_PLUGIN
    REAL_PLUGIN;
#else
    STANDIN_PLUGIN;
#endif

// A session of `events`, each written as its JSON text.
std::string sessionOf(const std::vector<std::string>& events) {
    std::string text = "{\"events\": [";
    for (size_t i = 0; i < events.size(); ++i) text += (i ? ",\n" : "\n") + events[i];
    return text + "\n]}\n";
}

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

    // Runs the tool with `args` (standard input from `input` when given); the
    // stand-in traces into traceFile().
    ToolRun run(const std::vector<std::string>& args, const std::string& environment = "",
                const fs::path& input = "/dev/null") {
        std::string command = shellPrefix_ + "TRACEWELL_STANDIN_TRACE=" + shellQuoted(traceFile().string()) +
                              " " + environment + " " + shellQuoted(REPLAY_TOOL);
        for (const std::string& a : args) command += " " + shellQuoted(a);
        command += " <" + shellQuoted(input.string()) + " >" + shellQuoted((work_ / "out.txt").string()) + " 2>" +
                   shellQuoted((work_ / "err.txt").string());
        const int exitCode = runAsUser(command);
        return ToolRun{exitCode, readFile(work_ / "out.txt"), readFile(work_ / "err.txt")};
    }

    // False when the tool would get past a permission the test has taken away
    // (`shellTest` succeeds), as a process with the capabilities to override
    // them does.
    bool permissionsHold(const std::string& shellTest) { return runAsUser(shellTest + " 2>/dev/null") != 0; }

    fs::path write(const std::string& name, std::string_view text) {
        const fs::path path = work_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path work_;
    // Shell commands run before the tool's, in the same shell.
    std::string shellPrefix_;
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
    std::string_view text;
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
                   "has 3 characters"},
        // A whole valid session, then a NUL byte and more: refused as a whole.
        BadSession{"GarbageAfterNul", "{\"events\": [{\"event\": \"Abcd\"}]}\n\0garbage"sv, "2:1",
                   "the file goes on after the session's object: a NUL byte"}),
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

// A folder, a file the user may not read, or a folder as standard input: the
// message names what was given and why it cannot be read, and nothing runs.
TEST_F(ReplayTool, SessionsThatCannotBeReadExitWithTwo) {
    const fs::path folder = work_ / "folder.json";
    fs::create_directories(folder);
    const fs::path unreadable = write("unreadable.json", "{\"events\": [{\"event\": \"Abcd\"}]}");
    fs::permissions(unreadable, fs::perms::none);
    const struct {
        std::string session;
        fs::path input;
        std::string message;
        bool needsPermissions;
    } cases[] = {
        {folder.string(), "/dev/null", folder.string() + ": it is a folder, not a session file", false},
        {unreadable.string(), "/dev/null", unreadable.string() + ": cannot open the file: Permission denied", true},
        {"-", folder, "<stdin>: cannot read the file: Is a directory", false},
    };
    for (const auto& c : cases) {
        if (c.needsPermissions && !permissionsHold("cat " + shellQuoted(unreadable.string()) + " >/dev/null")) {
            std::printf("skipped %s: this user reads any file\n", c.session.c_str());
            continue;
        }
        const ToolRun r = run({"--desktop", desktop().string(), "--plugin", STANDIN_PLUGIN, c.session}, "", c.input);
        EXPECT_EQ(r.exitCode, 2) << c.session;
        EXPECT_EQ(r.err, "tracewell-replay: " + c.message + "\n");
        EXPECT_FALSE(fs::exists(traceFile()));
        EXPECT_FALSE(fs::exists(desktop()));
    }
}

// "-" reads the session from standard input: the same events as from the
// file, and faults named after standard input.
TEST_F(ReplayTool, DashReadsTheSessionFromStandardInput) {
    ToolRun r = run({"--desktop", desktop().string(), "--plugin", STANDIN_PLUGIN, samplePath});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string fromFile = readFile(traceFile());
    fs::remove(traceFile());

    r = run({"--desktop", desktop().string(), "--plugin", STANDIN_PLUGIN, "-"}, "", samplePath);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(traceFile()), fromFile);
    EXPECT_NE(r.out.find(" events from <stdin>."), std::string::npos) << r.out;
    fs::remove(traceFile());

    const fs::path bad = write("bad.json", "{\"events\": [{\"event\": \"Abc\"}]}");
    r = run({"--desktop", desktop().string(), "--plugin", STANDIN_PLUGIN, "-"}, "", bad);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("tracewell-replay: <stdin>:1:27: events[0].event: ", 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(traceFile()));
}

// Endless bad bytes, from a named pipe or from standard input, are refused at
// the first: the tool stops reading there, so the writer is cut off long
// before it is done, and nothing runs.
TEST_F(ReplayTool, BadBytesThatNeverEndAreRefusedAtTheFirst) {
    const fs::path fifo = work_ / "zeros.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Bounded, so that a tool that reads it all still ends; timed, so that one
    // that never opens the named pipe cannot leave the writer waiting.
    const std::string feed = "{ timeout 60 head -c 268435456 /dev/zero; echo $? >" + shellQuoted((work_ / "fed.txt").string()) + "; }";
    const std::string tool = "TRACEWELL_STANDIN_TRACE=" + shellQuoted(traceFile().string()) + " " +
                             shellQuoted(REPLAY_TOOL) + " --desktop " + shellQuoted(desktop().string()) +
                             " --plugin " + shellQuoted(STANDIN_PLUGIN) + " ";
    const std::string err = " 2>" + shellQuoted((work_ / "err.txt").string());
    const struct {
        std::string command;
        std::string name;
    } cases[] = {
        {feed + " >" + shellQuoted(fifo.string()) + " & " + tool + shellQuoted(fifo.string()) + err + "; status=$?; wait; exit $status",
         fifo.string()},
        {feed + " | " + tool + "-" + err, "<stdin>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runAsUser(c.command), 2) << c.name;
        EXPECT_EQ(readFile(work_ / "err.txt"),
                  "tracewell-replay: " + c.name + ":1:1: invalid JSON: a NUL byte, which JSON text cannot hold\n");
        EXPECT_NE(readFile(work_ / "fed.txt"), "0\n") << c.name << ": the whole feed was read";
        EXPECT_FALSE(fs::exists(traceFile()));
        EXPECT_FALSE(fs::exists(desktop()));
    }
}

TEST_F(ReplayTool, VersionIsTheProjectVersion) {
    const ToolRun r = run({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "tracewell-replay " TRACEWELL_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

// Only the blocks this replay adds are counted: a log that holds earlier
// blocks is no excuse, and 'Ntfy' events are owed none.
TEST_F(ReplayTool, CountsOnlyTheBlocksThisReplayAdded) {
    const fs::path session = write("s.json", sessionOf({R"({"event": "Ntfy"})", R"({"event": "Abcd"})",
                                                        R"({"event": "Ntfy"})", R"({"event": "Efgh"})"}));
    for (int round = 0; round < 2; ++round) {
        const ToolRun r = run({"--desktop", desktop().string(), "--plugin", logPlugin, session.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("Blocks written: 2 of 2 to the JavaScript log, 2 of 2 to the VBScript log.\n"),
                  std::string::npos) << r.out;
    }
    replay::BlockCounter counter(replay::blockHeader(replay::Log::JavaScript));
    counter.feed(readFile(desktop() / "TracewellJS.log"));
    EXPECT_EQ(counter.blocks(), 4u);
}

struct LogFault {
    const char* name;
    // Prepares the test's desktop folder; gives the shell test that must
    // fail for the fault to hold, or "" when it needs no permission.
    std::function<std::string(const fs::path& desktop)> setUp;
    bool useDesktopOption;  // else XDG_DESKTOP_DIR names the folder as it is
    std::vector<std::string> events;
    std::string written;    // the summary, "N of M to the JavaScript log, ..."
    std::string jsMissing;  // after "TracewellJS.log is missing ": "" when none is
    std::string vbMissing;
};

void PrintTo(const LogFault& c, std::ostream* os) { *os << c.name; }

class ReplayToolLogFault : public ReplayTool, public ::testing::WithParamInterface<LogFault> {};

std::string withDesktop(std::string text, const std::string& desktop) {
    for (size_t at; (at = text.find("{desktop}")) != std::string::npos;) text.replace(at, 9, desktop);
    return text;
}

// Blocks that did not reach a log end the run with exit 3, and the tool says
// which log, how many, and why, while every event was still delivered.
TEST_P(ReplayToolLogFault, ExitsWithThreeAndSaysWhy) {
    const LogFault& c = GetParam();
    const fs::path folder = desktop();
    const std::string probe = c.setUp(folder);
    if (!probe.empty() && !permissionsHold(probe)) GTEST_SKIP() << "this user writes past file permissions";
    const fs::path session = write("s.json", sessionOf(c.events));
    std::vector<std::string> args = {"--plugin", logPlugin, session.string()};
    std::string environment;
    if (c.useDesktopOption) args.insert(args.begin(), {"--desktop", folder.string()});
    else environment = "XDG_DESKTOP_DIR=" + shellQuoted(folder.string());
    const ToolRun r = run(args, environment);

    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.out.find(std::string("Blocks written: ") + c.written + ".\n"), std::string::npos) << r.out;
    std::string expected;
    if (!c.jsMissing.empty()) expected += "tracewell-replay: TracewellJS.log is missing " + c.jsMissing + "\n";
    if (!c.vbMissing.empty()) expected += "tracewell-replay: TracewellVB.log is missing " + c.vbMissing + "\n";
    EXPECT_EQ(r.err, withDesktop(expected, folder.string()));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReplayToolLogFault,
    ::testing::Values(
        LogFault{"ReadOnlyLog",
                 [](const fs::path& d) {
                     fs::create_directories(d);
                     const fs::path log = d / "TracewellJS.log";
                     std::ofstream(log, std::ios::binary) << "earlier\r\n";
                     fs::permissions(log, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                     return ": >>" + shellQuoted(log.string());
                 },
                 true, {R"({"event": "Abcd"})", R"({"event": "Efgh"})"},
                 "0 of 2 to the JavaScript log, 2 of 2 to the VBScript log",
                 "2 of 2 blocks: {desktop}/TracewellJS.log cannot be written: Permission denied; check whether the "
                 "file is read-only",
                 ""},
        LogFault{"MissingDesktopFolder", [](const fs::path&) { return std::string(); }, false,
                 {R"({"event": "Abcd"})"}, "0 of 1 to the JavaScript log, 0 of 1 to the VBScript log",
                 "1 of 1 block: the desktop folder {desktop} cannot be used: No such file or directory; check "
                 "whether it exists",
                 "1 of 1 block: the desktop folder {desktop} cannot be used: No such file or directory; check "
                 "whether it exists"},
        LogFault{"FolderNotWritable",
                 [](const fs::path& d) {
                     fs::create_directories(d);
                     fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
                     return ": >" + shellQuoted((d / "probe").string());
                 },
                 false, {R"({"event": "Abcd"})"}, "0 of 1 to the JavaScript log, 0 of 1 to the VBScript log",
                 "1 of 1 block: the desktop folder {desktop} is not writable: Permission denied; check its permissions",
                 "1 of 1 block: the desktop folder {desktop} is not writable: Permission denied; check its permissions"},
        // A device that refuses every write, as a full disk does: not a file
        // the plug-in appends to.
        LogFault{"LogIsALinkToDevFull",
                 [](const fs::path& d) {
                     fs::create_directories(d);
                     fs::create_symlink("/dev/full", d / "TracewellJS.log");
                     return std::string();
                 },
                 true, {R"({"event": "Abcd"})", R"({"event": "Efgh"})"},
                 "0 of 2 to the JavaScript log, 2 of 2 to the VBScript log",
                 "2 of 2 blocks: {desktop}/TracewellJS.log is a character device (a link to /dev/full), not a "
                 "regular file; the plug-in appends only to regular files",
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A disk that takes no more (here the file size limit of the process, which
// fails a write past it as a full disk does, without root): the report names
// the log, says it is a regular file, gives the folder's free space and the
// error a test write beside the log meets; the logs stay as they were.
TEST_F(ReplayTool, AFullDiskIsNamedWithTheFreeSpaceAndTheSystemsError) {
    fs::create_directories(desktop());
    const std::string earlier(5000, 'e');  // past the limit below
    for (const char* log : {"TracewellJS.log", "TracewellVB.log"}) write("desktop/" + std::string(log), earlier);
    const fs::path session = write("s.json", sessionOf({R"({"event": "Abcd"})", R"({"event": "Efgh"})"}));
    shellPrefix_ = "trap '' XFSZ; ulimit -f 8; ";  // 4 KiB; the write fails instead of ending the process
    const ToolRun r = run({"--desktop", desktop().string(), "--plugin", logPlugin, session.string()});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.out.find("Blocks written: 0 of 2 to the JavaScript log, 0 of 2 to the VBScript log.\n"),
              std::string::npos) << r.out;
    for (const char* log : {"TracewellJS.log", "TracewellVB.log"}) {
        const std::string path = (desktop() / log).string();
        const std::string start = "tracewell-replay: " + std::string(log) + " is missing 2 of 2 blocks: " + path +
                                  " is a regular file that opens for appending, the folder has ";
        const size_t at = r.err.find(start);
        ASSERT_NE(at, std::string::npos) << r.err;
        const std::string rest = r.err.substr(at + start.size(), r.err.find('\n', at) - at - start.size());
        EXPECT_NE(rest.find(" free, and a test write of 64 KiB there fails: File too large"), std::string::npos)
            << rest;
        EXPECT_EQ(readFile(desktop() / log), earlier);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(desktop()), fs::directory_iterator()), 2) << "probe left behind";
}

// A log that grew by more blocks than this replay wrote had another writer
// at the same time: its count is named as such, not passed off as complete.
TEST_F(ReplayTool, ALogThatGrewByMoreThanThisReplayWroteIsNotCountedAsComplete) {
    const fs::path session = write("s.json", sessionOf({R"({"event": "Abcd"})", R"({"event": "Efgh"})",
                                                        R"({"event": "Ijkl"})"}));
    const ToolRun r = run({"--desktop", desktop().string(), "--plugin", STANDIN_PLUGIN, session.string()},
                          "TRACEWELL_STANDIN_EXTRA=2");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.out.find("Blocks written: 9 blocks, more than this replay wrote, to the JavaScript log, 9 blocks, "
                         "more than this replay wrote, to the VBScript log.\n"),
              std::string::npos) << r.out;
    for (const char* log : {"TracewellJS.log", "TracewellVB.log"})
        EXPECT_NE(r.err.find("tracewell-replay: " + std::string(log) +
                             " grew by 9 blocks while this replay wrote 3: another writer appended to it at the "
                             "same time, so its count cannot show whether any block of this replay is missing\n"),
                  std::string::npos) << r.err;
}

// The header lines are found wherever the pieces a log is read in happen to
// split them, and nothing else counts: not a shorter rule, not the other
// language's header, not one that does not start its line.
TEST(BlockCounter, CountsWholeHeaderLinesAcrossAnySplit) {
    const std::string js = replay::blockHeader(replay::Log::JavaScript);
    const std::string vb = replay::blockHeader(replay::Log::VBScript);
    const std::string text = js + "var a = 1;\r\n\r\n" + "// " + std::string(54, '=') + "\r\n" + vb +
                             "    " + js + "x" + js + js + "// " + std::string(55, '=') + "\n" + js;
    for (size_t piece = 1; piece <= text.size(); ++piece) {
        replay::BlockCounter counter(js);
        for (size_t at = 0; at < text.size(); at += piece) counter.feed(std::string_view(text).substr(at, piece));
        EXPECT_EQ(counter.blocks(), 3u) << "pieces of " << piece;
    }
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

// `entries` (a descriptor's JSON) inside `levels` nested objects, the
// outermost under the event: the innermost then stands at level levels + 1.
std::string nestedObjects(int levels, std::string entries) {
    for (int i = 0; i < levels; ++i)
        entries = "[{\"key\": \"Nest\", \"type\": \"Objc\", \"class\": \"Clss\", \"value\": " + entries + "}]";
    return entries;
}

std::string eventWith(const std::string& entries) { return "{\"event\": \"Deep\", \"descriptor\": " + entries + "}"; }

// A list of lists `levels` deep under one key of the event's descriptor.
std::string nestedListsEvent(int levels) {
    std::string item = "{\"type\": \"long\", \"value\": 1}";
    for (int i = 0; i < levels; ++i) item = "{\"type\": \"VlLs\", \"value\": [" + item + "]}";
    return eventWith("[{\"key\": \"Lst \", " + item.substr(1) + "]");
}

const char* const referenceEntry = R"([{"key": "Kref", "type": "obj ", "value": [{"form": "Clss", "class": "Lyr "}]}])";

struct RuleCase {
    const char* name;
    std::vector<std::string> events;
    // The line after "tracewell-replay: " that names the events dropped by
    // rule; "" when none is.
    std::string dropped;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class ReplayToolRuleDrops : public ReplayTool, public ::testing::WithParamInterface<RuleCase> {};

// The events the tool finds dropped by the plug-in's rules are exactly those
// the real plug-in writes no block for: the logs fall short by no more and
// no less, so nothing is blamed on the logs, and every event it names is
// the one without a block.
TEST_P(ReplayToolRuleDrops, AreExactlyTheEventsThePluginLeavesOut) {
    const RuleCase& c = GetParam();
    std::vector<std::string> events = {R"({"event": "Frst"})"};
    events.insert(events.end(), c.events.begin(), c.events.end());
    events.push_back(R"({"event": "Last"})");
    const fs::path session = write("s.json", sessionOf(events));
    const ToolRun r = run({"--desktop", desktop().string(), "--plugin", REAL_PLUGIN, session.string()});
    const size_t owed = events.size();
    size_t dropped = 0;
    for (size_t at = 0; (at = c.dropped.find("') ", at)) != std::string::npos; ++at) ++dropped;
    const std::string kept = std::to_string(owed - dropped) + " of " + std::to_string(owed);
    EXPECT_EQ(r.exitCode, dropped ? 3 : 0) << r.err;
    EXPECT_NE(r.out.find("Blocks written: " + kept + " to the JavaScript log, " + kept + " to the VBScript log.\n"),
              std::string::npos) << r.out;
    EXPECT_EQ(r.err, c.dropped.empty() ? "" : "tracewell-replay: " + c.dropped + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ReplayToolRuleDrops,
    ::testing::Values(
        RuleCase{"ObjectsAtTheLimit", {eventWith(nestedObjects(63, R"([{"key": "Leaf", "type": "long", "value": 1}])"))}, ""},
        RuleCase{"ObjectsPastTheLimit",
                 {eventWith(nestedObjects(64, R"([{"key": "Leaf", "type": "long", "value": 1}])"))},
                 "the plug-in drops 1 of 3 events by its rules, so neither log gets a block for it: event 2 ('Deep') "
                 "nests values past 64 levels"},
        RuleCase{"ListsAtTheLimit", {nestedListsEvent(63)}, ""},
        RuleCase{"ListsPastTheLimit", {nestedListsEvent(64)},
                 "the plug-in drops 1 of 3 events by its rules, so neither log gets a block for it: event 2 ('Deep') "
                 "nests values past 64 levels"},
        // A reference adds a level of its own, though it holds no values.
        RuleCase{"ReferenceAtTheLimit", {eventWith(nestedObjects(62, referenceEntry))}, ""},
        RuleCase{"ReferencePastTheLimit", {eventWith(nestedObjects(63, referenceEntry))},
                 "the plug-in drops 1 of 3 events by its rules, so neither log gets a block for it: event 2 ('Deep') "
                 "nests values past 64 levels"},
        RuleCase{"EmptyObjectPastTheLimit", {eventWith(nestedObjects(64, "[]"))},
                 "the plug-in drops 1 of 3 events by its rules, so neither log gets a block for it: event 2 ('Deep') "
                 "nests values past 64 levels"},
        RuleCase{"PathsWithoutAlias",
                 {R"({"event": "Opn ", "descriptor": [{"key": "null", "type": "alis", "value": null}]})",
                  R"({"event": "Sav ", "descriptor": [{"key": "In  ", "type": "VlLs", "value": [
                       {"type": "Pth ", "value": "C:\\a.png"}, {"type": "Pth ", "value": null}]}]})"},
                 "the plug-in drops 2 of 4 events by its rules, so neither log gets a block for them: event 2 "
                 "('Opn ') holds a path value the host gives no alias for; event 3 ('Sav ') holds a path value the "
                 "host gives no alias for"},
        RuleCase{"ReferenceWithoutElements",
                 {R"({"event": "Slct", "descriptor": [{"key": "null", "type": "obj ", "value": []}]})"},
                 "the plug-in drops 1 of 3 events by its rules, so neither log gets a block for it: event 2 ('Slct') "
                 "holds a reference with no element"},
        RuleCase{"ReferenceFormOutsideTheSeven",
                 {R"({"event": "Slct", "descriptor": [{"key": "null", "type": "obj ", "value": [
                       {"form": "Clss", "class": "Lyr "}, {"form": "Xtra", "class": "Doc "}]}]})"},
                 "the plug-in drops 1 of 3 events by its rules, so neither log gets a block for it: event 2 ('Slct') "
                 "holds a reference element of a form outside the seven"},
        // A value type no script method puts is skipped, not dropped.
        RuleCase{"UnknownValueType", {R"({"event": "Odd ", "descriptor": [{"key": "What", "type": "Zzzz"}]})"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct RecordCase {
    const char* name;
    const char* record;   // the numbersTaken member's JSON
    simhost::NumbersTaken taken;
    const char* report;   // what the tool prints of it
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class ReplayToolRecords : public ReplayTool, public ::testing::WithParamInterface<RecordCase> {};

// A numbersTaken record has the plug-in take exactly its numbers of each
// kind: the event after it takes the next ones, in both logs. The events the
// tool delivers for it leave no block and owe none.
TEST_P(ReplayToolRecords, TakeExactlyTheirNumbers) {
    const RecordCase& c = GetParam();
    // One value of each kind; data of more than 1,000 bytes and a text of
    // more than 1,000 terms (a line feed is two) are built in variables.
    std::string lineFeeds;
    for (int i = 0; i < 501; ++i) lineFeeds += "\\n";
    const std::string last =
        R"({"event": "Last", "descriptor": [{"key": "Objc", "type": "Objc", "class": "Clss", "value": []},
           {"key": "List", "type": "VlLs", "value": []},
           {"key": "Ref ", "type": "obj ", "value": [{"form": "Clss", "class": "Lyr "}]},
           {"key": "Data", "type": "tdta", "base64": ")" + std::string(1336, 'A') + R"("},
           {"key": "Text", "type": "TEXT", "value": ")" + lineFeeds + R"("}]})";
    const fs::path session =
        write("s.json", sessionOf({R"({"event": "Frst"})", std::string("{\"numbersTaken\": ") + c.record + "}", last}));
    const ToolRun r = run({"--desktop", desktop().string(), "--plugin", REAL_PLUGIN, session.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Blocks written: 2 of 2 to the JavaScript log, 2 of 2 to the VBScript log.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("\nNumbers taken: ") + c.report + " before event 2 (a numbersTaken record, not an event"),
              std::string::npos) << r.out;
    using simhost::NumberKind;
    const std::string vb = readFile(desktop() / "TracewellVB.log");
    const std::string js = readFile(desktop() / "TracewellJS.log");
    // 'Frst' has no descriptor: it takes no number.
    for (const auto& [kind, number] : std::vector<std::pair<NumberKind, uint64_t>>{
             {NumberKind::desc, c.taken[NumberKind::desc] + 2}, {NumberKind::list, c.taken[NumberKind::list] + 1},
             {NumberKind::ref, c.taken[NumberKind::ref] + 1}, {NumberKind::data, c.taken[NumberKind::data] + 1},
             {NumberKind::text, c.taken[NumberKind::text] + 1}}) {
        const std::string prefix = simhost::numberKindNames[size_t(kind)];
        const std::string name = prefix + std::to_string(number);
        // The last number 'Last' takes of its kind: the next one is not there.
        EXPECT_NE(vb.find("DIM " + name + "\r\n"), std::string::npos) << name << "\n" << vb.substr(0, 2000);
        EXPECT_EQ(vb.find("DIM " + prefix + std::to_string(number + 1) + "\r\n"), std::string::npos) << name;
        // The JavaScript block builds neither the text nor data this short in a variable.
        if (kind != NumberKind::data && kind != NumberKind::text) {
            EXPECT_NE(js.find("var " + name + " = "), std::string::npos) << name;
        }
    }
}

simhost::NumbersTaken numbers(uint32_t desc, uint32_t list, uint32_t ref, uint32_t data, uint32_t text) {
    simhost::NumbersTaken taken;
    taken.counts = {desc, list, ref, data, text};
    return taken;
}

INSTANTIATE_TEST_SUITE_P(
    Records, ReplayToolRecords,
    ::testing::Values(
        RecordCase{"OneDesc", R"({"desc": 1})", numbers(1, 0, 0, 0, 0), "1 desc"},
        RecordCase{"EveryKind", R"({"desc": 3, "list": 2, "ref": 1, "data": 1, "text": 4})", numbers(3, 2, 1, 1, 4),
                   "3 desc, 2 list, 1 ref, 1 data, 4 text"},
        // Past one keeper's values: several events, the last of what is left.
        RecordCase{"ManyKeepers", R"({"desc": 9000, "list": 5000})", numbers(9000, 5000, 0, 0, 0), "9000 desc, 5000 list"},
        // As many as one desc number carries.
        RecordCase{"AllOnOneDesc", R"({"desc": 1, "list": 4000, "ref": 95})", numbers(1, 4000, 95, 0, 0),
                   "1 desc, 4000 list, 95 ref"},
        RecordCase{"Nothing", "{}", numbers(0, 0, 0, 0, 0), "none"}),
    [](const auto& info) { return std::string(info.param.name); });

// Paths of every length around the two buffers the plug-in asks with (600
// units, then 32,767): each log holds the exact path, read back by
// tracewell-logs; a path longer than the plug-in asks for is held as its
// first 32,767 units, and the tool says so.
TEST_F(ReplayTool, PathsOfEveryLengthReachBothLogsWhole) {
    // "C:\" and then units that differ from their neighbours, beyond ASCII
    // too, so a path cut or pieced together wrongly cannot pass for the whole.
    auto pathOf = [](size_t length) {
        std::u16string path = u"C:\\";
        for (size_t i = 0; path.size() < length; ++i)
            path.push_back(i % 97 == 96 ? u'\\' : char16_t(i % 7 == 6 ? 0x00E0 + i % 23 : u'a' + i % 26));
        return path;
    };
    auto utf8 = [](const std::u16string& text) {
        std::string out;
        for (char16_t u : text) {
            if (u < 0x80) out += char(u);
            else {
                out += char(0xC0 | (u >> 6));
                out += char(0x80 | (u & 0x3F));
            }
        }
        return out;
    };
    const struct {
        size_t length;
        size_t kept;
    } cases[] = {{598, 598}, {599, 599}, {600, 600}, {601, 601}, {1200, 1200}, {32767, 32767},
                 {32768, 32767}, {40000, 32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " units");
        fs::remove_all(desktop());
        const std::u16string whole = pathOf(c.length);
        std::string escaped;
        for (char ch : utf8(whole)) escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        const fs::path session = write(
            "s.json", sessionOf({R"({"event": "Opn ", "descriptor": [{"key": "null", "type": "Pth ", "value": ")" +
                                 escaped + R"("}]})"}));
        const ToolRun r = run({"--desktop", desktop().string(), "--plugin", REAL_PLUGIN, session.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("Blocks written: 1 of 1 to the JavaScript log, 1 of 1 to the VBScript log.\n"),
                  std::string::npos) << r.out;
        EXPECT_EQ(r.err, c.kept == c.length
                             ? ""
                             : "tracewell-replay: warning: 1 path was longer than the plug-in asked for (the longest "
                               "has " + std::to_string(c.length) +
                                   " units; the plug-in asked with room for 32767), so the logs hold it cut short\n");
        for (const char* log : {"TracewellJS.log", "TracewellVB.log"}) {
            const fs::path back = work_ / "back.json";
            ASSERT_EQ(std::system((shellQuoted(LOGS_TOOL) + " session " + shellQuoted((desktop() / log).string()) +
                                   " >" + shellQuoted(back.string()))
                                      .c_str()),
                      0) << log;
            const simhost::Session read = simhost::loadSession(back.string());
            ASSERT_EQ(read.events.size(), 1u) << log;
            ASSERT_TRUE(read.events[0].descriptor) << log;
            const simhost::Value& value = read.events[0].descriptor->entries.at(0).second;
            ASSERT_TRUE(value.path) << log;
            EXPECT_TRUE(*value.path == whole.substr(0, c.kept)) << log << ": " << value.path->size() << " units";
        }
    }
}

// With no desktop to be found the plug-in writes nothing, anywhere, and the
// report says so rather than naming logs: every block is missing.
TEST_F(ReplayTool, WithoutADesktopTheRealPluginWritesNoLogAndTheReportSaysSo) {
    const fs::path folder = work_ / "working";
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);  // where a relative fallback path would land
    const ToolRun r = run({"--plugin", REAL_PLUGIN, samplePath}, "env -u XDG_DESKTOP_DIR -u HOME");
    fs::current_path(previous);
    ASSERT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.out.find("the plug-in had nowhere to write its logs"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("TracewellJS.log is missing 19 of 19 blocks: no desktop folder is known"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("TracewellJS.log"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(folder));
}
#endif

}  // namespace
