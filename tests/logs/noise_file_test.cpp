/*
 * Feeds small noise files as text to the parser and compares one string per file: the event ids it
 * read, joined by commas, or the message of the error it threw. Both tests go through one helper,
 * so good and bad files are checked the same way. An error takes the place of the whole list, so
 * ids on good lines before the bad one do not show.
 */
#include <string>

#include <gtest/gtest.h>

#include "tools/logs/noise_file.h"

namespace {

using namespace logs;

std::string parsedOrError(const std::string& text) {
    try {
        std::string out;
        // The parser refuses a comma inside an id, so a comma in this text stands between two ids.
        for (const EventTarget& id : parseNoiseText(text, "noise.txt")) out += (out.empty() ? "" : ",") + shownTarget(id);
        return out;
    } catch (const NoiseFileError& e) {
        return std::string("error ") + e.what();
    }
}

TEST(NoiseFile, ReadsIdsCommentsAndBlankLines) {
    // '#' begins a comment at the start of a line or after a blank, so "#Prc" is dropped while
    // "ab#c" stays an id.
    const std::pair<std::string, std::string> cases[] = {
        {"slct:HstS\nRdrw\n", "slct:HstS,Rdrw"},
        {"\xEF\xBB\xBF# history steps\r\n\r\n  slct:HstS  # not layers\r\n\tMix \r\nlast", "slct:HstS,Mix,last"},
        {"#Prc\nab#c\n", "ab#c"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parsedOrError(text), expected) << text;
}

TEST(NoiseFile, ABadLineNamesFileAndLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"Rdrw\nslct HstS\n", "error noise.txt:2: not an event id (ID or ID:CLASS): a blank inside the id (one ID or ID:CLASS per line)"},
        {"# x\n\nslct,Hstn\n", "error noise.txt:3: not an event id (ID or ID:CLASS): a comma (one ID or ID:CLASS per line)"},
        {"slct:\n", "error noise.txt:1: not an event id (ID or ID:CLASS): the class after the colon is empty (ID or ID:CLASS)"},
        {":HstS\n", "error noise.txt:1: not an event id (ID or ID:CLASS): the event id before the colon is empty (ID or ID:CLASS)"},
        {"a:b:c\n", "error noise.txt:1: not an event id (ID or ID:CLASS): more than one colon (ID or ID:CLASS, one colon)"},
        {"ok\n\xC3(\n", "error noise.txt:2: not an event id (ID or ID:CLASS): it is not UTF-8 text"},
        {"a\x01" "b\n", "error noise.txt:1: not an event id (ID or ID:CLASS): a control character"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parsedOrError(text), expected) << text;
}

}  // namespace
