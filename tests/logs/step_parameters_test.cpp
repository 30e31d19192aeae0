// The parameters of a combined script's step and the script's ids declared
// once: names from the path of keys, clashes, what stays in the body, the
// keys --params picks, and the ids named across steps.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/logs/combined_script.h"
#include "tools/logs/step_parameters.h"

namespace {

using namespace logs;
using simhost::Descriptor;
using simhost::List;
using simhost::Reference;
using simhost::ReferenceElement;
using simhost::Value;

std::vector<std::string> namesOf(const Descriptor& d, const simhost::RuntimeIdRegistry& ids, const std::string& picks = "") {
    ParameterPicks p;
    std::string error;
    if (!picks.empty()) {
        EXPECT_TRUE(parseParameterPicks(picks, p, error)) << error;
    }
    const StepParameters parameters(d, ids, p);
    std::vector<std::string> names;
    for (const StepParameter& parameter : parameters.list()) names.push_back(parameter.name);
    return names;
}

// An event with a value of every kind a parameter takes, at every depth.
struct Fixture {
    simhost::RuntimeIdRegistry ids;
    Descriptor d;
    Fixture() {
        Descriptor colour;
        colour.add(fourCharCode("RedV"), Value::makeFloat(255)).add(fourCharCode("Grn "), Value::makeInteger(7));
        Descriptor fill;
        fill.add(fourCharCode("Colr"), Value::makeObject(fourCharCode("RGBC"), colour)).add(fourCharCode("Md  "), Value::makeEnumerated(fourCharCode("BlnM"), fourCharCode("Nrml")));
        List inner;
        inner.add(Value::makeInteger(1)).add(Value::makeText(u"x"));
        List items;
        items.add(Value::makeBoolean(true)).add(Value::makeList(inner)).add(Value::makeClass(fourCharCode("Lyr ")));
        Reference target;
        target.add(ReferenceElement::makeName(fourCharCode("Lyr "), u"Back"))
            .add(ReferenceElement::makeClass(fourCharCode("Dcmn")))
            .add(ReferenceElement::makeIndex(fourCharCode("Chnl"), 2))
            .add(ReferenceElement::makeEnumerated(fourCharCode("Dcmn"), fourCharCode("Ordn"), fourCharCode("Trgt")))
            .add(ReferenceElement::makeOffset(fourCharCode("Lyr "), -1))
            .add(ReferenceElement::makeIdentifier(fourCharCode("Lyr "), 12))
            .add(ReferenceElement::makeProperty(fourCharCode("Prpr"), fourCharCode("Nm  ")));
        d.add(fourCharCode("FlSt"), Value::makeObject(fourCharCode("FlSt"), fill))
            .add(fourCharCode("Lst "), Value::makeList(items))
            .add(fourCharCode("null"), Value::makeReference(target))
            .add(fourCharCode("Rds "), Value::makeUnitFloat(fourCharCode("#Pxl"), 2.5))
            .add(ids.registerName("radius"), Value::makeInteger(3))  // clashes with nothing: "radius"
            .add(ids.registerName("rds"), Value::makeInteger(4))     // "rds" is "Rds" ignoring case
            .add(fourCharCode("Rds2"), Value::makeInteger(5))                // "Rdstwo": digits are words
            .add(ids.registerName("idle"), Value::makeText(u"a"))    // would read as an id variable
            .add(ids.registerName("dialogMode"), Value::makeText(u"b"))
            .add(ids.registerName("step"), Value::makeBoolean(false))
            .add(fourCharCode("NaN "), Value::makeFloat(std::nan("")))
            .add(fourCharCode("Long"), Value::makeText(std::u16string(2000, u'\r')))
            .add(fourCharCode("Data"), Value{});
        d.entries.back().second.type = simhost::codes::rawData;
        d.entries.back().second.data = {1, 2, 3};
    }
};

TEST(StepParameters, NamesComeFromThePathOfKeysUniqueInTheFunction) {
    Fixture f;
    const std::vector<std::string> want = {
        "FlSt_Colr_RedV", "FlSt_Colr_Grn", "FlSt_Md", "Lst_0", "Lst_1_0", "Lst_1_1", "Lst_2",
        "null_0", "null_2", "null_3", "null_4", "null_5",  // a class or property element has no value
        "Rds", "radius", "rds_2", "Rdstwo", "pidle", "pdialogMode", "pstep",
        // NaN, a text past VBScript's one expression and raw data stay in the body
    };
    EXPECT_EQ(namesOf(f.d, f.ids), want);
}

TEST(StepParameters, PicksByKeyAtAnyDepthOrByPathFromTheTop) {
    Fixture f;
    struct Case {
        const char* picks;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"Rds", {"Rds"}},                                   // a code as typed, its blank left out
        {"rds", {"rds"}},                                   // a runtime name; case counts; unique among those picked
        {"Colr", {"FlSt_Colr_RedV", "FlSt_Colr_Grn"}},      // everything under a key
        {"RedV", {"FlSt_Colr_RedV"}},                       // at any depth
        {"FlSt.Colr.RedV", {"FlSt_Colr_RedV"}},             // one value by its path
        {"Colr.RedV", {}},                                  // a path starts at the top
        {"Lst.1", {"Lst_1_0", "Lst_1_1"}},                  // list items by index
        {"Lst.1.1,null.3", {"Lst_1_1", "null_3"}},          // and reference elements
        {"NaN ,Data,Nope", {}},                             // values that stay in the body; no such key
    };
    for (const Case& c : cases) EXPECT_EQ(namesOf(f.d, f.ids, c.picks), c.names) << c.picks;
}

