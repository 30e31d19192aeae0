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

// A long line is not copied: the block is built around it in its own
// storage. The bytes must be those of the ordinary way, line feeds included.
TEST(Block, ALongLineWithRoomToSpareCarriesTheBlockInItsOwnStorage) {
    for (const bool feeds : {false, true}) {
        LineList lines(ScriptLanguage::VBScript);
        lines.appendPresetLine("first", 0);
        ScriptLine longLine(1, ScriptLanguage::VBScript);
        longLine.text().reserve(300000);
        std::string expectedLong = "    ";
        for (int i = 0; i < 2000; ++i) {
            longLine.appendText("Chr(65) & Chr(66) & Chr(67) & Chr(68) & Chr(69) & Chr(70) & Chr(71)");
            expectedLong += "Chr(65) & Chr(66) & Chr(67) & Chr(68) & Chr(69) & Chr(70) & Chr(71)";
            if (feeds && i % 7 == 0) {
                longLine.appendText("\n");
                expectedLong += "\r\n";
            }
        }
        lines.appendLine(std::move(longLine));
        lines.appendPresetLine("last\n", 0);

        const std::string expected = "REM =======================================================\r\n"
                                     "first\r\n" + expectedLong + "\r\nlast\r\n\r\n\r\n";
        EXPECT_EQ(encodeBlock(lines).view(), expected);
        EXPECT_EQ(encodeBlock(std::move(lines)).view(), expected);
    }
}

TEST(Block, AListWithoutLinesIsHeaderAndEmptyLine) {
    EXPECT_EQ(encodeBlock(LineList(ScriptLanguage::VBScript)).view(),
              "REM =======================================================\r\n\r\n");
}

}  // namespace
