#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/append_seam.h"
#include "recording/on_host_event.h"
#include "tests/support/temp_desktop.h"

namespace {

ListenerData userData;

void deliver(TypeId event, void* data = &userData) { onHostEvent(event, nullptr, 0, data); }

const std::string abcdJs = crlf({
    "// =======================================================",
    "var idAbcd = charIDToTypeID( \"Abcd\" );",
    "executeAction( idAbcd, undefined, DialogModes.NO );",
    "",
});

const std::string abcdVb = crlf({
    "REM =======================================================",
    "DIM objApp",
    "SET objApp = CreateObject(\"Lumavex.Application\")",
    "REM Use dialog mode 3 for show no dialogs",
    "DIM dialogMode",
    "dialogMode = 3",
    "DIM idAbcd",
    "idAbcd = objApp.CharIDToTypeID( \"Abcd\" )",
    "Call objApp.ExecuteAction( idAbcd, , dialogMode )",
    "",
});

TEST(Listener, EventWithoutDescriptorWritesOneBlockToEachLog) {
    TempDesktop desktop;
    deliver(fourCharCode("Abcd"));
    EXPECT_EQ(TempDesktop::read(desktop.jsLog()), abcdJs);
    EXPECT_EQ(TempDesktop::read(desktop.vbLog()), abcdVb);
}

TEST(Listener, NotificationEventsAndNullUserDataWriteNothing) {
    TempDesktop desktop;
    deliver(fourCharCode("Ntfy"));
    deliver(fourCharCode("Abcd"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(desktop.jsLog()));
    EXPECT_FALSE(std::filesystem::exists(desktop.vbLog()));
}

TEST(Listener, BlocksFollowEarlierContentByteForByte) {
    TempDesktop desktop;
    const std::string earlier = "earlier\r\ncontent \xC3\xA9 without a final line end";
    TempDesktop::write(desktop.jsLog(), earlier);
    deliver(fourCharCode("Abcd"));
    deliver(fourCharCode("Abcd"));
    EXPECT_EQ(TempDesktop::read(desktop.jsLog()), earlier + abcdJs + abcdJs);
    EXPECT_EQ(TempDesktop::read(desktop.vbLog()), abcdVb + abcdVb);
}

// Sets or unsets one environment variable for as long as it lives.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvironmentSetting() {
        if (before_) setenv(name_, before_->c_str(), 1);
        else unsetenv(name_);
    }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

TEST(Listener, WithoutADesktopNoLogIsWritten) {
    TempDesktop desktop;
    const auto previous = std::filesystem::current_path();
    // Unset, and set but empty: neither names a folder.
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(value ? "empty" : "unset");
        {
            EnvironmentSetting noDesktop("XDG_DESKTOP_DIR", value);
            EnvironmentSetting noHome("HOME", value);
            // The working folder is where a relative fallback path would land.
            std::filesystem::current_path(desktop.folder());
            deliver(fourCharCode("Abcd"));
            std::filesystem::current_path(previous);
        }
        EXPECT_TRUE(std::filesystem::is_empty(desktop.folder()));
    }
    // The desktop back, the next event is written as ever.
    deliver(fourCharCode("Abcd"));
    EXPECT_EQ(TempDesktop::read(desktop.jsLog()), abcdJs);
    EXPECT_EQ(TempDesktop::read(desktop.vbLog()), abcdVb);
}

// An event looks the desktop up once for both its blocks: a desktop moved
// between the two appends has them both where the event found it, and the
// next event's in its new place.
TEST(Listener, EachEventFollowsTheDesktopWhereItIsThen) {
    TempDesktop before;
    TempDesktop moved;
    EnvironmentSetting desktop("XDG_DESKTOP_DIR", before.folder().c_str());
    platform::setAppendHookForTesting([&](std::string_view, std::string_view) {
        setenv("XDG_DESKTOP_DIR", moved.folder().c_str(), 1);
        return platform::AppendFault{};
    });
    deliver(fourCharCode("Abcd"));
    platform::setAppendHookForTesting({});
    EXPECT_EQ(TempDesktop::read(before.jsLog()), abcdJs);
    EXPECT_EQ(TempDesktop::read(before.vbLog()), abcdVb);
    EXPECT_FALSE(std::filesystem::exists(moved.jsLog()));
    EXPECT_FALSE(std::filesystem::exists(moved.vbLog()));

    deliver(fourCharCode("Abcd"));
    EXPECT_EQ(TempDesktop::read(moved.jsLog()), abcdJs);
    EXPECT_EQ(TempDesktop::read(moved.vbLog()), abcdVb);
}

// A desktop whose path with a log's name is longer than the system opens
// loses both blocks, and nothing is written anywhere else.
TEST(Listener, ADesktopPathTooLongToOpenLosesTheBlocks) {
    TempDesktop desktop;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(desktop.folder());
    const std::string tooLong = desktop.folder().string() + "/" + std::string(8000, 'd');
    EnvironmentSetting longDesktop("XDG_DESKTOP_DIR", tooLong.c_str());
    deliver(fourCharCode("Abcd"));
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_empty(desktop.folder()));
}

TEST(Listener, AnUnwritableLogLosesTheBlockAndNothingElse) {
    TempDesktop desktop;
    std::filesystem::create_directory(desktop.jsLog());  // a folder where the log should be
    deliver(fourCharCode("Abcd"));
    EXPECT_EQ(TempDesktop::read(desktop.vbLog()), abcdVb);
    std::filesystem::remove(desktop.jsLog());
    deliver(fourCharCode("Abcd"));
    EXPECT_EQ(TempDesktop::read(desktop.jsLog()), abcdJs);
}

}  // namespace