// Each parameter stands in the put of its value, at whatever depth, and the
// main part passes what the value was.
TEST(StepParameters, EveryParameterStandsInItsPut) {
    Fixture f;
    ParsedBlock block;
    block.ok = true;
    block.event.id = fourCharCode("Mk  ");
    block.event.descriptor = f.d;
    ScriptOptions options;
    options.parameters = true;
    const CombinedScript::Step step = CombinedScript::render(options, 1, block, f.ids, Language::JavaScript);
    std::string body;
    std::vector<const std::string*> names;
    std::vector<std::string> texts;
    for (const StepIds::Id& id : step.ids) texts.push_back("id" + cleanedName(id.text));
    for (const std::string& text : texts) names.push_back(&text);
    replaceMarkers(body, step.function, names);
    for (const char* put : {"putDouble( idRedV, FlSt_Colr_RedV )", "putInteger( idGrn, FlSt_Colr_Grn )",
                            "putEnumerated( idMd, idBlnM, FlSt_Md )", "putBoolean( Lst_0 )", "putInteger( Lst_1_0 )",
                            "putString( Lst_1_1 )", "putClass( Lst_2 )", "putName( idLyr, null_0 )",
                            "putClass( idDcmn )", "putIndex( idChnl, null_2 )", "putEnumerated( idDcmn, idOrdn, null_3 )",
                            "putOffset( idLyr, null_4 )", "putIdentifier( idLyr, null_5 )",
                            "putUnitDouble( idRds, idPxl, Rds )", "putDouble( idNaN, NaN )"})
        EXPECT_NE(body.find(put), std::string::npos) << put << "\nin\n" << body;
    std::string call;
    replaceMarkers(call, step.call, names);
    EXPECT_EQ(call, "step1_Mk( 255.000000, 7, idNrml, true, 1, \"x\", idLyr, \"Back\", 2, idTrgt, -1, 12, 2.500000, 3, 4, 5, "
                    "\"a\", \"b\", false, DialogModes.NO );");
}

TEST(StepParameters, AKeyListWithAnEmptyKeyIsRefused) {
    for (const char* text : {"", ",", "Rds,", "a..b", "FlSt.", " "}) {
        ParameterPicks picks;
        std::string error;
        EXPECT_FALSE(parseParameterPicks(text, picks, error)) << text;
        EXPECT_NE(error.find("empty key"), std::string::npos) << error;
    }
}

