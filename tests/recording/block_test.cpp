// A block is sized before it is written and its line feeds are widened in
// place, so every line end on disk must be CR LF whatever the line holds, and
// handing the list over must give the same bytes as lending it.
#include <gtest/gtest.h>

#include <string>

#include "recording/write_log.h"

namespace {

TEST(Block, LineFeedsInsideLinesBecomeLineEndsWhereverTheyStand) {
    LineList lines(ScriptLanguage::JavaScript);
    lines.appendPresetLine("plain", 0);
    lines.appendPresetLine("\nstarts", 1);
    lines.appendPresetLine("ends\n", 0);
    lines.appendPresetLine("a\n\nb\nc", 0);
    lines.appendPresetLine("\n", 0);
    lines.appendPresetLine("", 0);
    ScriptLine wide(0, ScriptLanguage::JavaScript);
    wide.append(Basix::String(u"\u4E2D\n\u00E9", -1));
    lines.appendLine(wide);

    const std::string expected =
        "// =======================================================\r\n"
        "plain\r\n"
        "    \r\nstarts\r\n"
        "ends\r\n\r\n"
        "a\r\n\r\nb\r\nc\r\n"
        "\r\n\r\n"
        "\r\n"
        "\xE4\xB8\xAD\r\n\xC3\xA9\r\n"
        "\r\n";
    EXPECT_EQ(encodeBlock(lines).view(), expected);
    EXPECT_EQ(encodeBlock(std::move(lines)).view(), expected);
    EXPECT_TRUE(lines.lines().empty());  // NOLINT: handed over
}

TEST(Block, AListWithoutLinesIsHeaderAndEmptyLine) {
    EXPECT_EQ(encodeBlock(LineList(ScriptLanguage::VBScript)).view(),
              "REM =======================================================\r\n\r\n");
}

}  // namespace
