// Files by UTF-8 paths, and the help switches, as POSIX sees them: the
// bytes of a path are the name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sysio/command_line.h"
#include "sysio/files.h"

namespace {

TEST(Files, OpenAndLookUpAPathOfAnyCharacters) {
    const std::filesystem::path base = std::filesystem::path(testing::TempDir()) / "sysio \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80";
    std::filesystem::create_directories(base);
    const std::string folder = base.string();
    const std::string file = folder + "/\xE6\x97\xA5\xE6\x9C\xAC.log";
    {
        sysio::OpenFile out(sysio::openFile(file, "wb"));
        ASSERT_TRUE(out);
        std::fputs("x", out.get());
    }
    EXPECT_TRUE(sysio::pathExists(file));
    EXPECT_FALSE(sysio::isFolder(file));
    EXPECT_TRUE(sysio::isFolder(folder));
    EXPECT_EQ(sysio::utf8Path(sysio::fsPath(file)), file);
    EXPECT_TRUE(sysio::removeFile(file));
    EXPECT_FALSE(sysio::pathExists(file));
    EXPECT_EQ(sysio::openFile(file, "rb"), nullptr);
    std::filesystem::remove_all(base);
}

TEST(CommandLine, HelpSwitches) {
    EXPECT_TRUE(sysio::isHelpSwitch("--help"));
    EXPECT_TRUE(sysio::isHelpSwitch("-h"));
    // "/?" names a file here; only Windows, where no name holds '?', takes it for help.
    EXPECT_FALSE(sysio::isHelpSwitch("/?"));
    EXPECT_FALSE(sysio::isHelpSwitch("--helps"));
}

}  // namespace
