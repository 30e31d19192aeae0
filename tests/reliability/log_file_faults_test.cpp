// The log files fail under the listener: read-only, a folder, a pipe, a
// device or a socket in the log's place, no desktop folder, a full disk, a
// write that stops short. Each time
// the block is lost without a word, the other log and the host are not
// affected, a short write leaves no part of the block behind, and once the
// fault is gone the next event is written as usual.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/append_seam.h"
#include "tests/reliability/event_delivery.h"
#include "tests/reliability/log_blocks.h"
#include "tests/support/host_clean.h"

namespace {

using reliability::Logs;
namespace fs = std::filesystem;

const simhost::Event event{
    fourCharCode("Mk  "),
    simhost::Descriptor()
        .add(fourCharCode("Nm  "), simhost::Value::makeText(u"layer \"one\"\r\n"))
        .add(fourCharCode("Cnt "), simhost::Value::makeInteger(7))};

// Whatever the process writes to its standard output and error while it
// lives; the plug-in must write nothing there.
class OutputWatch {
public:
    OutputWatch() {
        std::fflush(stdout);
        std::fflush(stderr);
        std::FILE* sink = std::tmpfile();
        sink_ = sink ? fileno(sink) : -1;
        file_ = sink;
        for (int fd : {1, 2}) {
            saved_.push_back(::dup(fd));
            if (sink_ >= 0) ::dup2(sink_, fd);
        }
    }
    ~OutputWatch() { restore(); }
    // Everything written since the watch began.
    std::string finish() {
        std::fflush(stdout);
        std::fflush(stderr);
        restore();
        std::string text;
        if (!file_) return "(the output could not be watched)";
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) text += char(c);
        std::fclose(file_);
        file_ = nullptr;
        return text;
    }

private:
    void restore() {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            ::dup2(saved_[i], int(i) + 1);
            ::close(saved_[i]);
        }
        saved_.clear();
    }
    std::FILE* file_ = nullptr;
    int sink_ = -1;
    std::vector<int> saved_;
};

class LogFileFaults : public ::testing::Test {
protected:
    LogFileFaults() {
        host.setCallLog(false);
        // The blocks of the event on logs that are fine, written in a folder
        // of their own.
        setenv("XDG_DESKTOP_DIR", scratch_.folder().c_str(), 1);
        reliability::deliverEvent(host, event);
        blocks = Logs::read(scratch_);
        setenv("XDG_DESKTOP_DIR", desktop.folder().c_str(), 1);
    }
    ~LogFileFaults() override { platform::setAppendHookForTesting({}); }

    void TearDown() override { EXPECT_EQ(whyHostNotClean(host), ""); }

    // Delivers the event; expects that nothing was reported anywhere.
    void deliverQuietly() {
        OutputWatch watch;
        reliability::deliverEvent(host, event);
        EXPECT_EQ(watch.finish(), "") << "the plug-in reported something";
    }

    // Checks that the log holds `earlier` byte for byte and after it `count`
    // blocks of the event, each as it is on logs that are fine (the
    // variables renumbered, since every event takes new numbers).
    void expectLog(const fs::path& log, const std::string& earlier, int count) {
        const bool js = log.filename() == "TracewellJS.log";
        const ScriptLanguage language = js ? ScriptLanguage::JavaScript : ScriptLanguage::VBScript;
        const std::string text = TempDesktop::read(log);
        ASSERT_EQ(text.substr(0, earlier.size()), earlier) << log << ": the earlier content changed";
        const auto found = reliability::splitLog(std::string_view(text).substr(earlier.size()), language);
        ASSERT_TRUE(found) << log << " does not hold whole blocks after its earlier content";
        ASSERT_EQ(found->size(), std::size_t(count)) << log;
        for (const std::string& block : *found)
            EXPECT_EQ(reliability::renumbered(block), reliability::renumbered(js ? blocks.js : blocks.vb))
                << log;
    }

    simhost::SimHost host;
    reliability::SuitesOnSimHost suites;

private:
    TempDesktop scratch_;

protected:
    TempDesktop desktop;
    Logs blocks;
};

