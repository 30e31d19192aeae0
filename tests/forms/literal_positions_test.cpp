// The literal writers skip plain stretches many units at a time. Where in a
// text a character stands must not matter: a literal of "aaa" + c + "bbb" is
// the plain stretches around the form that c takes on its own, wherever c is,
// for narrow and wide text alike.
#include <gtest/gtest.h>

#include <cstdint>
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
        [](const Basix::String& text) { return renderPiece(VbIdentifierLiteral{text}); },
        // A long text's literals, written from its escape map.
        [](const Basix::String& text) {
            const EscapeMap escapes(text);
            return renderPiece(JsLiteral{text, 0, &escapes});
        },
        [](const Basix::String& text) {
            const EscapeMap escapes(text);
            std::size_t jsLength = 2;
            return renderPiece(VbTextLiteral{text, 0, std::size_t(-1), 0, &jsLength, &escapes});
        }};
    // Escaped ones, and plain ones outside printable ASCII; the wide filler
    // makes the same texts wide.
    const std::u16string characters[] = {u"\"", u"\\", u"\r", u"\n", u"\t", u"\x7F", u"~",
                                         u" ",  u"\u00E9", u"\u2014", u"\u2028", u"\xD800"};
    for (const std::u16string& filler : {std::u16string(u"a"), std::u16string(u"\u4E2D")}) {
        for (Writer write : writers) {
            for (const std::u16string& c : characters) {
                const std::string alone = body(write, c + u"z");  // never ends in CR
                for (std::size_t at = 0; at <= 70; ++at) {
                    std::u16string before;
                    for (std::size_t i = 0; i < at; ++i) before += filler;
                    std::u16string after;
                    for (std::size_t i = at; i < 70; ++i) after += filler;
                    SCOPED_TRACE(testing::Message() << "unit " << int(c[0]) << " at " << at);
                    EXPECT_EQ(body(write, before + c + u"z" + after),
                              body(write, before) + alone + body(write, after));
                }
            }
        }
    }
}

// A piece written into a room of exactly `length` bytes, with bytes past it
// that it must leave alone: the writers from the map store sixteen bytes at
// a time.
template <class Piece>
std::string renderExact(const Piece& piece, std::size_t length) {
    constexpr char untouched = '\x01';
    std::string buffer(length + 32, untouched);
    forms::Room room(buffer.data(), buffer.data() + length);
    piece.put(room);
    EXPECT_EQ(buffer.find_first_not_of(untouched, length), std::string::npos) << "wrote past its room";
    return buffer.substr(0, std::size_t(room.at() - buffer.data()));
}

// Escapes at scattered places of texts of every length around the map's
// words, narrow and wide: from the map, each literal and each part of one
// is what the walk that finds its stretches itself writes, the parts add up
// the JavaScript length alike, and no write leaves its exact room.
TEST(LiteralPositions, WritersFromTheMapWriteWhatTheScanWrites) {
    const char16_t escaped[] = {u'"', u'\\', u'\r', u'\n', u'\x01', u'\u00E9', u'\u2014', u'\xFFFF'};
    struct Part {
        std::size_t start, count;
    };
    const Part parts[] = {{0, std::size_t(-1)}, {0, 64}, {1, 63}, {15, 17}, {60, 10}, {63, 70}, {64, 64}, {100, 200}};
    uint32_t seed = 1;
    for (const char16_t wide : {u'a', u'\u4E2D'}) {
        for (std::size_t length = 0; length <= 200; ++length) {
            std::u16string units(length, u'x');
            if (length > 0) units[length / 2] = wide;
            for (char16_t& unit : units) {
                seed = seed * 1103515245 + 12345;
                if ((seed >> 16) % 9 == 0) unit = escaped[(seed >> 8) % std::size(escaped)];
            }
            const Basix::String text(units.data(), std::ptrdiff_t(units.size()));
            const EscapeMap escapes(text);
            SCOPED_TRACE(testing::Message() << "length " << length << ", filler " << int(wide));
            const std::string js = renderPiece(JsLiteral{text});
            EXPECT_EQ(renderExact(JsLiteral{text, js.size(), &escapes}, js.size()), js);
            for (const Part& part : parts) {
                SCOPED_TRACE(testing::Message() << "part " << part.start << "+" << part.count);
                std::size_t scanned = 0, mapped = 0;
                const std::string vb = renderPiece(VbTextLiteral{text, part.start, part.count, 0, &scanned});
                EXPECT_EQ(renderExact(VbTextLiteral{text, part.start, part.count, vb.size(), &mapped, &escapes},
                                      vb.size()),
                          vb);
                EXPECT_EQ(mapped, scanned);
            }
        }
    }
}

}  // namespace
