// A log as an editor saves it, decoded to the reader's one form: UTF-8 with
// CR LF line ends, the file's lines kept. Each file is also fed one byte and
// three bytes at a time, so a character, a surrogate pair or a CR LF cut
// between two reads of the file comes out whole.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "sysio/code_page.h"
#include "tools/logs/log_decoder.h"

namespace {

using logs::DecodeError;
using logs::LogDecoder;

struct Decoded {
    std::string text;
    // Counted from 1: the first line that ends in something other than CR LF, or 0 when no line
    // does. Two good lines and then "end\r" give 3.
    uint64_t otherLineEnd = 0;
    std::string otherLineEndName;
    // Empty when the file has the form its code page calls for, otherwise words on how it departs
    // from it.
    std::string departure;
};

// Runs one decoder over a whole file in the order it needs: detect, feed for each piece, finish,
// then the questions about what was met. piece must not be 0 while the file has bytes, or i would
// never advance; for an empty file the loop does not run.
Decoded decode(std::string_view file, uint32_t codePage, std::size_t piece) {
    LogDecoder decoder(codePage);
    Decoded out;
    // detect sees at most four bytes and gives the length of the byte-order mark, which is cut off
    // before feeding. UTF-16 recognised without a mark has to give 0 here, or the text would lose
    // its first characters.
    const std::size_t mark = decoder.detect(file.substr(0, 4));
    file.remove_prefix(mark);
    for (std::size_t i = 0; i < file.size(); i += piece) decoder.feed(file.substr(i, piece), out.text);
    // Whether a last CR stands alone, or a last character is cut short, is known only once no more
    // bytes can come, so finish may still add text or throw.
    decoder.finish(out.text);
    out.otherLineEnd = decoder.otherLineEnd();
    // The name is a null pointer when no other line end was met, and a std::string must not be
    // built from null.
    out.otherLineEndName = decoder.otherLineEndName() ? decoder.otherLineEndName() : "";
    out.departure = decoder.encodingDeparture();
    return out;
}

// Splits each unit by shifting, so the bytes do not depend on the byte order of the machine:
// U+00E9 becomes E9 00, or 00 E9 with bigEndian.
std::string utf16(std::u16string_view units, bool bigEndian, bool mark) {
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char16_t u : units) {
        const char high = char(u >> 8), low = char(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

// "é" and U+1F600 (a surrogate pair in UTF-16) inside a literal.
const std::string wanted = "// =\r\n    x = \"\xC3\xA9\xF0\x9F\x98\x80\";\r\nend\r\n";
const std::u16string units = u"// =\r\n    x = \"\u00E9\U0001F600\";\r\nend\r\n";

TEST(LogDecoder, EachFormGivesTheSameText) {
    struct Case {
        const char* what;
        std::string file;
        // With 0, plain UTF-8 counts as no departure. A UTF-8 mark or a UTF-16 form wins over a
        // given 1252.
        uint32_t codePage;
        std::string text;
        uint64_t otherLineEnd;
        const char* lineEndName;
        bool departs;
    };
    // E9 is é and 80 is the euro sign in code page 1252; in UTF-8 they become C3 A9 and E2 82 AC.
    const std::string cp1252 = "// =\r\n    x = \"\xE9\x80\";\r\nend\r\n";
    const Case cases[] = {
        {"CR LF", wanted, 0, wanted, 0, "", false},
        {"LF alone", "// =\n    x = \"\xC3\xA9\xF0\x9F\x98\x80\";\nend\n", 0, wanted, 1, "LF alone", false},
        {"a mix, CR alone on line 2", "// =\r\n    x = \"\xC3\xA9\xF0\x9F\x98\x80\";\rend\n", 0, wanted, 2, "CR alone", false},
        {"CR alone at the end", "// =\r\n    x = \"\xC3\xA9\xF0\x9F\x98\x80\";\r\nend\r", 0, wanted, 3, "CR alone", false},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + wanted, 1252, wanted, 0, "", true},
        {"UTF-16 LE with its mark", utf16(units, false, true), 0, wanted, 0, "", true},
        {"UTF-16 BE with its mark", utf16(units, true, true), 0, wanted, 0, "", true},
        {"UTF-16 LE without a mark", utf16(units, false, false), 1252, wanted, 0, "", true},
        {"UTF-16 BE without a mark, LF alone", utf16(u"// =\n    x = \"\u00E9\U0001F600\";\r\nend\r\n", true, false), 0, wanted,
         1, "LF alone", true},
        {"code page 1252", cp1252, 1252, "// =\r\n    x = \"\xC3\xA9\xE2\x82\xAC\";\r\nend\r\n", 0, "", false},
        {"code page 1252, LF alone", "// =\n    x = \"\xE9\x80\";\nend\n", 1252,
         "// =\r\n    x = \"\xC3\xA9\xE2\x82\xAC\";\r\nend\r\n", 1, "LF alone", false},
        {"code page 932, a character of two bytes", "// =\r\nx = \"\x93\xFA\";\r\n", 932, "// =\r\nx = \"\xE6\x97\xA5\";\r\n", 0, "",
         false},
        {"65001 is UTF-8", wanted, 65001, wanted, 0, "", false},
    };
    for (const Case& c : cases) {
        // A four-byte UTF-8 character cannot fit in a piece of one or three bytes, so both of
        // those runs cut it; the third run feeds the whole file uncut.
        for (std::size_t piece : {std::size_t(1), std::size_t(3), c.file.size()}) {
            SCOPED_TRACE(std::string(c.what) + ", fed " + std::to_string(piece) + " bytes at a time");
            const Decoded got = decode(c.file, c.codePage, piece);
            EXPECT_EQ(got.text, c.text);
            EXPECT_EQ(got.otherLineEnd, c.otherLineEnd);
            EXPECT_EQ(got.otherLineEndName, c.lineEndName);
            EXPECT_EQ(!got.departure.empty(), c.departs) << got.departure;
        }
    }
}

TEST(LogDecoder, BytesTheFormDoesNotHaveNameTheirLine) {
    struct Case {
        const char* what;
        std::string file;
        uint32_t codePage;
        uint64_t line;
        const char* says;
    };
    const Case cases[] = {
        {"a byte code page 1252 does not have", "// =\r\nok\r\nx\x81y\r\n", 1252, 3, "the byte 0x81 is not a character of code page 1252"},
        {"a low surrogate alone", utf16(u"// =\r\n\xDC00\r\n", false, true), 0, 2, "a low surrogate without its high one"},
        {"a high surrogate alone", utf16(u"// =\r\nab\xD800x\r\n", true, true), 0, 2, "a high surrogate without its low one"},
        {"an odd byte at the end", utf16(u"// =\r\nx", false, true) + "y", 0, 2, "the file ends inside a UTF-16 character"},
        {"a lead byte at the end", "// =\r\nx\x93", 932, 2, "the file ends inside a character of code page 932"},
    };
    for (const Case& c : cases) {
        for (std::size_t piece : {std::size_t(1), c.file.size()}) {
            SCOPED_TRACE(std::string(c.what) + ", fed " + std::to_string(piece) + " bytes at a time");
            try {
                // The text is dropped, as a DecodeError has to come from this call; getting past
                // it is the failure.
                decode(c.file, c.codePage, piece);
                ADD_FAILURE() << "decoded";
            } catch (const DecodeError& e) {
                EXPECT_EQ(e.line, c.line);
                EXPECT_NE(e.what.find(c.says), std::string::npos) << e.what;
            }
        }
    }
}

TEST(CodePage, Names) {
    struct Case {
        const char* name;
        uint32_t codePage;  // 0: refused
    };
    const Case cases[] = {
        {"1252", 1252}, {"cp1252", 1252}, {"CP1252", 1252}, {"windows-1252", 1252}, {"Windows-932", 932},
        {"utf-8", 65001}, {"UTF8", 65001},  {"", 0},          {"cp", 0},          {"12a", 0},
        {"windows1252", 0}, {"0", 0},       {"65536", 0},    {"latin1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused name gives no value, which value_or turns into the table's 0.
        EXPECT_EQ(sysio::codePageNamed(c.name).value_or(0), c.codePage);
    }
    EXPECT_THROW(sysio::CodePageDecoder(1), sysio::CodePageError);
}

}  // namespace
