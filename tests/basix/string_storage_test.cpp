// A String keeps one byte per unit until a unit above 0xFF arrives, knows
// when it is all ASCII, and scans text several units at a time. None of that
// may show: whatever the order of appends, the units and the UTF-8 are those
// of the same text built as plain UTF-16.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "basix/string.h"
#include "basix/text_scan.h"

namespace {

using Basix::String;

// UTF-8 of UTF-16 units, an unpaired surrogate as U+FFFD: the default encoding.
std::string referenceUtf8(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string utf8(const String& text) {
    std::string out;
    text.encodeTo(out);
    return out;
}

void expectText(const String& text, const std::u16string& expected) {
    EXPECT_EQ(text.units(), expected);
    EXPECT_EQ(text.length(), expected.size());
    EXPECT_EQ(utf8(text), referenceUtf8(expected));
    EXPECT_EQ(std::string(text.encode()), referenceUtf8(expected));
}

// Every special unit at every position of texts long enough to cross the
// scanners' chunk sizes (8, 16, 32 units) gives the same result as anywhere else.
TEST(StringStorage, SpecialUnitsAtEveryPositionEncodeAsUtf16Would) {
    const std::u16string specials[] = {u"\u00E9", u"\u00FF", u"\u2014", u"\xD83D\xDE00", u"\xD800",
                                       u"\xDC00", u"\x7F",   u"\n"};
    for (const std::u16string& special : specials) {
        for (std::size_t at = 0; at <= 40; ++at) {
            std::u16string units(at, u'a');
            units += special;
            units += std::u16string(40 - at, u'b');
            SCOPED_TRACE(testing::Message() << "unit " << int(special[0]) << " at " << at);
            expectText(String(units.data(), std::ptrdiff_t(units.size())), units);
            // Read as a host text is: written wide, then narrowed in place.
            String read;
            read.appendUnits(units.size(), [&](char16_t* room) {
                std::copy(units.begin(), units.end(), room);
                return units.size();
            });
            expectText(read, units);
        }
    }
}

// Appends of every kind in an order that switches the string from ASCII to
// Latin-1 to UTF-16 and past the local buffer; the reference is built alongside.
TEST(StringStorage, MixedAppendsMatchTheSameTextInUtf16) {
    String text;
    std::u16string reference;
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        expectText(text, reference);
    };
    text += "plain ascii literal, ";
    reference += u"plain ascii literal, ";
    check("literal");
    text.appendAscii("caf\xE9 ", 5);  // one byte per unit, 0xE9 included
    reference += u"caf\u00E9 ";
    check("Latin-1 bytes");
    text += "\xE2\x82\xAC";  // UTF-8 in a literal decodes
    reference += u"\u20AC";
    check("decoded literal");
    text += u'x';
    reference += u'x';
    const std::u16string wide(100, u'\u4E2D');
    text.appendUnits(wide.size() + 8, [&](char16_t* at) {
        std::copy(wide.begin(), wide.end(), at);
        return wide.size();
    });
    reference += wide;
    check("wide units past the local buffer");
    text += String("tail");
    reference += u"tail";
    check("string");

    String narrow;
    std::u16string narrowReference;
    for (int i = 0; i < 30; ++i) {
        narrow += "0123456789";
        narrowReference += u"0123456789";
    }
    narrow += u'\u00E9';
    narrowReference += u'\u00E9';
    expectText(narrow, narrowReference);
    narrow += u'\u0100';
    narrowReference += u'\u0100';
    expectText(narrow, narrowReference);
}

TEST(StringStorage, AppendsOfItselfAndCopiesAndMovesKeepTheText) {
    for (const std::u16string& start : {std::u16string(u"short"), std::u16string(200, u'q'),
                                       std::u16string(u"w\u4E2Dde")}) {
        String text(start.data(), std::ptrdiff_t(start.size()));
        text += text;
        const std::u16string expected = start + start;
        expectText(text, expected);

        String copy(text);
        String moved(std::move(text));
        expectText(copy, expected);
        expectText(moved, expected);
        EXPECT_TRUE(text.empty());  // NOLINT: a moved-from string is empty
        text = moved;
        moved = String("other");
        expectText(text, expected);
        expectText(moved, u"other");
    }
}

TEST(StringStorage, ClearedWideStringStartsAsciiAgain) {
    String text(u"\u4E2D\u6587", -1);
    text.clear();
    text += "abc";
    text.appendAscii("\xE9", 1);
    expectText(text, u"abc\u00E9");
    EXPECT_EQ(text, String(u"abc\u00E9", -1));
}

// A cleared string takes text of either width into the storage it has, so
// storage kept from one long text serves the next.
TEST(StringStorage, ClearedStringTakesWideUnitsInItsOwnStorage) {
    const std::u16string wide(300, u'\u4E2D');
    String text(std::string(700, 'n').c_str());
    const std::size_t storage = text.heapBytes();
    text.clear();
    text.appendUnits(wide.size(), [&](char16_t* at) {
        std::copy(wide.begin(), wide.end(), at);
        return wide.size();
    });
    expectText(text, wide);
    EXPECT_EQ(text.heapBytes(), storage);
}

// Every place of the first zero unit, in the thirty-two- and sixteen-unit
// steps and in the units after the last whole step.
TEST(TextScan, ZeroFreeRunEndsAtTheFirstZeroUnit) {
    for (std::size_t count : {0u, 1u, 15u, 16u, 17u, 40u, 70u}) {
        for (std::size_t zero = 0; zero <= count; ++zero) {
            std::vector<char16_t> units(count + 1, u'\uFF00');
            units[zero] = u'\0';
            if (zero + 1 < count) units[zero + 1] = u'\0';
            EXPECT_EQ(Basix::scan::zeroFreeRun(units.data(), count), zero) << count << " units";
        }
    }
}

}  // namespace