// Mounts as root in a mount namespace of this process alone, so nothing is
// left mounted on the machine whatever happens to the test. False when the
// process may not.
bool privateMounts() {
    static const bool permitted = [] {
        if (::geteuid() != 0) return false;
        if (::unshare(CLONE_NEWNS) != 0) return false;
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return permitted;
}

bool writable(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Makes one file read-only for the plug-in: by its permissions for an
// ordinary user; as root, who ignores permissions, by a read-only bind mount
// of the file onto itself; where neither works, through the append seam.
class ReadOnlyFile {
public:
    enum class How { permissions, bindMount, seam };

    explicit ReadOnlyFile(const fs::path& file) : file_(file) {
        if (::geteuid() != 0) {
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            how_ = How::permissions;
        } else if (privateMounts() &&
                   ::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            mounted_ = true;
            if (::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
                how_ = How::bindMount;
        }
        if (how_ != How::seam && writable(file)) how_ = How::seam;
        if (how_ == How::seam) {
            const std::string refused = file.string();
            platform::setAppendHookForTesting([refused](std::string_view path, std::string_view) {
                platform::AppendFault fault;
                fault.refuseOpen = path == refused;
                return fault;
            });
        }
    }
    ~ReadOnlyFile() {
        platform::setAppendHookForTesting({});
        if (mounted_) ::umount2(file_.c_str(), MNT_DETACH);
        if (how_ == How::permissions) fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    }
    How how() const { return how_; }
    const char* howText() const {
        return how_ == How::permissions ? "file permissions"
               : how_ == How::bindMount ? "a read-only bind mount"
                                        : "the append seam (simulated)";
    }

private:
    fs::path file_;
    How how_ = How::seam;
    bool mounted_ = false;
};

const std::string earlierJs = "// earlier JavaScript\r\n";
const std::string earlierVb = "REM earlier VBScript\r\n";

void writeEarlier(const TempDesktop& desktop) {
    TempDesktop::write(desktop.jsLog(), earlierJs);
    TempDesktop::write(desktop.vbLog(), earlierVb);
}

TEST_F(LogFileFaults, AReadOnlyLogLosesItsBlockAndTheOtherLogGetsItsOwn) {
    writeEarlier(desktop);
    {
        ReadOnlyFile readOnly(desktop.jsLog());
        RecordProperty("read_only_by", readOnly.howText());
        std::printf("the log was made read-only by %s\n", readOnly.howText());
        deliverQuietly();
        EXPECT_EQ(TempDesktop::read(desktop.jsLog()), earlierJs);
        expectLog(desktop.vbLog(), earlierVb, 1);
    }
    deliverQuietly();
    expectLog(desktop.jsLog(), earlierJs, 1);
    expectLog(desktop.vbLog(), earlierVb, 2);
}

TEST_F(LogFileFaults, AFolderWhereALogShouldBeLosesThatBlockOnly) {
    fs::create_directory(desktop.vbLog());
    deliverQuietly();
    EXPECT_TRUE(fs::is_directory(desktop.vbLog()));
    EXPECT_TRUE(fs::is_empty(desktop.vbLog()));
    expectLog(desktop.jsLog(), "", 1);

    fs::remove(desktop.vbLog());
    deliverQuietly();
    expectLog(desktop.vbLog(), "", 1);
    expectLog(desktop.jsLog(), "", 2);
}

// Something other than a file in the log's place. A named pipe with no
// reader would hold the host's thread in open for ever: this test would then
// hang until ctest's timeout ends it. With a reader, the pipe would take the
// block and keep none of it for the log. A device takes the bytes and keeps
// none; a socket cannot be opened at all.
TEST_F(LogFileFaults, ALogThatIsNotARegularFileLosesItsBlockWithoutWaiting) {
    struct Case {
        const char* name;
        // Puts the thing at the log's path; gives a descriptor to read the
        // pipe from, or -1.
        std::function<int(const fs::path& log)> place;
    };
    const Case cases[] = {
        {"a named pipe with no reader",
         [](const fs::path& log) {
             EXPECT_EQ(::mkfifo(log.c_str(), 0600), 0) << std::strerror(errno);
             return -1;
         }},
        {"a named pipe with a reader",
         [](const fs::path& log) {
             EXPECT_EQ(::mkfifo(log.c_str(), 0600), 0) << std::strerror(errno);
             return ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
         }},
        {"a link to a device", [](const fs::path& log) {
             fs::create_symlink("/dev/null", log);
             return -1;
         }},
        {"a socket", [](const fs::path& log) {
             const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             EXPECT_LT(log.native().size(), sizeof address.sun_path);
             std::strncpy(address.sun_path, log.c_str(), sizeof address.sun_path - 1);
             EXPECT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
                 << std::strerror(errno);
             ::close(listening);  // the socket file stays
             return -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(desktop.jsLog());
        fs::remove_all(desktop.vbLog());
        const int reader = c.place(desktop.jsLog());
        const fs::file_type placed = fs::status(desktop.jsLog()).type();
        deliverQuietly();
        EXPECT_EQ(fs::status(desktop.jsLog()).type(), placed);
        expectLog(desktop.vbLog(), "", 1);
        if (reader >= 0) {
            char byte;
            EXPECT_LE(::read(reader, &byte, 1), 0) << "the pipe was given a block";
            ::close(reader);
        }
    }
    fs::remove(desktop.jsLog());
    deliverQuietly();
    expectLog(desktop.jsLog(), "", 1);
}

TEST_F(LogFileFaults, AMissingDesktopFolderLosesBothBlocksAndCreatesNothing) {
    const fs::path gone = desktop.folder() / "gone";
    setenv("XDG_DESKTOP_DIR", gone.c_str(), 1);
    deliverQuietly();
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::is_empty(desktop.folder()));

    fs::create_directory(gone);
    deliverQuietly();
    expectLog(gone / "TracewellJS.log", "", 1);
    expectLog(gone / "TracewellVB.log", "", 1);
}

// A write that stops part-way, as on a full disk, for a stop at every kind
// of place: before the first byte, after it, in the middle, one byte short.
TEST_F(LogFileFaults, AShortWriteIsCutBackToTheEarlierContent) {
    const std::size_t size = blocks.js.size();
    for (std::size_t room : {std::size_t(0), std::size_t(1), size / 2, size - 1}) {
        SCOPED_TRACE("the disk takes " + std::to_string(room) + " of " + std::to_string(size) + " bytes");
        writeEarlier(desktop);
        std::vector<std::string> seen;
        const std::string jsLog = desktop.jsLog().string();
        platform::setAppendHookForTesting([&](std::string_view path, std::string_view block) {
            seen.emplace_back(block);
            platform::AppendFault fault;
            if (path == jsLog) fault.room = room;
            return fault;
        });
        deliverQuietly();
        platform::setAppendHookForTesting({});

        // The write was tried with the whole block, and none of it stayed.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(reliability::renumbered(seen[0]), reliability::renumbered(blocks.js));
        EXPECT_EQ(TempDesktop::read(desktop.jsLog()), earlierJs);
        expectLog(desktop.vbLog(), earlierVb, 1);

        deliverQuietly();
        expectLog(desktop.jsLog(), earlierJs, 1);
    }
}

// The same on a real full file system: a small tmpfs, filled up, on which the
// JavaScript log has room for only part of its block and the VBScript log
// for all of it. Needs root; skipped elsewhere.
TEST_F(LogFileFaults, AFullDiskLeavesNoPartOfABlockBehind) {
    if (!privateMounts()) GTEST_SKIP() << "mounting a small file system needs root";
    const fs::path disk = desktop.folder() / "small-disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    setenv("XDG_DESKTOP_DIR", disk.c_str(), 1);

    // The file system hands out whole pages: the JavaScript log's last page
    // keeps 64 bytes free, less than its block; the VBScript log's keeps
    // almost a page, more than its block.
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    ASSERT_GT(blocks.js.size(), 64u);
    ASSERT_LT(blocks.vb.size(), page - 64);
    const std::string js(page - 64, 'j'), vb(32, 'v');
    TempDesktop::write(disk / "TracewellJS.log", js);
    TempDesktop::write(disk / "TracewellVB.log", vb);
    {
        const std::string chunk(1024, 'f');
        std::FILE* filler = std::fopen((disk / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        std::setvbuf(filler, nullptr, _IONBF, 0);
        while (std::fwrite(chunk.data(), 1, chunk.size(), filler) == chunk.size()) {}
        while (std::fwrite(chunk.data(), 1, 1, filler) == 1) {}
        std::fclose(filler);
    }
    std::FILE* probe = std::fopen((disk / "probe").c_str(), "wb");
    ASSERT_NE(probe, nullptr);
    std::setvbuf(probe, nullptr, _IONBF, 0);
    ASSERT_EQ(std::fwrite("x", 1, 1, probe), 0u) << "the file system is not full";
    std::fclose(probe);
    fs::remove(disk / "probe");

    deliverQuietly();
    EXPECT_EQ(TempDesktop::read(disk / "TracewellJS.log"), js);
    expectLog(disk / "TracewellVB.log", vb, 1);

    fs::remove(disk / "filler");
    deliverQuietly();
    expectLog(disk / "TracewellJS.log", js, 1);
}

}  // namespace
