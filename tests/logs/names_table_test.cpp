// The names table of script --names: its reader (quoted ids, runtime names,
// comments, an id named twice, bad lines) and the names a combined script
// takes from it (cleaned, unique, never a script's own name, never code).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/logs/combined_script.h"
#include "tools/logs/names_table.h"

namespace {

using namespace logs;
using simhost::Descriptor;
using simhost::Reference;
using simhost::ReferenceElement;
using simhost::Value;

std::string utf8(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text) out += unit < 0x80 ? char(unit) : '?';
    return out;
}

std::string errorOf(const std::string& text) {
    try {
        parseNamesText(text, "names.txt");
        return "no error";
    } catch (const NamesTableError& e) {
        return e.what();
    }
}

TEST(NamesTable, ReadsAnIdAndANamePerLineInEveryForm) {
    const std::string text =
        "\xEF\xBB\xBF# readable names\r\n"
        "\r\n"
        "Lyr\tLayer\r\n"                         // a code without its trailing blank
        "  GsnB    Gaussian Blur   # the filter\r\n"  // the name is the rest of the line, up to a comment
        "\"a b \"\t\"Two  words\"\n"             // quoted: blanks kept
        "\"#Pxl\" Pixels\n"                      // quoted, or it would be a comment
        "ab#c Hash\n"                            // '#' after no blank is the id's own
        "pixelScaleFactor  Pixel scale\n"        // a runtime name
        "\"q\\\"\\\\\\t\\x41\" \"say \\\"hi\\\"\"\n"  // escapes
        "Fill F\xC3\xBCllung#1\n"                // UTF-8, '#' after no blank is the name's
        "last\tno line end";
    const NamesTable table = parseNamesText(text, "names.txt");
    const std::pair<std::u16string, const char*> cases[] = {
        {u"Lyr ", "Layer"},
        {u"Lyr", "Layer"},
        {u"GsnB", "Gaussian Blur"},
        {u"a b ", "Two  words"},
        {u"a b", "Two  words"},
        {u"#Pxl", "Pixels"},
        {u"ab#c", "Hash"},
        {u"pixelScaleFactor", "Pixel scale"},
        {u"q\"\\\tA", "say \"hi\""},
        {u"Fill", "F?llung#1"},
        {u"last", "no line end"},
        {u"a", nullptr},
        {u"lyr", nullptr},  // case counts, as in the log
        {u"# readable", nullptr},
    };
    for (const auto& [id, name] : cases) {
        const std::u16string* found = table.find(id);
        if (!name) EXPECT_EQ(found, nullptr) << utf8(id);
        else if (!found) ADD_FAILURE() << utf8(id) << " has no name";
        else EXPECT_EQ(utf8(*found), name) << utf8(id);
    }
}

TEST(NamesTable, AnIdNamedTwiceIsAnErrorNamingBothLines) {
    EXPECT_EQ(errorOf("Lyr Layer\n# more\nGsnB Blur\n\"Lyr \"\tLevel\n"),
              "names.txt:4: \"Lyr \" is named a second time, \"Level\"; line 1 names it \"Layer\" (one name per id)");
    EXPECT_EQ(errorOf("a\\b x\nRds Radius\nRds Radius\n"),
              "names.txt:3: \"Rds\" is named a second time, \"Radius\"; line 2 names it \"Radius\" (one name per id)");
}

TEST(NamesTable, ABadLineIsAnErrorWithFileAndLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"Lyr Layer\nGsnB\n", "2: not an id and a name (ID NAME): an id without a name (ID NAME)"},
        {"GsnB   # a blur\n", "1: not an id and a name (ID NAME): an id without a name (ID NAME)"},
        {"\"Lyr  Layer\n", "1: not an id and a name (ID NAME): a quote that is not closed"},
        {"Lyr \"Layer\n", "1: not an id and a name (ID NAME): a quote that is not closed"},
        {"\"L\\q\" Layer\n", "1: not an id and a name (ID NAME): a backslash in quotes that is not \\\\, \\\", \\t, \\r, \\n or \\xHH"},
        {"\"L\\x4\" Layer\n", "1: not an id and a name (ID NAME): a backslash in quotes that is not \\\\, \\\", \\t, \\r, \\n or \\xHH"},
        {"\"\" Layer\n", "1: not an id and a name (ID NAME): an empty id"},
        {"Lyr \"\"\n", "1: not an id and a name (ID NAME): an empty name"},
        {"\"Lyr\"Layer\n", "1: not an id and a name (ID NAME): no blank between the quoted id and the name"},
        {"Lyr \"Layer\" x\n", "1: not an id and a name (ID NAME): more after the quoted name (a comment starts with a blank and '#')"},
        {"Lyr \"Layer\"#x\n", "1: not an id and a name (ID NAME): more after the quoted name (a comment starts with a blank and '#')"},
        {"L\"yr Layer\n", "1: not an id and a name (ID NAME): a quote inside an id that is not quoted (quote the whole id)"},
        {"Lyr Say \"hi\"\n", "1: not an id and a name (ID NAME): a quote inside a name that is not quoted (quote the whole name, a quote in it as \\\")"},
        {"Lyr La\x01yer\n", "1: not an id and a name (ID NAME): a control character (in quotes, \\xHH stands for it)"},
        {"Lyr La\ryer\n", "1: not an id and a name (ID NAME): a control character (in quotes, \\xHH stands for it)"},
        {"ok fine\nLyr \xC3(\n", "2: not an id and a name (ID NAME): it is not UTF-8 text"},
        {"\xFF\xFEL\0y\0", "1: not an id and a name (ID NAME): it is not UTF-8 text"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(errorOf(text), "names.txt:" + expected) << text;
}

