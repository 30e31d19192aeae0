/*
 * Checks the script literals built from UTF-16 text by encoding each result to a byte string and
 * comparing it with the exact source text expected in JavaScript and VBScript.
 */
#include <string>

#include <gtest/gtest.h>

#include "scriptgen/literals.h"

namespace {

std::string utf8(const Basix::String& text) {
    std::string out;
    text.encodeTo(out);
    return out;
}

TEST(Literals, EveryTextIsOneLiteralOfItsLanguage) {
    struct Case {
        std::u16string text;
        const char* js;
        const char* vb;
    };
    // In VB a carriage return that ends the text leaves "vbCr " with a trailing space and no
    // closing literal, while a final line feed or Chr(127) is followed by an empty one. The
    // unpaired surrogate 0xD800 becomes ChrW(55296), the same number in decimal.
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
        {u"x\u2028y\u2029", "\"x\\u2028y\\u2029\"", "\"x\u2028y\u2029\""},
        {u"\u00e9\U0001F600", "\"\u00e9\U0001F600\"", "\"\u00e9\U0001F600\""},
        {std::u16string(1, char16_t(0xD800)) + u"z", "\"\\uD800z\"", "\"\" & ChrW(55296) & \"z\""},
        {u"\"); executeAction(", "\"\\\"); executeAction(\"", "\"\"\"); executeAction(\""},
    };
    for (const Case& c : cases) {
        const Basix::String text(c.text.data(), std::ptrdiff_t(c.text.size()));
        Basix::String js, vb;
        appendJsLiteral(js, text);
        appendVbTextLiteral(vb, text);
        EXPECT_EQ(utf8(js), c.js);
        EXPECT_EQ(utf8(vb), c.vb);
    }
}

// Unlike the text form above, a return here becomes Chr(13), not vbCr, and is followed by an empty
// literal even at the end.
TEST(Literals, IdentifierTextsJoinEveryControlCharacterAsChr) {
    const std::u16string raw = u"a\"\r";
    Basix::String vb;
    appendVbIdentifierLiteral(vb, Basix::String(raw.data(), std::ptrdiff_t(raw.size())));
    EXPECT_EQ(utf8(vb), "\"a\"\"\" & Chr(13) & \"\"");
}

}  // namespace
