// A path converted on its way to Windows must name the file it named, or
// nothing: every text either direction cannot carry exactly is refused, not
// mended into another name.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "sysio/utf16.h"

namespace {

struct Case {
    const char* name;
    std::string utf8;
    std::optional<std::u16string> units;  // none: the UTF-8 is refused
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Utf8ToUtf16 : public testing::TestWithParam<Case> {};

TEST_P(Utf8ToUtf16, KeepsEveryCharacterOrRefuses) {
    const Case& c = GetParam();
    EXPECT_EQ(sysio::utf16Of(c.utf8), c.units);
    // What comes through goes back to the same bytes.
    if (c.units) {
        EXPECT_EQ(sysio::utf8Of(*c.units), c.utf8);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Utf8ToUtf16,
    testing::Values(
        Case{"Empty", "", u""},
        Case{"Ascii", "C:\\Logs\\TracewellJS.log", u"C:\\Logs\\TracewellJS.log"},
        Case{"Latin", "C:\\Logs \xC3\xA9t\xC3\xA9", u"C:\\Logs \u00E9t\u00E9"},
        Case{"Polish", "\xC5\x81\xC3\xB3\x64\xC5\xBA", u"\u0141\u00F3d\u017A"},
        Case{"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
        Case{"EmojiIsOnePair", "\xF0\x9F\x98\x80 x", u"\xD83D\xDE00 x"},
        // The codec's lenient reading would turn each of these into some
        // other name: a byte of its own value, a code point it never had.
        Case{"Latin1Byte", "caf\xE9", std::nullopt},
        Case{"CutShort", "\xE6\x97", std::nullopt},
        Case{"Overlong", "\xC0\xAF", std::nullopt},
        Case{"EncodedSurrogate", "\xED\xA0\x80", std::nullopt},
        Case{"StrayContinuation", "a\x80", std::nullopt}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Utf16ToUtf8, AnUnpairedSurrogateIsRefusedNotReplaced) {
    EXPECT_EQ(sysio::utf8Of(std::u16string(u"a\xD83D")), std::nullopt);
    EXPECT_EQ(sysio::utf8Of(std::u16string(u"\xDE00" "a")), std::nullopt);
    EXPECT_EQ(sysio::utf8Of(std::u16string(u"\xD83D" "a\xDE00")), std::nullopt);
    EXPECT_EQ(sysio::utf8Of(std::u16string(u"\xD83D\xDE00")), std::optional<std::string>("\xF0\x9F\x98\x80"));
}

}  // namespace
