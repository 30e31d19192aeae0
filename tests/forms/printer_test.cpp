#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "forms/decimal_digits.h"
#include "forms/fixed_number.h"
#include "forms/name.h"
#include "forms/printer.h"

namespace {

using namespace forms;

// The last line a printer has written, without its line end.
std::string lastLine(const Printer& block) {
    std::string_view text = block.view();
    text.remove_suffix(2);
    return std::string(text.substr(text.rfind("\r\n") + 2));
}

// What one line holds once written from `pieces`, without its indentation.
template <class... Pieces>
std::string lineOf(ScriptLanguage language, const Pieces&... pieces) {
    Printer block(language);
    block.line(pieces...);
    return lastLine(block);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(Printer, ABlockIsHeaderLinesAndAnEmptyLineWithFourBlanksPerLevel) {
    for (const ScriptLanguage language : {ScriptLanguage::JavaScript, ScriptLanguage::VBScript}) {
        Printer block(language);
        block.line("a");
        {
            const Printer::Indent once(block);
            const Printer::Indent twice(block);
            const Printer::Indent thrice(block);
            block.line("b");
        }
        block.line("c");
        const std::string header = std::string(language == ScriptLanguage::JavaScript ? "//" : "REM") +
                                   " =======================================================\r\n";
        EXPECT_EQ(block.finish(), header + "a\r\n            b\r\nc\r\n\r\n");
    }
}

// A block's storage is kept for the next event up to a cap, and handed back
// to the system above it.
TEST(Printer, StorageIsKeptBetweenEventsUpToACap) {
    const char* kept = nullptr;
    {
        Printer block(ScriptLanguage::VBScript);
        block.expect(64 * 1024);
        kept = block.bytes().data();
    }
    {
        Printer block(ScriptLanguage::VBScript);
        EXPECT_EQ(block.bytes().data(), kept);
        EXPECT_EQ(block.bytes().size(), 61u);  // the header line alone
        block.expect(BlockStorage::keptCapacity + 1);
    }
    Printer block(ScriptLanguage::VBScript);
    EXPECT_LT(block.bytes().capacity(), BlockStorage::keptCapacity);
}

TEST(Printer, NumbersAreTheCFormsInEveryLocale) {
    struct Case {
        double value;
        const char* js;
        const char* vb;
    };
    const Case cases[] = {
        {50, "50.000000", "50.000000"},
        {0.1, "0.100000", "0.100000"},
        {-2.5, "-2.500000", "-2.500000"},
        {1e20, "100000000000000000000.000000", "100000000000000000000.000000"},
        {0.0078125, "0.007812", "0.007812"},  // ties round to even, as printf does
        {-0.0, "-0.000000", "-0.000000"},
        {999999.999999, "999999.999999", "999999.999999"},
        {-0.0000005, "-0.000000", "-0.000000"},
        {nan, "NaN", nullptr},
        {inf, "Infinity", nullptr},
        {-inf, "-Infinity", nullptr},
    };
    // A host that sets a locale with a decimal comma must not change the scripts.
    const bool commaLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    for (const Case& c : cases) {
        EXPECT_EQ(lineOf(ScriptLanguage::JavaScript, FixedNumber(c.value)), c.js);
        if (c.vb) {
            EXPECT_EQ(lineOf(ScriptLanguage::VBScript, FixedNumber(c.value)), c.vb);
        }
    }
    EXPECT_EQ(lineOf(ScriptLanguage::JavaScript,
                     Integer{-7}, " ", Integer{std::numeric_limits<int32_t>::min()}),
              "-7 -2147483648");
    if (commaLocale) std::setlocale(LC_ALL, "C");
}

// Six digits at a time, zeros first, for every value below a million: the
// pairs of a short decimal's two parts.
TEST(Printer, SixDigitsOfEveryValueBelowAMillion) {
    char expected[8], written[8];
    for (uint32_t value = 0; value < 1000000; ++value) {
        std::snprintf(expected, sizeof expected, "%06u", value);
        writeSixDigits(value, written);
        ASSERT_EQ(std::string_view(written, 6), expected) << value;
    }
}

// The "%lf" form the scripts promise, against the C runtime itself over
// random doubles and the magnitudes scripts hold, where rounding at the sixth
// decimal bites.
TEST(Printer, DoublesMatchTheCRuntimesFixedForm) {
    std::mt19937_64 random(20240601);
    char expected[400];
    for (int i = 0; i < 20000; ++i) {
        double value;
        if (i % 3 == 0) {
            const uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value)) continue;
        } else if (i % 3 == 1) {
            // Short decimals, the usual values, up to and past a million and
            // at a millionth and its neighbours, where rounding at the sixth
            // decimal bites.
            const double decimal = double(int64_t(random() % 4000000000000) - 2000000000000) / std::pow(10.0, double(random() % 8));
            value = random() % 4 == 0 ? std::nextafter(decimal, random() & 1 ? 1e300 : -1e300) : decimal;
        } else {
            value = std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 60));
            if (random() & 1) value = -value;
        }
        std::snprintf(expected, sizeof expected, "%f", value);
        ASSERT_EQ(lineOf(ScriptLanguage::JavaScript, FixedNumber(value)), expected)
            << "bits of value #" << i;
    }
}

