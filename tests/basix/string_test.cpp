#include <gtest/gtest.h>

#include <string>

#include "basix/string.h"

namespace {

using Basix::String;

std::string bytes(const String& s) { return s.encode(); }

TEST(StringValue, CopiesAreIndependent) {
    String original("abc");
    const char* originalBytes = original.encode();
    String copy = original;
    String assigned;
    assigned = original;

    copy += "d";
    copy.encode();
    assigned.replaceAll("b", "X");
    EXPECT_EQ(bytes(original), "abc");
    EXPECT_STREQ(originalBytes, "abc");

    original.print("%d", 1);
    EXPECT_EQ(bytes(copy), "abcd");
    EXPECT_EQ(bytes(assigned), "aXc");

    String moved = std::move(copy);
    EXPECT_EQ(bytes(moved), "abcd");
}

TEST(StringValue, UnitsWithLengthOrUpToZero) {
    const char16_t units[] = u"ab\0cd";
    EXPECT_EQ(String(units, -1).units(), u"ab");
    EXPECT_EQ(String(units, 5).units(), std::u16string(units, 5));
    EXPECT_EQ(String(units, 0).length(), 0u);
    EXPECT_EQ(String(units, -2).length(), 0u);  // only -1 means zero-ended
    EXPECT_EQ(String(nullptr, -1).length(), 0u);

    String decoded("previous");
    EXPECT_EQ(decoded.decode("ab\0cd", -1).units(), u"ab");
    EXPECT_EQ(decoded.decode("ab\0cd", 5).units(), std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(decoded.decode(nullptr, -1).length(), 0u);
}

TEST(StringValue, AssignAndAppend) {
    String text;
    text = "x\xC3\xA9";
    EXPECT_EQ(text.units(), u"x\u00E9");
    text = u"wide\0ignored";
    EXPECT_EQ(text.units(), u"wide");
    text = static_cast<const char*>(nullptr);
    EXPECT_TRUE(text.empty());

    text += String("a");
    text += "b";
    text += u'c';
    text.append(u"def", 2);
    text.appendAscii("gh", 2);
    EXPECT_EQ(text.units(), u"abcdegh");

    text += text;  // appending itself reads the text from before the append
    EXPECT_EQ(text.units(), u"abcdeghabcdegh");

    const String left("id");
    EXPECT_EQ((left + String("Kref")).units(), u"idKref");
    EXPECT_EQ((left + "\xE2\x82\xAC").units(), u"id\u20AC");
    EXPECT_EQ(left.units(), u"id");
}

TEST(StringValue, SubstrClampsToTheText) {
    const String text("abcdef");
    EXPECT_EQ(text.substr(1, 3).units(), u"bcd");
    EXPECT_EQ(text.substr(4, 100).units(), u"ef");
    EXPECT_EQ(text.substr(6, 1).length(), 0u);
    EXPECT_EQ(text.substr(99, 1).length(), 0u);
}

struct ReplaceCase {
    const char* text;
    const char* pattern;
    const char* replacement;
    std::size_t start;
    const char* expected;
    std::size_t count;
};

TEST(ReplaceAll, LeftToRightWithoutRescanning) {
    const ReplaceCase cases[] = {
        // The escape forms of the scripts insert the very text they replace.
        {"a\"b\"", "\"", "\\\"", 0, "a\\\"b\\\"", 2},
        {"a\\b", "\\", "\\\\", 0, "a\\\\b", 1},
        {"\"q\"", "\"", "\"\"", 0, "\"\"q\"\"", 2},
        {"aaa", "a", "aa", 0, "aaaaaa", 3},
        // Matches do not overlap and are taken from the left.
        {"aaaa", "aa", "b", 0, "bb", 2},
        {"aaa", "aa", "b", 0, "ba", 1},
        // Replacements that together form the pattern are not matched again.
        {"a-b-c", "-", "", 0, "abc", 2},
        {"ab--c", "-", "", 0, "abc", 2},
        {"xaab", "ab", "b", 0, "xab", 1},
        {"abab", "ab", "X", 2, "abX", 1},
        {"1\xE2\x82\xAC" "2", "\xE2\x82\xAC", "EUR", 0, "1EUR2", 1},
        {"my-key 2", "x", "y", 0, "my-key 2", 0},
        {"abc", "", "y", 0, "abc", 0},
        {"abc", "c", "y", 3, "abc", 0},
        {"abc", "c", "y", 99, "abc", 0},
        {"", "a", "b", 0, "", 0},
    };
    for (const ReplaceCase& c : cases) {
        String viaText(c.text);
        EXPECT_EQ(viaText.replaceAll(c.pattern, c.replacement, c.start), c.count) << c.text;
        EXPECT_EQ(bytes(viaText), c.expected) << c.text << " / " << c.pattern;

        String viaString(c.text);
        viaString.replaceAll(c.pattern, String(c.replacement), c.start);
        EXPECT_EQ(viaString, viaText);
    }
}

TEST(ReplaceAll, ReplacementMayBeTheStringItself) {
    String text("a-b");
    text.replaceAll("-", text);
    EXPECT_EQ(bytes(text), "aa-bb");
}

TEST(ReplaceAll, LongLineWithManyMatches) {
    // A line of a million units in which every other unit is replaced.
    std::string line;
    for (int i = 0; i < 500000; ++i) line += "a\"";
    String text(line.c_str());
    EXPECT_EQ(text.replaceAll("\"", "\\\""), 500000u);
    EXPECT_EQ(text.length(), 1500000u);
    EXPECT_EQ(bytes(text.substr(0, 6)), "a\\\"a\\\"");
    EXPECT_EQ(text[1499999], u'"');
}

}  // namespace
