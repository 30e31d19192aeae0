#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "forms/data_values.h"
#include "forms/literals.h"
#include "tests/support/render_piece.h"

namespace {

using namespace forms;

// The terms a VBScript expression joins: one more than its "&" outside literals.
std::size_t termsOf(const std::string& expression) {
    std::size_t terms = 1;
    bool inLiteral = false;
    for (const char c : expression) {
        if (c == '"') inLiteral = !inLiteral;
        else if (c == '&' && !inLiteral) ++terms;
    }
    return terms;
}

TEST(Literals, EveryTextIsOneLiteralOfItsLanguage) {
    struct Case {
        std::u16string text;
        const char* js;
        const char* vb;
    };
    const Case cases[] = {
        {u"", "\"\"", "\"\""},
        {u"Top", "\"Top\"", "\"Top\""},
        {u"Hi\r", "\"Hi\\r\"", "\"Hi\" & vbCr "},
        {u"\r", "\"\\r\"", "\"\" & vbCr "},
        {u"a\"b", "\"a\\\"b\"", "\"a\"\"b\""},
        {u"C:\\a", "\"C:\\\\a\"", "\"C:\\a\""},
        {u"a\r\nb", "\"a\\r\\nb\"", "\"a\" & vbCr & \"\" & vbLf & \"b\""},
        {u"a\r\n", "\"a\\r\\n\"", "\"a\" & vbCr & \"\" & vbLf & \"\""},
        {u"\t\x01\x7F", "\"\\x09\\x01\\x7F\"", "\"\" & Chr(9) & \"\" & Chr(1) & \"\" & Chr(127) & \"\""},
        {u"x\u2028y\u2029", "\"x\\u2028y\\u2029\"", "\"x\" & ChrW(8232) & \"y\" & ChrW(8233) & \"\""},
        // Every unit above 0x7F is escaped, so no log byte depends on a code
        // page; a character outside the BMP is its two surrogates.
        {u"Caf\u00e9", "\"Caf\\u00E9\"", "\"Caf\" & ChrW(233) & \"\""},
        {u"\u00e9\U0001F600", "\"\\u00E9\\uD83D\\uDE00\"",
         "\"\" & ChrW(233) & \"\" & ChrW(55357) & \"\" & ChrW(56832) & \"\""},
        {u"\u0414\u3041\"", "\"\\u0414\\u3041\\\"\"", "\"\" & ChrW(1044) & \"\" & ChrW(12353) & \"\"\"\""},
        {u"\u3041\\\"); pwned(); //", "\"\\u3041\\\\\\\"); pwned(); //\"",
         "\"\" & ChrW(12353) & \"\\\"\"); pwned(); //\""},
        {std::u16string(1, char16_t(0xD800)) + u"z", "\"\\uD800z\"", "\"\" & ChrW(55296) & \"z\""},
        {u"\"); executeAction(", "\"\\\"); executeAction(\"", "\"\"\"); executeAction(\""},
    };
    for (const Case& c : cases) {
        const Basix::String text(c.text.data(), std::ptrdiff_t(c.text.size()));
        const std::string js = renderPiece(JsLiteral{text});
        const std::string vb = renderPiece(VbTextLiteral{text});
        EXPECT_EQ(js, c.js);
        EXPECT_EQ(vb, c.vb);
        // One scan measures both literals exactly, and the VBScript parts
        // measure the JavaScript literal as they are written.
        const std::size_t terms = termsOf(vb);
        const LiteralMeasure measure = measureLiterals(text);
        EXPECT_TRUE(measure.complete);
        EXPECT_EQ(measure.vbTerms, terms) << vb;
        EXPECT_EQ(measure.jsLength, js.size()) << js;
        EXPECT_EQ(measure.vbLength, vb.size()) << vb;
        EXPECT_EQ(renderPiece(JsLiteral{text, measure.jsLength}), js);
        EXPECT_EQ(renderPiece(VbTextLiteral{text, 0, std::size_t(-1), measure.vbLength}), vb);
        std::size_t jsLength = 2;
        renderPiece(VbTextLiteral{text, 0, 2, 0, &jsLength});
        renderPiece(VbTextLiteral{text, 2, std::size_t(-1), 0, &jsLength});
        EXPECT_EQ(jsLength, js.size()) << js;
        // A scan that stops early still tells whether the literal is longer.
        EXPECT_TRUE(measureLiterals(text, terms).complete) << vb;
        if (terms > 1) {
            EXPECT_FALSE(measureLiterals(text, terms - 2).complete) << vb;
        }
    }
}

TEST(Literals, APartOfATextIsALiteralOfItsOwn) {
    const std::u16string raw = u"ab\u00e9\r";
    const Basix::String text(raw.data(), std::ptrdiff_t(raw.size()));
    EXPECT_EQ(renderPiece(VbTextLiteral{text, 0, 3}), "\"ab\" & ChrW(233) & \"\"");
    EXPECT_EQ(renderPiece(VbTextLiteral{text, 3, 100}), "\"\" & vbCr ");
}

// Every unit above 0x7F is joined in by its decimal code, whatever its
// number of digits, in both VBScript literals: alone, and where the walk
// takes it from a long text's map.
TEST(Literals, EveryUnitAboveAsciiIsChrWOfItsCode) {
    for (uint32_t code = 0x80; code <= 0xFFFF; ++code) {
        const char16_t unit = char16_t(code);
        const std::string expected = "\"\" & ChrW(" + std::to_string(code) + ") & \"\"";
        const Basix::String text(&unit, 1);
        ASSERT_EQ(renderPiece(VbTextLiteral{text}), expected) << code;
        ASSERT_EQ(renderPiece(VbIdentifierLiteral{text}), expected) << code;
        const EscapeMap escapes(text);
        std::size_t jsLength = 2;
        ASSERT_EQ(renderPiece(VbTextLiteral{text, 0, 1, 0, &jsLength, &escapes}), expected) << code;
    }
}

TEST(Literals, IdentifierTextsJoinControlsAsChrAndNonAsciiAsChrW) {
    const std::u16string raw = u"a\"\r\u00c3";
    const Basix::String text(raw.data(), std::ptrdiff_t(raw.size()));
    EXPECT_EQ(renderPiece(VbIdentifierLiteral{text}), "\"a\"\"\" & Chr(13) & \"\" & ChrW(195) & \"\"");
}

// Raw data values, whole or a part of them, with a line end after every
// breakEvery-th value in JavaScript; a part past the end is clipped.
TEST(DataValues, EachByteIsOneValueOfItsLanguage) {
    const Basix::String bytes = [] {
        Basix::String b;
        for (const unsigned char c : {0x00, 0x01, 0x7F, 0x80, 0xFF}) b += char16_t(c);
        return b;
    }();
    struct Case {
        std::size_t start, count, breakEvery;
        const char* js;
        const char* vb;
    };
    const Case cases[] = {
        {0, std::size_t(-1), 0, "0, 1, 127, 128, 255", "Chr(0) & Chr(1) & Chr(127) & ChrW(128) & ChrW(255)"},
        {0, std::size_t(-1), 2, "0, 1, \r\n127, 128, \r\n255", nullptr},
        {0, 2, 2, "0, 1\r\n", "Chr(0) & Chr(1)"},
        {3, 10, 0, "128, 255", "ChrW(128) & ChrW(255)"},
        {5, 1, 0, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(renderPiece(JsDataValues{bytes, c.start, c.count, c.breakEvery}), c.js);
        if (c.vb) {
            EXPECT_EQ(renderPiece(VbDataValues{bytes, c.start, c.count}), c.vb);
        }
    }
}

}  // namespace
