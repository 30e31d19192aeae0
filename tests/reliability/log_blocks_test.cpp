// The block checks that the sweeps and the fuzzers rely on: they accept every
// block the golden logs hold, and refuse a block torn at any byte or spoilt
// in the ways a broken writer would spoil it.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/reliability/log_blocks.h"
#include "tests/support/temp_desktop.h"

namespace {

namespace fs = std::filesystem;

struct GoldenLog {
    fs::path file;
    ScriptLanguage language;
};

// The file name's ending decides the language, and files with neither ending are left out.
std::vector<GoldenLog> goldenLogs() {
    std::vector<GoldenLog> logs;
    for (const auto& entry : fs::directory_iterator(fs::path(TRACEWELL_SOURCE_DIR) / "tests" / "golden")) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 7 && name.substr(name.size() - 7) == ".js.log")
            logs.push_back({entry.path(), ScriptLanguage::JavaScript});
        if (name.size() > 7 && name.substr(name.size() - 7) == ".vb.log")
            logs.push_back({entry.path(), ScriptLanguage::VBScript});
    }
    return logs;
}

TEST(LogBlocks, AcceptEveryGoldenBlockAndRefuseEveryTornOne) {
    const std::vector<GoldenLog> logs = goldenLogs();
    ASSERT_FALSE(logs.empty());
    for (const GoldenLog& log : logs) {
        SCOPED_TRACE(log.file.string());
        const auto blocks = reliability::splitLog(TempDesktop::read(log.file), log.language);
        ASSERT_TRUE(blocks);
        for (const std::string& block : *blocks) {
            // gainProblem rather than blockProblem, so the block also has to split into exactly
            // one.
            ASSERT_EQ(reliability::gainProblem(block, log.language), "");
            // Starts at 1 because an empty gain is accepted as an event that wrote nothing. Every
            // cut here lacks at least the final line feed.
            for (std::size_t cut = 1; cut < block.size(); ++cut)
                ASSERT_NE(reliability::gainProblem(block.substr(0, cut), log.language), "")
                    << "a block cut after " << cut << " bytes passed";
        }
    }
}

TEST(LogBlocks, RefuseSpoiltBlocks) {
    // The parenthesis inside the literal "a(b" has no partner, so the block passes only if
    // literals are kept out of the count.
    const std::string js = crlf({"// =======================================================",
                                 "var idAbcd = charIDToTypeID( \"Abcd\" );",
                                 "    var desc1 = new ActionDescriptor();",
                                 "    desc1.putString( idT, \"a(b\" );",
                                 "executeAction( idAbcd, desc1, DialogModes.NO );", ""});
    // The block must pass unspoilt, or the refusals below would prove nothing about the change
    // each one makes.
    ASSERT_EQ(reliability::gainProblem(js, ScriptLanguage::JavaScript), "");
    // Changes the first match in a copy, so each case starts from the good block. The searched
    // text must occur in it, since replace throws when given npos.
    auto spoilt = [&](const std::string& from, const std::string& to) {
        std::string text = js;
        text.replace(text.find(from), from.size(), to);
        return reliability::gainProblem(text, ScriptLanguage::JavaScript);
    };
    EXPECT_NE(spoilt("\"a(b\" );", "\"a(b );"), "") << "a literal left open";
    // The line feed lands inside a line, where the split at full line ends does not remove it.
    EXPECT_NE(spoilt("\"a(b\" );", "\"a\nb\" );"), "") << "a bare line feed";
    EXPECT_NE(spoilt("\"a(b\" );", "\"a(b\" ;"), "") << "a parenthesis left open";
    // Three spaces instead of four, which is no multiple of four.
    EXPECT_NE(spoilt("    var desc1", "   var desc1"), "") << "indentation off the levels";
    // The replacement is a valid statement, so only the call line check can refuse it.
    EXPECT_NE(spoilt("executeAction( idAbcd, desc1, DialogModes.NO );", "desc1.putInteger( idI, 1 );"), "")
        << "no call line at the end";
    // Both halves are well formed and split cleanly; the count of two is what fails.
    EXPECT_NE(reliability::gainProblem(js + js, ScriptLanguage::JavaScript), "") << "two blocks for one event";
}

}  // namespace
