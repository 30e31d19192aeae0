#include <clocale>
#include <cstdio>
#include <cstring>
#include <random>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "scriptgen/block_writer.h"
#include "scriptgen/declare_type_id.h"
#include "scriptgen/event_scripts.h"
#include "scriptgen/variable_names.h"
#include "tests/support/block_lines.h"

namespace {

std::string utf8(const Basix::String& text) {
    std::string out;
    text.encodeTo(out);
    return out;
}

std::vector<std::string> lines(BlockWriter& block) { return blockLines(block); }

// What one line holds once written by `write`, without its indentation.
template <class Write>
std::string lineOf(ScriptLanguage language, Write write) {
    BlockWriter block(language);
    block.startLine();
    write(block);
    block.endLine();
    return lines(block).back();
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(BlockWriter, ABlockIsHeaderLinesAndAnEmptyLineWithFourBlanksPerLevel) {
    for (const ScriptLanguage language : {ScriptLanguage::JavaScript, ScriptLanguage::VBScript}) {
        BlockWriter block(language);
        block.line("a");
        {
            const BlockWriter::Indent once(block);
            const BlockWriter::Indent twice(block);
            const BlockWriter::Indent thrice(block);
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
TEST(BlockWriter, StorageIsKeptBetweenEventsUpToACap) {
    const char* kept = nullptr;
    {
        BlockWriter block(ScriptLanguage::VBScript);
        block.reserve(64 * 1024);
        kept = block.bytes().data();
    }
    {
        BlockWriter block(ScriptLanguage::VBScript);
        EXPECT_EQ(block.bytes().data(), kept);
        EXPECT_EQ(block.bytes().size(), 61u);  // the header line alone
        block.reserve(BlockStorage::keptCapacity + 1);
    }
    BlockWriter block(ScriptLanguage::VBScript);
    EXPECT_LT(block.bytes().capacity(), BlockStorage::keptCapacity);
}

TEST(BlockWriter, NumbersAreTheCFormsInEveryLocale) {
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
        EXPECT_EQ(lineOf(ScriptLanguage::JavaScript, [&](BlockWriter& b) { b.floating(c.value); }), c.js);
        if (c.vb) {
            EXPECT_EQ(lineOf(ScriptLanguage::VBScript, [&](BlockWriter& b) { b.floating(c.value); }), c.vb);
        }
    }
    EXPECT_EQ(lineOf(ScriptLanguage::JavaScript,
                     [](BlockWriter& b) { b.integer(-7).text(" ").integer(std::numeric_limits<int32_t>::min()); }),
              "-7 -2147483648");
    if (commaLocale) std::setlocale(LC_ALL, "C");
}

// The "%lf" form the scripts promise, against the C runtime itself over
// random doubles and the magnitudes scripts hold, where rounding at the sixth
// decimal bites.
TEST(BlockWriter, DoublesMatchTheCRuntimesFixedForm) {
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
        ASSERT_EQ(lineOf(ScriptLanguage::JavaScript, [&](BlockWriter& b) { b.floating(value); }), expected)
            << "bits of value #" << i;
    }
}

TEST(BlockWriter, BooleansAreSpelledPerLanguage) {
    const auto both = [](BlockWriter& b) { b.boolean(true).boolean(false); };
    EXPECT_EQ(lineOf(ScriptLanguage::JavaScript, both), "truefalse");
    EXPECT_EQ(lineOf(ScriptLanguage::VBScript, both), "TrueFalse");
}

int numberOf(const Basix::String& name, std::size_t prefix) { return std::stoi(utf8(name).substr(prefix)); }

TEST(VariableNames, EachKindCountsOnItsOwnAndIdHasNoNumber) {
    Basix::String d1, d2, l1, r1, d3, id;
    newVariableName(VariableKind::desc, d1);
    newVariableName(VariableKind::desc, d2);
    newVariableName(VariableKind::list, l1);
    newVariableName(VariableKind::ref, r1);
    newVariableName(VariableKind::id, id);
    newVariableName(VariableKind::desc, d3);
    EXPECT_EQ(utf8(d1).substr(0, 4), "desc");
    EXPECT_EQ(numberOf(d2, 4), numberOf(d1, 4) + 1);
    EXPECT_EQ(numberOf(d3, 4), numberOf(d2, 4) + 1);
    EXPECT_EQ(utf8(l1).substr(0, 4), "list");
    EXPECT_EQ(utf8(r1).substr(0, 3), "ref");
    EXPECT_EQ(utf8(id), "id");

    Basix::String l2;
    newVariableName(VariableKind::list, l2);
    EXPECT_EQ(numberOf(l2, 4), numberOf(l1, 4) + 1);
}

TEST(DeclareTypeId, FourCharacterCodes) {
    struct Case {
        TypeId id;
        const char* js;
        const char* vbAssign;
    };
    const Case cases[] = {
        {0x41622D31, "var idAbone = charIDToTypeID( \"Ab-1\" );",
         "idAbone = objApp.CharIDToTypeID( \"Ab-1\" )"},
        {0x20202020, "var id = charIDToTypeID( \"    \" );", "id = objApp.CharIDToTypeID( \"    \" )"},
        {0x41004243, "var idA = charIDToTypeID( \"A\" );", "idA = objApp.CharIDToTypeID( \"A\" )"},
        {fourCharCode("  90"), "var idninezero = charIDToTypeID( \"  90\" );",
         "idninezero = objApp.CharIDToTypeID( \"  90\" )"},
        // Characters that cannot stand in an identifier become "_"; the text
        // stays one literal that evaluates to the code.
        {fourCharCode("a.b$"), "var ida_b_ = charIDToTypeID( \"a.b$\" );",
         "ida_b_ = objApp.CharIDToTypeID( \"a.b$\" )"},
        {fourCharCode("a\"\\;"), "var ida___ = charIDToTypeID( \"a\\\"\\\\;\" );",
         "ida___ = objApp.CharIDToTypeID( \"a\"\"\\;\" )"},
        {fourCharCode("a\nb\r"), "var ida_b_ = charIDToTypeID( \"a\\nb\\r\" );",
         "ida_b_ = objApp.CharIDToTypeID( \"a\" & Chr(10) & \"b\" & Chr(13) & \"\" )"},
    };
    for (const Case& c : cases) {
        EventScripts out;
        Basix::String name;
        declareTypeId(c.id, name, out);
        ASSERT_EQ(lines(out.js).size(), 1u);
        EXPECT_EQ(lines(out.js)[0], c.js);
        ASSERT_EQ(lines(out.vb).size(), 2u);
        EXPECT_EQ(lines(out.vb)[0], "DIM " + utf8(name));
        EXPECT_EQ(lines(out.vb)[1], c.vbAssign);
    }
}

TEST(DeclareTypeId, IndentsAtItsLevel) {
    EventScripts out;
    Basix::String name;
    const EventScripts::Nested once(out), twice(out);
    declareTypeId(0x41622D31, name, out);
    EXPECT_EQ(lines(out.js)[0], "        var idAbone = charIDToTypeID( \"Ab-1\" );");
    EXPECT_EQ(lines(out.vb)[0], "        DIM idAbone");
}

// VBScript names ignore case: 'ABCD' must not share the variable of 'Abcd'.
// An id that comes again gets its name again, and VBScript declares it once.
TEST(DeclareTypeId, IdsEqualIgnoringCaseKeepTheirOwnNames) {
    EventScripts out;
    Basix::String name;
    declareTypeId(fourCharCode("Abcd"), name, out);
    const EventScripts::Nested nested(out);
    declareTypeId(fourCharCode("Abcd"), name, out);
    declareTypeId(fourCharCode("ABCD"), name, out);
    declareTypeId(fourCharCode("ABCD"), name, out);
    EXPECT_EQ(lines(out.js), (std::vector<std::string>{
                             "var idAbcd = charIDToTypeID( \"Abcd\" );",
                             "    var idAbcd = charIDToTypeID( \"Abcd\" );",
                             "    var idABCD_2 = charIDToTypeID( \"ABCD\" );",
                             "    var idABCD_2 = charIDToTypeID( \"ABCD\" );",
                         }));
    EXPECT_EQ(lines(out.vb), (std::vector<std::string>{
                             "DIM idAbcd",
                             "idAbcd = objApp.CharIDToTypeID( \"Abcd\" )",
                             "    idAbcd = objApp.CharIDToTypeID( \"Abcd\" )",
                             "    DIM idABCD_2",
                             "    idABCD_2 = objApp.CharIDToTypeID( \"ABCD\" )",
                             "    idABCD_2 = objApp.CharIDToTypeID( \"ABCD\" )",
                         }));
}

// A code is four bytes: 0xC3A94142 is the units C3 A9 41 42, not the UTF-8
// character U+00E9 and "AB", which would be another code.
TEST(DeclareTypeId, ACodeIsFourBytesWrittenInAscii) {
    EventScripts out;
    Basix::String name;
    declareTypeId(0xC3A94142, name, out);
    EXPECT_EQ(lines(out.js)[0], "var id__AB = charIDToTypeID( \"\\u00C3\\u00A9AB\" );");
    EXPECT_EQ(lines(out.vb)[1], "id__AB = objApp.CharIDToTypeID( \"\" & ChrW(195) & \"\" & ChrW(169) & \"AB\" )");
}

}  // namespace