TEST(StepParameters, ManyClashingNamesEachGetTheirOwnSuffix) {
    simhost::RuntimeIdRegistry ids;
    Descriptor d;
    // "Top_2" is a list item's before "top" and "TOP" clash with "Top".
    d.add(fourCharCode("Top "), Value::makeInteger(1))
        .add(ids.registerName("Top"), Value::makeList(List{}.add(Value::makeInteger(2)).add(Value::makeInteger(3)).add(Value::makeInteger(4))));
    d.add(ids.registerName("top"), Value::makeInteger(5)).add(ids.registerName("TOP"), Value::makeInteger(6));
    EXPECT_EQ(namesOf(d, ids), (std::vector<std::string>{"Top", "Top_0", "Top_1", "Top_2", "top_3", "TOP_4"}));
}

// Two steps of one script: an id's variable is declared once at the top,
// named by the first step to use it, and a later id of a clashing name gets
// the next suffix in every step that uses it.
TEST(CombinedScriptIds, DeclaredOnceAndNamedAcrossSteps) {
    simhost::RuntimeIdRegistry ids;
    ParsedBlock first;
    first.ok = true;
    first.event.id = fourCharCode("GsnB");
    first.event.descriptor = Descriptor{}.add(fourCharCode("Rds "), Value::makeText(u"\x01" "1\x02"));
    ParsedBlock second;
    second.ok = true;
    second.event.id = ids.registerName("rds");
    second.event.descriptor = Descriptor{}.add(fourCharCode("Rds "), Value::makeInteger(1)).add(ids.registerName("rds"), Value::makeInteger(2));
    second.dialogMode = DialogMode::error;

    struct Case {
        ScriptKind kind;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {ScriptKind::JavaScript,
         {"var idGsnB = charIDToTypeID( \"GsnB\" );\r\nvar idRds = charIDToTypeID( \"Rds \" );\r\n"
          "var idrds_2 = stringIDToTypeID( \"rds\" );\r\n\r\nfunction step1_GsnB( dialogMode ) {",
          "desc1.putString( idRds, \"\\x011\\x02\" );", "function step2_rds( dialogMode ) {\r\n"
          "    if ( dialogMode === undefined ) dialogMode = DialogModes.ERROR;",
          "desc1.putInteger( idRds, 1 );\r\n        desc1.putInteger( idrds_2, 2 );\r\n"
          "    executeAction( idrds_2, desc1, dialogMode );",
          "step1_GsnB( DialogModes.NO );\r\nstep2_rds( DialogModes.ERROR );\r\n"}},
        {ScriptKind::VBScript,
         {"DIM idGsnB\r\nidGsnB = objApp.CharIDToTypeID( \"GsnB\" )\r\nDIM idRds\r\n", "Sub step2_rds( dialogMode )",
          "Call objApp.ExecuteAction( idrds_2, desc1, dialogMode )", "Call step2_rds( 2 )\r\n"}},
        {ScriptKind::Python,
         {"def declareIds():\r\n    global idGsnB\r\n    idGsnB = objApp.CharIDToTypeID( \"GsnB\" )\r\n",
          "def step2_rds( dialogMode = 2 ):", "    declareIds()\r\n    step1_GsnB( 3 )\r\n    step2_rds( 2 )\r\n"}},
    };
    for (const Case& c : cases) {
        ScriptOptions options;
        options.kind = c.kind;
        std::string out;
        CombinedScript script(options, "log", "every block", [&](std::string_view text) { out += text; });
        script.add(CombinedScript::render(options, 1, first, ids, Language::JavaScript));
        script.add(CombinedScript::render(options, 2, second, ids, Language::JavaScript));
        script.finish();
        for (const std::string& line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << line << "\nin\n" << out;
        // Each id declared once, none in a function.
        for (const char* id : {"idGsnB =", "idRds =", "idrds_2 ="}) {
            const std::size_t at = out.find(id);
            EXPECT_NE(at, std::string::npos) << id;
            EXPECT_EQ(out.find(id, at + 1), std::string::npos) << id << "\nin\n" << out;
        }
        EXPECT_EQ(out.find('\x01'), std::string::npos) << "a marker left in\n" << out;
    }
}

}  // namespace
