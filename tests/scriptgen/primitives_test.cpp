/*
 * Checks the names that generated scripts give their variables and type ids, and the JavaScript
 * and VBScript lines that declare an id. The declaration tests make an EventScripts, pass it to
 * declareTypeId and compare the lines printed into its js and vb blocks. That object is the state
 * shared between calls: it carries the indentation and remembers which id holds which name, so the
 * order of calls decides who gets a suffix. The counters behind newVariableName take no such
 * object and run on from call to call.
 */
#include <clocale>
#include <cstdio>
#include <cstring>
#include <random>
#include <cmath>
#include <limits>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scriptgen/declare_type_id.h"
#include "scriptgen/event_scripts.h"
#include "scriptgen/variable_names.h"
#include "tests/support/block_lines.h"

namespace {

std::string utf8(const forms::Name& name) { return std::string(name.view()); }

std::vector<std::string> lines(const forms::Printer& block) { return blockLines(block); }


// Reads the digits after the prefix: "desc12" with prefix 4 gives 12. std::stoi throws when no
// digit follows, so a plain "id" must not be passed.
int numberOf(const forms::Name& name, std::size_t prefix) { return std::stoi(utf8(name).substr(prefix)); }

TEST(VariableNames, EachKindCountsOnItsOwnAndIdHasNoNumber) {
    const forms::Name d1 = newVariableName(VariableKind::desc);
    const forms::Name d2 = newVariableName(VariableKind::desc);
    const forms::Name l1 = newVariableName(VariableKind::list);
    const forms::Name r1 = newVariableName(VariableKind::ref);
    const forms::Name id = newVariableName(VariableKind::id);
    // Taken after a list, a ref and an id, so a counter shared between the kinds would leave a gap
    // between d2 and d3. Numbers are compared with one another because earlier calls in the
    // process may have moved the counts.
    const forms::Name d3 = newVariableName(VariableKind::desc);
    EXPECT_EQ(utf8(d1).substr(0, 4), "desc");
    EXPECT_EQ(numberOf(d2, 4), numberOf(d1, 4) + 1);
    EXPECT_EQ(numberOf(d3, 4), numberOf(d2, 4) + 1);
    EXPECT_EQ(utf8(l1).substr(0, 4), "list");
    EXPECT_EQ(utf8(r1).substr(0, 3), "ref");
    EXPECT_EQ(utf8(id), "id");

    const forms::Name l2 = newVariableName(VariableKind::list);
    EXPECT_EQ(numberOf(l2, 4), numberOf(l1, 4) + 1);
}

TEST(DeclareTypeId, FourCharacterCodes) {
    struct Case {
        TypeId id;
        const char* js;
        const char* vbAssign;
    };
    // 0x41622D31 is the bytes A, b, - and 1: the hyphen leaves no trace in the name and the digit
    // is spelled out, giving idAbone. Four spaces leave just the prefix. In 0x41004243 the zero
    // byte after A ends both name and literal, so B and C are not written.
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
        // A fresh object per case: two different codes in the table both expect ida_b_, and in a
        // shared object the second would get a suffix.
        EventScripts out;
        forms::Name name;
        name = declareTypeId(c.id, out);
        ASSERT_EQ(lines(out.js).size(), 1u);
        EXPECT_EQ(lines(out.js)[0], c.js);
        ASSERT_EQ(lines(out.vb).size(), 2u);
        EXPECT_EQ(lines(out.vb)[0], "DIM " + utf8(name));
        EXPECT_EQ(lines(out.vb)[1], c.vbAssign);
    }
}

TEST(DeclareTypeId, IndentsAtItsLevel) {
    EventScripts out;
    forms::Name name;
    // Each living Indent adds four spaces in both blocks, so two give eight.
    const EventScripts::Indent once(out), twice(out);
    name = declareTypeId(0x41622D31, out);
    EXPECT_EQ(lines(out.js)[0], "        var idAbone = charIDToTypeID( \"Ab-1\" );");
    EXPECT_EQ(lines(out.vb)[0], "        DIM idAbone");
}

// VBScript names ignore case: 'ABCD' must not share the variable of 'Abcd'.
// An id that comes again gets its name again, and VBScript declares it once.
TEST(DeclareTypeId, IdsEqualIgnoringCaseKeepTheirOwnNames) {
    EventScripts out;
    forms::Name name;
    name = declareTypeId(fourCharCode("Abcd"), out);
    const EventScripts::Indent nested(out);
    name = declareTypeId(fourCharCode("Abcd"), out);
    // Differs from Abcd by case alone, so it takes _2 in both twins, though JavaScript would tell
    // the names apart. JavaScript repeats var on each declaration; VBScript gets DIM the first
    // time and a bare assignment afterwards.
    name = declareTypeId(fourCharCode("ABCD"), out);
    name = declareTypeId(fourCharCode("ABCD"), out);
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

// An event of many ids, none announced ahead, grows its table while ids are
// added: every id declared again finds the name it was given, whether it
// took its cleaned name or a suffix, and VBScript declares none twice.
TEST(DeclareTypeId, IdsDeclaredAgainKeepTheirNamesAsTheTableGrows) {
    EventScripts out;
    std::vector<TypeId> codes;
    std::vector<std::string> names;
    std::set<std::string> folded;
    // Four spellings of one pair, 26 third letters and 6 fourth letters make 624 ids. Four ids at
    // a time fold to one name, so three of them need a suffix.
    for (const char* pair : {"ab", "aB", "Ab", "AB"})
        for (char c = 'a'; c <= 'z'; ++c)
            for (char d = 'c'; d <= 'h'; ++d) {
                const char text[5] = {pair[0], pair[1], c, d, 0};
                codes.push_back(fourCharCode(text));
                names.push_back(utf8(declareTypeId(codes.back(), out)));
                std::string lower = names.back();
                for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
                EXPECT_TRUE(folded.insert(lower).second) << names.back();
            }
    const std::size_t vbLines = lines(out.vb).size();
    // A first declaration writes DIM and an assignment, 1248 lines for 624 ids; the second pass
    // adds one assignment per id.
    ASSERT_EQ(vbLines, 2 * codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(utf8(declareTypeId(codes[i], out)), names[i]);
    const std::vector<std::string> again = lines(out.vb);
    ASSERT_EQ(again.size(), vbLines + codes.size());
    EXPECT_EQ(again.back(), names.back() + " = objApp.CharIDToTypeID( \"ABzh\" )");
}

// A code is four bytes: 0xC3A94142 is the units C3 A9 41 42, not the UTF-8
// character U+00E9 and "AB", which would be another code.
TEST(DeclareTypeId, ACodeIsFourBytesWrittenInAscii) {
    EventScripts out;
    forms::Name name;
    name = declareTypeId(0xC3A94142, out);
    // Each of the two bytes beyond ASCII becomes one underscore in the name and one escaped unit
    // in the text; C3 is 195 and A9 is 169 in VBScript.
    EXPECT_EQ(lines(out.js)[0], "var id__AB = charIDToTypeID( \"\\u00C3\\u00A9AB\" );");
    EXPECT_EQ(lines(out.vb)[1], "id__AB = objApp.CharIDToTypeID( \"\" & ChrW(195) & \"\" & ChrW(169) & \"AB\" )");
}

}  // namespace
