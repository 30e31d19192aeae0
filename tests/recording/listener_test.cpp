#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "recording/on_host_event.h"
#include "tests/support/temp_desktop.h"

namespace {

int userData = 1;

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

TEST(Listener, WithoutADesktopTheLogsGoToTheDriveRootName) {
    TempDesktop scratch;
    unsetenv("XDG_DESKTOP_DIR");
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    unsetenv("HOME");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(scratch.folder());

    deliver(fourCharCode("Abcd"));

    std::filesystem::current_path(previous);
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
    // "C:\" directly followed by the name; on POSIX that is a file name of its own.
    EXPECT_EQ(TempDesktop::read(scratch.folder() / "C:\\TracewellJS.log"), abcdJs);
    EXPECT_EQ(TempDesktop::read(scratch.folder() / "C:\\TracewellVB.log"), abcdVb);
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
