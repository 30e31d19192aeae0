#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "scriptgen/declare_type_id.h"
#include "scriptgen/line_list.h"
#include "scriptgen/script_line.h"
#include "scriptgen/variable_names.h"

namespace {

std::string utf8(const Basix::String& text) {
    std::string out;
    text.encodeTo(out);
    return out;
}

std::vector<std::string> lines(const LineList& list) {
    std::vector<std::string> out;
    for (const Basix::String& line : list.lines()) out.push_back(utf8(line));
    return out;
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(ScriptLine, StartsWithFourBlanksPerLevel) {
    EXPECT_EQ(utf8(ScriptLine(0, ScriptLanguage::JavaScript).text()), "");
    EXPECT_EQ(utf8(ScriptLine(3, ScriptLanguage::VBScript).text()), std::string(12, ' '));
}

TEST(ScriptLine, NumbersAreTheCFormsInEveryLocale) {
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
        {nan, "NaN", nullptr},
        {inf, "Infinity", nullptr},
        {-inf, "-Infinity", nullptr},
    };
    // A host that sets a locale with a decimal comma must not change the scripts.
    const bool commaLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    for (const Case& c : cases) {
        ScriptLine js(0, ScriptLanguage::JavaScript);
        EXPECT_EQ(utf8(js.appendDouble(c.value).text()), c.js) << c.js;
        if (c.vb) {
            ScriptLine vb(0, ScriptLanguage::VBScript);
            EXPECT_EQ(utf8(vb.appendDouble(c.value).text()), c.vb) << c.vb;
        }
    }
    ScriptLine integers(0, ScriptLanguage::JavaScript);
    integers.appendInteger(-7).appendText(" ").appendInteger(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(utf8(integers.text()), "-7 -2147483648");
    if (commaLocale) std::setlocale(LC_ALL, "C");
}

TEST(ScriptLine, BooleansAreSpelledPerLanguage) {
    ScriptLine js(0, ScriptLanguage::JavaScript);
    ScriptLine vb(0, ScriptLanguage::VBScript);
    EXPECT_EQ(utf8(js.appendBoolean(true).appendBoolean(false).text()), "truefalse");
    EXPECT_EQ(utf8(vb.appendBoolean(true).appendBoolean(false).text()), "TrueFalse");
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
        LineList js(ScriptLanguage::JavaScript), vb(ScriptLanguage::VBScript);
        Basix::String name;
        declareTypeId(c.id, name, js, vb, 0);
        ASSERT_EQ(lines(js).size(), 1u);
        EXPECT_EQ(lines(js)[0], c.js);
        ASSERT_EQ(lines(vb).size(), 2u);
        EXPECT_EQ(lines(vb)[0], "DIM " + utf8(name));
        EXPECT_EQ(lines(vb)[1], c.vbAssign);
    }
}

TEST(DeclareTypeId, IndentsAtItsLevel) {
    LineList js(ScriptLanguage::JavaScript), vb(ScriptLanguage::VBScript);
    Basix::String name;
    declareTypeId(0x41622D31, name, js, vb, 2);
    EXPECT_EQ(lines(js)[0], "        var idAbone = charIDToTypeID( \"Ab-1\" );");
    EXPECT_EQ(lines(vb)[0], "        DIM idAbone");
}

// VBScript names ignore case: 'ABCD' must not share the variable of 'Abcd'.
// An id that comes again gets its name again, and VBScript declares it once.
TEST(DeclareTypeId, IdsEqualIgnoringCaseKeepTheirOwnNames) {
    LineList js(ScriptLanguage::JavaScript), vb(ScriptLanguage::VBScript);
    Basix::String name;
    declareTypeId(fourCharCode("Abcd"), name, js, vb, 0);
    declareTypeId(fourCharCode("Abcd"), name, js, vb, 1);
    declareTypeId(fourCharCode("ABCD"), name, js, vb, 1);
    declareTypeId(fourCharCode("ABCD"), name, js, vb, 1);
    EXPECT_EQ(lines(js), (std::vector<std::string>{
                             "var idAbcd = charIDToTypeID( \"Abcd\" );",
                             "    var idAbcd = charIDToTypeID( \"Abcd\" );",
                             "    var idABCD_2 = charIDToTypeID( \"ABCD\" );",
                             "    var idABCD_2 = charIDToTypeID( \"ABCD\" );",
                         }));
    EXPECT_EQ(lines(vb), (std::vector<std::string>{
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
    LineList js(ScriptLanguage::JavaScript), vb(ScriptLanguage::VBScript);
    Basix::String name;
    declareTypeId(0xC3A94142, name, js, vb, 0);
    EXPECT_EQ(lines(js)[0], "var id__AB = charIDToTypeID( \"\\u00C3\\u00A9AB\" );");
    EXPECT_EQ(lines(vb)[1], "id__AB = objApp.CharIDToTypeID( \"\" & ChrW(195) & \"\" & ChrW(169) & \"AB\" )");
}

}  // namespace