TEST(Printer, BooleansAreSpelledPerLanguage) {
    for (const ScriptLanguage language : {ScriptLanguage::JavaScript, ScriptLanguage::VBScript}) {
        Printer block(language);
        block.line(block.boolean(true), block.boolean(false));
        EXPECT_EQ(lastLine(block), language == ScriptLanguage::JavaScript ? "truefalse" : "TrueFalse");
    }
}

// A piece that takes more than it says: the printer's own fault, which must
// be caught in every build type (this test runs in the optimised ones too)
// before a byte lands past the line's room. The event is then given up, and
// the block keeps only its earlier lines.
struct Overlong {
    std::size_t says, takes;
    std::size_t most() const { return says; }
    void put(Room& room) const {
        const std::string text(takes, 'x');
        room.copy(text);
    }
};

// And a formatter that writes past what it claimed.
struct Overreaching {
    std::size_t most() const { return 4; }
    void put(Room& room) const {
        room.write(2, [](char* at) {
            std::memcpy(at, "abc", 3);
            return at + 3;
        });
    }
};

TEST(Printer, ALineThatOutgrowsItsRoomIsCaughtAndNotKept) {
    Printer block(ScriptLanguage::JavaScript);
    block.line("kept");
    const std::string before(block.view());
    // The room of a line is its pieces' most and the line end: too small by
    // one byte, by a page and by more than the buffer holds.
    for (const std::size_t over : {std::size_t(1), std::size_t(4096), block.bytes().capacity() * 2}) {
        EXPECT_THROW(block.line("a", Overlong{3, 3 + 2 + over}), RoomExceeded) << over;
        EXPECT_EQ(block.view(), before);
    }
    EXPECT_THROW(block.line(Overreaching{}), RoomExceeded);
    EXPECT_EQ(block.view(), before);
    // A piece that takes what it says fits exactly, line end included.
    block.line(Overlong{5, 5});
    EXPECT_EQ(block.finish(), before + "xxxxx\r\n\r\n");
}

// A piece that writes another inside its own room, as the arguments of a
// put line do.
template <class Piece>
struct Within {
    const Piece& piece;
    std::size_t most() const { return piece.most(); }
    void put(Room& room) const { piece.put(room); }
};

// Integers are written by a table of digit pairs: every length, both signs,
// and the ends of the range, against the C runtime's "%d".
TEST(Printer, IntegersMatchTheCRuntimesDecimalForm) {
    std::vector<int32_t> values{0, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    for (int64_t power = 1; power <= 1000000000; power *= 10) {
        for (const int64_t v : {power - 1, power, power + 1, 2 * power - 1, 5 * power})
            if (v <= std::numeric_limits<int32_t>::max()) {
                values.push_back(int32_t(v));
                values.push_back(int32_t(-v));
            }
    }
    char expected[16];
    for (const int32_t value : values) {
        std::snprintf(expected, sizeof expected, "%d", value);
        const Integer integer{value};
        EXPECT_EQ(lineOf(ScriptLanguage::VBScript, integer, "|", integer), expected + std::string("|") + expected);
        // Inside a piece of several parts, in that piece's own room.
        EXPECT_EQ(lineOf(ScriptLanguage::JavaScript, Within<Integer>{integer}), expected);
    }
}

// A counted-up index is the integer formatted afresh: every step below a
// million (each carry up to a new digit among them) and the carries of the
// longer lengths.
TEST(Printer, AnIntegerCountedUpIsTheNextIntegersForm) {
    Integer counted{0};
    for (int32_t value = 1; value < 1000000; ++value) {
        counted.increment();
        ASSERT_EQ(counted.view(), Integer{value}.view()) << value;
    }
    for (const int32_t value : {9999999, 99999999, 999999999, 1999999999}) {
        Integer integer{value};
        integer.increment();
        EXPECT_EQ(lineOf(ScriptLanguage::VBScript, integer, "|"), std::string(Integer{value + 1}.view()) + "|");
    }
}

TEST(Name, IsItsBytesWithZeroPaddingToAWord) {
    Name name("idAbc");
    name.append("_12");
    EXPECT_EQ(name.view(), "idAbc_12");
    EXPECT_EQ(name.words(), 1u);
    name.append("x");
    EXPECT_EQ(name.words(), 2u);
    EXPECT_EQ(name.word(1), uint64_t('x'));
    // Cut at the longest name VBScript takes.
    Name longest(std::string(300, 'a'));
    EXPECT_EQ(longest.size(), maxNameLength);
    longest.append("b");
    EXPECT_EQ(longest.size(), maxNameLength);
}

}  // namespace