// --- names in a combined script -------------------------------------------------

struct Steps {
    simhost::RuntimeIdRegistry ids;
    std::vector<ParsedBlock> blocks;

    void add(TypeId id, Descriptor d) {
        ParsedBlock block;
        block.ok = true;
        block.event.id = id;
        block.event.descriptor = std::move(d);
        blocks.push_back(std::move(block));
    }

    std::string script(ScriptKind kind, const std::string& table, bool parameters, bool inlineIds = false) const {
        const NamesTable names = parseNamesText(table, "names.txt");
        ScriptOptions options;
        options.kind = kind;
        options.parameters = parameters;
        options.inlineIds = inlineIds;
        if (!table.empty()) options.names = &names;
        std::string out;
        CombinedScript script(options, "log", "every block", [&](std::string_view text) { out += text; });
        for (std::size_t i = 0; i < blocks.size(); ++i)
            script.add(CombinedScript::render(options, i + 1, blocks[i], ids, Language::JavaScript));
        script.finish();
        return out;
    }
};

// A blur of a layer found by name, and a fill whose colour is an object.
Steps blurAndFill() {
    Steps s;
    s.add(fourCharCode("GsnB"), Descriptor{}
                            .add(fourCharCode("null"), Value::makeReference(Reference{}.add(ReferenceElement::makeName(fourCharCode("Lyr "), u"Sky"))))
                            .add(fourCharCode("Rds "), Value::makeUnitFloat(fourCharCode("#Pxl"), 2.5)));
    s.add(fourCharCode("FlLy"), Descriptor{}.add(fourCharCode("FlSt"), Value::makeObject(fourCharCode("FlSt"), Descriptor{}
        .add(fourCharCode("Colr"), Value::makeObject(fourCharCode("RGBC"), Descriptor{}.add(fourCharCode("RedV"), Value::makeFloat(212))))
        .add(fourCharCode("Opct"), Value::makeUnitFloat(fourCharCode("#Prc"), 62.5))))
        .add(s.ids.registerName("layerName"), Value::makeText(u"Back")));
    return s;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(NamesTableScripts, NamesVariablesParametersAndFunctionsAndCommentsEachStep) {
    const Steps s = blurAndFill();
    const std::string table =
        "GsnB Gaussian Blur\nLyr Layer\nRds Radius\n\"#Pxl\" Pixels\nFlLy Fill\nFlSt Fill\nColr Color\nRedV Red\n"
        "layerName Layer name\n";
    const std::string js = s.script(ScriptKind::JavaScript, table, true);
    for (const char* part : {
             "var idGaussianBlur = charIDToTypeID( \"GsnB\" );", "var idLayer = charIDToTypeID( \"Lyr \" );",
             "var idPixels = charIDToTypeID( \"#Pxl\" );", "var idLayername = stringIDToTypeID( \"layerName\" );",
             // the event and the key of one name: the later gets the suffix
             "var idFill = charIDToTypeID( \"FlLy\" );", "var idFill_2 = charIDToTypeID( \"FlSt\" );",
             "var idOpct = charIDToTypeID( \"Opct\" );",  // not in the table: its own name
             "// step 1: Gaussian Blur Layer by name \"Sky\": Radius=2.5 Pixels\r\n"
             "function step1_GaussianBlur( null_0, Radius, dialogMode ) {",
             "desc1.putUnitDouble( idRadius, idPixels, Radius );",
             "// step 2: Fill: Red=212, Opct=62.5 #Prc, Layer name=\"Back\"\r\n"
             "function step2_Fill( Fill_Color_Red, Fill_Opct, Layername, dialogMode ) {",
             "step2_Fill( 212.000000, 62.500000, \"Back\", DialogModes.NO );"})
        EXPECT_TRUE(contains(js, part)) << part << "\nin\n" << js;
    // Each id its own names in a function that declares its ids, too.
    const std::string inlined = s.script(ScriptKind::VBScript, table, false, true);
    for (const char* part : {"REM step 1: Gaussian Blur Layer by name \"Sky\": Radius=2.5 Pixels\r\nSub step1_GaussianBlur()",
                             "DIM idRadius\r\n", "idFill_2 = objApp.CharIDToTypeID( \"FlSt\" )"})
        EXPECT_TRUE(contains(inlined, part)) << part << "\nin\n" << inlined;
    // Without a table, no comment and the ids' own names.
    const std::string plain = s.script(ScriptKind::Python, "", false);
    EXPECT_FALSE(contains(plain, "# step 1")) << plain;
    EXPECT_TRUE(contains(plain, "def step1_GsnB( dialogMode = 3 ):")) << plain;
}

// A readable name is cleaned as any id's text, and it stays unique ignoring
// case against other readable names, the ids' own names and the scripts'.
TEST(NamesTableScripts, ReadableNamesAreCleanedAndStayUnique) {
    Steps s;
    s.add(fourCharCode("GsnB"), Descriptor{}
                            .add(fourCharCode("Rds "), Value::makeInteger(1))
                            .add(fourCharCode("Blur"), Value::makeInteger(2))
                            .add(fourCharCode("Wdth"), Value::makeInteger(3))
                            .add(fourCharCode("Hght"), Value::makeInteger(4))
                            .add(fourCharCode("Md  "), Value::makeInteger(5))
                            .add(fourCharCode("Nm  "), Value::makeInteger(6))
                            .add(fourCharCode("Angl"), Value::makeInteger(7)));
    const std::string table =
        "GsnB objApp\n"        // a function is step1_ and its name
        "Rds Blur\n"           // the name of another id, which comes later
        "Wdth size\nHght SIZE\n"  // two readable names of one name ignoring case
        "Md dialogMode\n"      // the scripts' own names
        "Nm \"id 2\"\n"        // would read as an id variable
        "Angl \" -#@^\"\n";    // cleaning leaves nothing: the id's own name
    const std::string js = s.script(ScriptKind::JavaScript, table, true);
    for (const char* part : {"function step1_objApp( Blur, Blur_2, size, SIZE_2, pdialogMode, pidtwo, Angl, dialogMode ) {",
                             "var idobjApp = charIDToTypeID( \"GsnB\" );", "var idBlur = charIDToTypeID( \"Rds \" );",
                             "var idBlur_2 = charIDToTypeID( \"Blur\" );", "var idsize = charIDToTypeID( \"Wdth\" );",
                             "var idSIZE_2 = charIDToTypeID( \"Hght\" );", "var iddialogMode = charIDToTypeID( \"Md  \" );",
                             "var ididtwo = charIDToTypeID( \"Nm  \" );", "var idAngl = charIDToTypeID( \"Angl\" );",
                             "// step 1: objApp: Blur=1, Blur=2, size=3, ...\r\n"})
        EXPECT_TRUE(contains(js, part)) << part << "\nin\n" << js;
}

// The script with every run of letters, digits and '_' as one "N": what
// it does apart from its names.
std::vector<std::string> skeleton(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string shape;
        for (const char c : line) {
            const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            if (!word) shape += c;
            else if (shape.empty() || shape.back() != 'N') shape += 'N';
        }
        out.push_back(std::move(shape));
    }
    return out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; at < text.size(); at = end + 2) {
        end = text.find("\r\n", at);
        out.push_back(text.substr(at, end - at));
    }
    return out;
}

