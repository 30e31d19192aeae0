// The default encoding must never lose a byte the host gives us and must only
// ever write valid UTF-8; the binary encoder must take every byte as it is.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "basix/encoder.h"
#include "basix/string.h"

namespace {

using Basix::Encoder;
using Basix::String;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string units;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure, not
// a dump of the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeDefault : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeDefault, GivesExpectedUnits) {
    const DecodeCase& c = GetParam();
    String text;
    // The length is passed explicitly, so a zero byte inside the text is decoded like any other.
    text.decode(c.bytes.data(), static_cast<std::ptrdiff_t>(c.bytes.size()));
    EXPECT_EQ(text.units(), c.units);
    // Construction from zero-ended text goes the same way.
    if (c.bytes.find('\0') == std::string::npos) {
        // This constructor stops at the first zero byte, so the case that holds one is kept away
        // from it by the check above.
        EXPECT_EQ(String(c.bytes.c_str()).units(), c.units);
    }
}

// A byte that does not belong to a valid sequence becomes one unit of its own value, and decoding
// resumes at the next byte: C3 C3 A9 gives 00C3 for the first lead, then 00E9 for the valid pair.
// Code points above FFFF become two units: F0 9F 98 80 is 1F600, and less 10000 that is F600,
// whose upper ten bits give D83D and lower ten DE00. Some literals are split, as in "\x82" "A",
// because a hex escape would otherwise take the A as another digit.
INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodeDefault,
    testing::Values(
        DecodeCase{"Ascii", "Ab-1 ~", u"Ab-1 ~"},
        DecodeCase{"TwoBytes", "\xC3\xA9", u"\u00E9"},
        DecodeCase{"ThreeBytes", "x\xE2\x82\xACy", u"x\u20ACy"},
        DecodeCase{"FourBytesBecomePair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        DecodeCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        DecodeCase{"LowestThreeAndFour", "\xE0\xA0\x80\xF0\x90\x80\x80", u"\u0800\xD800\xDC00"},
        DecodeCase{"StrayContinuation", "a\x80\xBF", u"a\x0080\x00BF"},
        DecodeCase{"LeadAtEnd", "caf\xE9", u"caf\x00E9"},
        DecodeCase{"TruncatedThenAscii", "\xE2\x82" "A", u"\x00E2\x0082" "A"},
        DecodeCase{"TruncatedFour", "\xF0\x9F\x98", u"\x00F0\x009F\x0098"},
        DecodeCase{"LeadThenLead", "\xC3\xC3\xA9", u"\x00C3\u00E9"},
        DecodeCase{"OverlongTwo", "\xC0\xAF\xC1\xBF", u"\x00C0\x00AF\x00C1\x00BF"},
        DecodeCase{"OverlongThree", "\xE0\x80\xAF", u"\x00E0\x0080\x00AF"},
        DecodeCase{"OverlongFour", "\xF0\x8F\xBF\xBF", u"\x00F0\x008F\x00BF\x00BF"},
        DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", u"\x00ED\x00A0\x0080"},
        DecodeCase{"AboveMaximum", "\xF4\x90\x80\x80", u"\x00F4\x0090\x0080\x0080"},
        DecodeCase{"NeverALead", "\xF5\x80\xFF", u"\x00F5\x0080\x00FF"},
        DecodeCase{"FourCharCodeHighBytes", "\xA9\xFF\xFEx", u"\x00A9\x00FF\x00FE" "x"},
        DecodeCase{"ZeroByteKeptWithLength", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return info.param.name; });

struct EncodeCase {
    const char* name;
    std::u16string units;
    std::string bytes;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class EncodeDefault : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeDefault, WritesUtf8) {
    const EncodeCase& c = GetParam();
    const String text(c.units.data(), static_cast<std::ptrdiff_t>(c.units.size()));
    // Text already in the output shows that encodeTo appends and does not replace.
    std::string out = "pre";
    text.encodeTo(out);
    EXPECT_EQ(out, "pre" + c.bytes);
    // encode() returns the string's own zero-ended bytes, a second way out that must agree with
    // encodeTo.
    EXPECT_EQ(std::string(text.encode()), c.bytes);
}

// A surrogate without its partner is written as EF BF BD, the UTF-8 of U+FFFD, one for each such
// unit. In D800 D83D DE00 the first unit is followed by another high surrogate, so it alone is
// replaced and the next two still form a pair. Case names become part of the test names, so they
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Utf8, EncodeDefault,
    testing::Values(
        EncodeCase{"Ascii", u"var id = 1;", "var id = 1;"},
        EncodeCase{"ByteValueUnit", u"\x0080\x00E9", "\xC2\x80\xC3\xA9"},
        EncodeCase{"ThreeBytes", u"a\u20AC", "a\xE2\x82\xAC"},
        EncodeCase{"HighestBmp", u"\xFFFF", "\xEF\xBF\xBF"},
        EncodeCase{"Pair", u"\xD83D\xDE00!", "\xF0\x9F\x98\x80!"},
        EncodeCase{"HighestPair", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
        EncodeCase{"HighAtEnd", u"a\xD800", "a\xEF\xBF\xBD"},
        EncodeCase{"HighThenAscii", u"\xD800z", "\xEF\xBF\xBDz"},
        EncodeCase{"HighThenHighThenLow", u"\xD800\xD83D\xDE00",
                   "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        EncodeCase{"LoneLow", u"\xDC00", "\xEF\xBF\xBD"},
        EncodeCase{"ReversedPair", u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return info.param.name; });

TEST(DefaultEncoding, ValidTextSurvivesTheRoundTrip) {
    // Holds sequences of one, two, three and four bytes, and U+FFFF, the last code point that fits
    // one unit.
    const std::string bytes = "id\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBF end";
    String text;
    text.decode(bytes.c_str());
    EXPECT_EQ(std::string(text.encode()), bytes);
}

// encode() is called again after each edit, so bytes kept from an earlier call would show up as a
// mismatch.
TEST(DefaultEncoding, EncodeIsZeroEndedAndFollowsEdits) {
    String text("abc");
    EXPECT_STREQ(text.encode(), "abc");
    text += "\xC3\xA9";
    EXPECT_STREQ(text.encode(), "abc\xC3\xA9");
    text.clear();
    EXPECT_STREQ(text.encode(), "");
}

TEST(BinaryEncoding, EveryByteIsOneUnitOfItsValue) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    String data;
    // The first byte is zero, so the length has to be given; a zero-ended read would stop at once.
    data.decode(bytes.data(), 256, Encoder::getBinary());
    // An ASSERT, so that a short result ends the test before the loop below indexes past its end.
    ASSERT_EQ(data.length(), 256u);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(data[b], b);
}

TEST(BinaryEncoding, ConstructionFromTextTakesBytesAsTheyAre) {
    // The same bytes read as UTF-8 would merge into one unit.
    EXPECT_EQ(String("\xC3\xA9", Encoder::getBinary()).units(), u"\x00C3\x00A9");
    // As UTF-8, C3 gives the bits 3 and A9 the bits 29, and 3 * 40 + 29 in hexadecimal is E9: one
    // unit where the binary encoder gives two.
    EXPECT_EQ(String("\xC3\xA9").units(), u"\u00E9");
}

}  // namespace
