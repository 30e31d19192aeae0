// The literal writers skip plain stretches many units at a time. Where in a
// text a character stands must not matter: a literal of "aaa" + c + "bbb" is
// the plain stretches around the form that c takes on its own, wherever c is,
// for narrow and wide text alike.
#include <gtest/gtest.h>

#include <string>

#include "forms/literals.h"
#include "tests/support/render_piece.h"

namespace {

using namespace forms;
using Writer = std::string (*)(const Basix::String&);

// The literal of `units` without its enclosing quotes.
std::string body(Writer write, const std::u16string& units) {
    const std::string text = write(Basix::String(units.data(), std::ptrdiff_t(units.size())));
    return text.substr(1, text.size() - 2);
}

TEST(LiteralPositions, EachCharacterTakesTheSameFormAtEveryPosition) {
    const Writer writers[] = {
        [](const Basix::String& text) { return renderPiece(JsLiteral{text}); },
        [](const Basix::String& text) { return renderPiece(VbTextLiteral{text}); },
        // The parts of a long text measure its JavaScript literal on the way,
        // which stops the walk at backslashes too.
        [](const Basix::String& text) {
            std::size_t jsLength = 2;
            return renderPiece(VbTextLiteral{text, 0, std::size_t(-1), 0, &jsLength});
        },
        [](const Basix::String& text) { return renderPiece(VbIdentifierLiteral{text}); }};
    // Escaped ones, and plain ones outside printable ASCII; the wide filler
    // makes the same texts wide.
    const std::u16string characters[] = {u"\"", u"\\", u"\r", u"\n", u"\t", u"\x7F", u"~",
                                         u" ",  u"\u00E9", u"\u2014", u"\u2028", u"\xD800"};
    for (const std::u16string& filler : {std::u16string(u"a"), std::u16string(u"\u4E2D")}) {
        for (Writer write : writers) {
            for (const std::u16string& c : characters) {
                const std::string alone = body(write, c + u"z");  // never ends in CR
                for (std::size_t at = 0; at <= 40; ++at) {
                    std::u16string before;
                    for (std::size_t i = 0; i < at; ++i) before += filler;
                    std::u16string after;
                    for (std::size_t i = at; i < 40; ++i) after += filler;
                    SCOPED_TRACE(testing::Message() << "unit " << int(c[0]) << " at " << at);
                    EXPECT_EQ(body(write, before + c + u"z" + after),
                              body(write, before) + alone + body(write, after));
                }
            }
        }
    }
}

}  // namespace