// Names made to end a literal, a line or a comment: each becomes a name of
// letters, digits and '_', each comment stays one line of printable ASCII,
// and the script is the one without names but for its names, in every
// language.
TEST(NamesTableScripts, NoReadableNameLeavesItsNameOrItsComment) {
    const Steps s = blurAndFill();
    const std::string table =
        "GsnB \"x\\\" ); throw 1; //\"\n"
        "Lyr \"*/ alert(1) /*\"\n"
        "Rds \"a\\r\\nWScript.Echo \\\"pwned\\\" '\"\n"
        "\"#Pxl\" \"p\\nprint('pwned') #\"\n"
        "FlLy \"F\xC3\xBCllung \xE2\x80\xA8 \xF0\x9F\x98\x80\"\n"
        "RedV \"\\\\\\x00\"\n";
    for (const ScriptKind kind : {ScriptKind::JavaScript, ScriptKind::VBScript, ScriptKind::Python}) {
        const std::string prefix = kind == ScriptKind::JavaScript ? "// step " : kind == ScriptKind::VBScript ? "REM step " : "# step ";
        for (const bool inlineIds : {false, true}) {
            const std::string named = s.script(kind, table, true, inlineIds);
            std::vector<std::string> code;
            std::size_t comments = 0;
            for (const std::string& line : linesOf(named)) {
                for (const char c : line) ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "in\n" << named;
                if (line.rfind(prefix, 0) == 0) ++comments;
                else code.push_back(line);
            }
            EXPECT_EQ(comments, s.blocks.size()) << named;
            EXPECT_EQ(skeleton(code), skeleton(linesOf(s.script(kind, "", true, inlineIds)))) << named;
            for (const char* part : {" step1_x___throwone___(", "id__alert_one___ = ", "ida__WScript_Echo_pwned__ = ",
                                     "idp_print__pwned__ = ", " step2_F_llung___(", " FlSt_Colr___"})
                EXPECT_TRUE(contains(named, part)) << part << "\nin\n" << named;
        }
    }
}

}  // namespace
