/*
 * The string type is tested as a value: copies do not affect one another, lengths and zero ends
 * are honoured on every way in, and each kind of assignment and append gives the expected units.
 */
#include <gtest/gtest.h>

#include <string>

#include "basix/string.h"

namespace {

using Basix::String;

std::string bytes(const String& s) { return s.encode(); }

TEST(StringValue, CopiesAreIndependent) {
    String original("abc");
    // This pointer is held while the copies are edited and encoded, then read again: work on a
    // copy must neither change nor free the original's bytes.
    const char* originalBytes = original.encode();
    String copy = original;
    String assigned;
    assigned = original;

    copy += "d";
    copy.encode();
    assigned += u'X';
    EXPECT_EQ(bytes(original), "abc");
    EXPECT_STREQ(originalBytes, "abc");

    original = "1";
    EXPECT_EQ(bytes(copy), "abcd");
    EXPECT_EQ(bytes(assigned), "abcX");

    String moved = std::move(copy);
    EXPECT_EQ(bytes(moved), "abcd");
}

TEST(StringValue, UnitsWithLengthOrUpToZero) {
    const char16_t units[] = u"ab\0cd";
    EXPECT_EQ(String(units, -1).units(), u"ab");
    // Five units take in the zero in the middle, where -1 above stopped after "ab".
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
    // The length 2 takes only "de" from "def", hence no f in the result.
    text += String(u"def", 2);
    text.appendAscii("gh", 2);
    EXPECT_EQ(text.units(), u"abcdegh");

    text += text;  // appending itself reads the text from before the append
    EXPECT_EQ(text.units(), u"abcdeghabcdegh");
}

}  // namespace
