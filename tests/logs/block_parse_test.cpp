// The block reader on blocks as a user leaves them after an edit: each edit
// alone and all together still read, with the edited values; and what an
// engine would refuse, or read as something else, is an error at its line
// and column.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "forms/bounds.h"
#include "tools/logs/block_parse.h"

namespace {

using namespace std::string_literals;
using logs::DialogMode;
using logs::Language;
using logs::ParsedBlock;

const std::string jsBlock =
    "// =======================================================\r\n"
    "var idSetV = charIDToTypeID( \"SetV\" );\r\n"
    "    var desc1 = new ActionDescriptor();\r\n"
    "    var idOpct = charIDToTypeID( \"Opct\" );\r\n"
    "    var idPrc = charIDToTypeID( \"#Prc\" );\r\n"
    "    desc1.putUnitDouble( idOpct, idPrc, 50.000000 );\r\n"
    "    var idCnt = charIDToTypeID( \"Cnt \" );\r\n"
    "    desc1.putInteger( idCnt, 3 );\r\n"
    "    var idNm = charIDToTypeID( \"Nm  \" );\r\n"
    "    desc1.putString( idNm, \"Sky\" );\r\n"
    "executeAction( idSetV, desc1, DialogModes.NO );\r\n"
    "\r\n";

const std::string vbBlock =
    "REM =======================================================\r\n"
    "DIM objApp\r\n"
    "SET objApp = CreateObject(\"Lumavex.Application\")\r\n"
    "REM Use dialog mode 3 for show no dialogs\r\n"
    "DIM dialogMode\r\n"
    "dialogMode = 3\r\n"
    "DIM idSetV\r\n"
    "idSetV = objApp.CharIDToTypeID( \"SetV\" )\r\n"
    "    DIM desc1\r\n"
    "    SET desc1 = CreateObject( \"Lumavex.ActionDescriptor\" )\r\n"
    "    DIM idOpct\r\n"
    "    idOpct = objApp.CharIDToTypeID( \"Opct\" )\r\n"
    "    DIM idPrc\r\n"
    "    idPrc = objApp.CharIDToTypeID( \"#Prc\" )\r\n"
    "    Call desc1.PutUnitDouble( idOpct, idPrc, 50.000000 )\r\n"
    "    DIM idCnt\r\n"
    "    idCnt = objApp.CharIDToTypeID( \"Cnt \" )\r\n"
    "    Call desc1.PutInteger( idCnt, 3 )\r\n"
    "    DIM idNm\r\n"
    "    idNm = objApp.CharIDToTypeID( \"Nm  \" )\r\n"
    "    Call desc1.PutString( idNm, \"Sky\" )\r\n"
    "Call objApp.ExecuteAction( idSetV, desc1, dialogMode )\r\n"
    "\r\n";

// Every occurrence of `from` replaced; none is a fault of the table.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Without this check a misspelled `from` would leave the block as it was, and the edit would
    // seem to read while testing nothing. The expectation does not stop the test; the text is then
    // returned unchanged.
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the block has no " << from;
    // The search goes on after the inserted text. Several edits put `from` back inside `to`, such
    // as a comment placed before `executeAction`, and searching from `at` again would find the
    // same word without end.
    for (; at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

// Replacements of one edit run in order, each on the result of the one before, so a later `from`
// may name text that an earlier `to` brought in.
struct Replacement {
    std::string from, to;
};

// What the block's event holds: its three values and the dialog mode.
struct Read {
    // The defaults are the values written in both blocks, so an empty `{}` in a table means the
    // edit must change nothing that is read.
    double opacity = 50;
    int32_t count = 3;
    std::u16string name = u"Sky";
    DialogMode mode = DialogMode::no;
};

// An edit is left out of the combined block when its text is already taken by another: once
// "50.000000" has become "4", the edits to other spellings of that number would find nothing to
// replace.
struct Edit {
    const char* what;
    std::vector<Replacement> replacements;
    // Which of the values the edit changes (the rest are the block's).
    Read read;
    // Taken into the block of all edits together.
    bool together = true;
};

// Parses the block and compares everything read with `want`. A failed ASSERT leaves only this
// function, so the caller goes on with its next edit; the trace prints the whole block to show
// which text failed.
void expectRead(const std::string& block, Language language, const Read& want, const std::string& what) {
    SCOPED_TRACE(what + ":\n" + block);
    // A new registry for each parse, so ids registered for one block cannot help the next one to
    // read.
    simhost::RuntimeIdRegistry ids;
    const ParsedBlock parsed = logs::parseBlock(block, language, ids);
    ASSERT_TRUE(parsed.ok) << "line " << parsed.errorLine << ", column " << parsed.errorColumn << ": " << parsed.error;
    EXPECT_EQ(parsed.event.id, fourCharCode("SetV"));
    // The pointer and then the entry count are asserted, not just expected, because the lines
    // below dereference the one and index by the other.
    ASSERT_TRUE(parsed.event.descriptor);
    const simhost::Descriptor& d = *parsed.event.descriptor;
    ASSERT_EQ(d.entries.size(), 3u);
    EXPECT_EQ(d.entries[0].first, fourCharCode("Opct"));
    EXPECT_EQ(d.entries[0].second.unit, fourCharCode("#Prc"));
    // NaN is unequal even to itself, so the edit that writes it needs its own check. The other
    // doubles are compared exactly.
    if (std::isnan(want.opacity)) EXPECT_TRUE(std::isnan(d.entries[0].second.number));
    else EXPECT_EQ(d.entries[0].second.number, want.opacity);
    EXPECT_EQ(d.entries[1].second.integer, want.count);
    EXPECT_EQ(d.entries[2].second.text, want.name);
    EXPECT_EQ(parsed.dialogMode, want.mode);
    // The first id, read on the way, is the one eventIdText reads alone.
    std::u16string first;
    // `eventIdText` finds the first id without a full parse. Both routes must give the same text,
    // or a caller of the quick one would see another event than the parser does.
    ASSERT_TRUE(logs::eventIdText(block, language, first));
    EXPECT_EQ(first, u"SetV");
    EXPECT_EQ(parsed.firstIdText, first);
    // A descriptor renamed has no number to count.
    EXPECT_EQ(parsed.counters[std::size_t(logs::Counter::desc)], block.find("desc1") != std::string::npos ? 1 : 0);
}

// Runs each edit on a fresh copy of `base`, so a failure points at one edit, and gathers those
// marked `together` in `all` to show that they do not disturb each other. `lastly` is applied only
// to the gathered block.
void readsEachEditAndAll(const std::string& base, Language language, const std::vector<Edit>& edits,
                         const std::vector<Replacement>& lastly) {
    std::string all = base;
    Read allRead;
    for (const Edit& edit : edits) {
        std::string block = base;
        for (const Replacement& r : edit.replacements) block = replaced(block, r.from, r.to);
        expectRead(block, language, edit.read, edit.what);
        if (!edit.together) continue;
        // Applied in table order to text already edited, so an edit must leave in place what later
        // ones look for. The statement spread over several lines still contains "Sky" in quotes,
        // which the edit of quotes and escapes then replaces.
        for (const Replacement& r : edit.replacements) all = replaced(all, r.from, r.to);
        // A field that differs from the defaults is one the edit changed, and only that is carried
        // over; copying the whole `Read` would reset what earlier edits set. If two edits change
        // the same field, the later one wins.
        const Read plain;
        if (edit.read.opacity != plain.opacity) allRead.opacity = edit.read.opacity;
        if (edit.read.count != plain.count) allRead.count = edit.read.count;
        if (edit.read.name != plain.name) allRead.name = edit.read.name;
        if (edit.read.mode != plain.mode) allRead.mode = edit.read.mode;
    }
    // Line ends last: the other edits find their lines by them.
    for (const Replacement& r : lastly) all = replaced(all, r.from, r.to);
    expectRead(all, language, allRead, "every edit together");
}

TEST(BlockParse, JavaScriptAsAUserEditsIt) {
    // Each helper starts from the block's values and changes one, so a table row names just what
    // its edit affects.
    auto opacity = [](double v) { Read r; r.opacity = v; return r; };
    auto count = [](int32_t v) { Read r; r.count = v; return r; };
    auto name = [](std::u16string v) { Read r; r.name = std::move(v); return r; };
    auto mode = [](DialogMode v) { Read r; r.mode = v; return r; };
    const std::vector<Edit> edits = {
        {"tabs for the indentation", {{"    ", "\t"}}, {}},
        {"blank lines and comments of every form",
         {{"executeAction", "// one more note\r\n\r\n/* a comment\r\n   over two lines */ executeAction"},
          {"var idCnt = charIDToTypeID( \"Cnt \" );", "var idCnt = /* count */ charIDToTypeID( \"Cnt \" ); // the count"}},
         {}},
        {"no semicolons, as at the ends of lines an engine ends statements", {{" );\r\n", " )\r\n"}}, {}, false},
        {"a statement over several lines", {{"putString( idNm, \"Sky\" )", "putString(\r\n        idNm,\r\n        \"Sky\"\r\n    )"}}, {}},
        {"variables renamed", {{"desc1", "layerSettings"}, {"idOpct", "opacityKey"}}, {}},
        {"a double as an integer", {{"50.000000", "4"}}, opacity(4)},
        {"a double with an exponent and a sign", {{"50.000000", "-0.25e3"}}, opacity(-250), false},
        {"a double from a fraction alone", {{"50.000000", ".5"}}, opacity(0.5), false},
        {"a double of separated digits", {{"50.000000", "1_000"}}, opacity(1000), false},
        {"NaN", {{"50.000000", "NaN"}}, opacity(NAN), false},
        {"an integer in hex", {{"idCnt, 3 )", "idCnt, 0x10 )"}}, count(16)},
        {"an integer in octal", {{"idCnt, 3 )", "idCnt, 0o17 )"}}, count(15), false},
        {"an integer in binary", {{"idCnt, 3 )", "idCnt, 0b101 )"}}, count(5), false},
        {"an integer written with a zero fraction", {{"idCnt, 3 )", "idCnt, 7.0 )"}}, count(7), false},
        {"a negative integer", {{"idCnt, 3 )", "idCnt, -2147483648 )"}}, count(INT32_MIN), false},
        {"single quotes and escapes", {{"\"Sky\"", "'S\\x6B\\u0079\\t\\'\\\"\\\\\\0'"}}, name(u"Sky\t'\"\\\0"s)},
        {"a code point escape and a line continuation", {{"\"Sky\"", "\"S\\\r\nk\\u{1F600}\""}}, name(u"Sk\U0001F600"), false},
        {"texts joined", {{"\"Sky\"", "\"Sk\" + 'y' + String.fromCharCode( 33, 0x3F )"}}, name(u"Sky!?"), false},
        {"characters typed as UTF-8", {{"\"Sky\"", "\"Sk\xC3\xB6 \xE7\x94\xBB \xF0\x9F\x98\x80\""}}, name(u"Sk\u00F6 \u753B \U0001F600"), false},
        {"another dialog mode", {{"DialogModes.NO", "DialogModes.ALL"}}, mode(DialogMode::all)},
        {"the dialog mode in a variable", {{"executeAction", "var how = DialogModes.ERROR;\r\nexecuteAction"}, {"DialogModes.NO", "how"}},
         mode(DialogMode::error), false},
    };
    readsEachEditAndAll(jsBlock, Language::JavaScript, edits, {{"\r\n", "\n"}});
    expectRead(replaced(jsBlock, "\r\n", "\r"), Language::JavaScript, {}, "CR line ends");
    // The inner call leaves a lone LF before `idNm`, the outer one a lone CR before `idCnt`, and
    // all other lines keep CRLF, so the three kinds meet in one block.
    expectRead(replaced(replaced(jsBlock, "\r\n    var idNm", "\n    var idNm"), "\r\n    var idCnt", "\r    var idCnt"),
               Language::JavaScript, {}, "line ends mixed");
}

// VBScript ignores case in keywords, methods and variables, so rows that change only the case must
// still reach the same variables and calls.
TEST(BlockParse, VBScriptAsAUserEditsIt) {
    auto opacity = [](double v) { Read r; r.opacity = v; return r; };
    auto count = [](int32_t v) { Read r; r.count = v; return r; };
    auto name = [](std::u16string v) { Read r; r.name = std::move(v); return r; };
    auto mode = [](DialogMode v) { Read r; r.mode = v; return r; };
    // The row of long names relies on order: its first replacement renames `desc1`, and the next
    // ones search for the new name. In the joined text, `&HFFFF` is -1 as a number, yet `ChrW`
    // must turn it into the unit U+FFFF, and the literal of four quotes is a single quote
    // character. The dialog mode numbers read as 1 for all, 2 for error and 3 for no.
    const std::vector<Edit> edits = {
        {"tabs for the indentation", {{"    ", "\t"}}, {}},
        {"keywords, methods and variables in another case",
         {{"DIM", "Dim"}, {"SET", "set"}, {"Call desc1.PutInteger", "CALL DESC1.putinteger"}, {"objApp.CharIDToTypeID", "OBJAPP.charidtotypeid"}},
         {},
         false},
        {"comments of both forms and blank lines",
         {{"Call objApp.ExecuteAction", "' a note\r\n\r\nrem another\r\nCall objApp.ExecuteAction"},
          {"Call desc1.PutInteger( idCnt, 3 )", "Call desc1.PutInteger( idCnt, 3 ) ' the count"}},
         {}},
        {"a statement continued over lines", {{"PutString( idNm, \"Sky\" )", "PutString( idNm, _\r\n        \"Sky\" )"}}, {}},
        {"statements on one line", {{"DIM idCnt\r\n", "DIM idCnt : "}}, {}},
        {"a call without Call", {{"Call desc1.PutInteger( idCnt, 3 )", "desc1.PutInteger idCnt, 3"}}, {}, false},
        {"variables renamed", {{"desc1", "layerSettings"}, {"objApp", "app"}, {"idOpct", "opacityKey"}}, {}},
        {"long names in another case where they are used",
         {{"desc1", "layerSettingsOfTheSky"},
          {"Call layerSettingsOfTheSky.PutInteger", "Call LAYERSETTINGSOFTHESKY.PutInteger"},
          {"layerSettingsOfTheSky, dialogMode", "LayerSettingsOfTheSKY, DIALOGMODE"},
          {"( idOpct, idPrc", "( IDOPCT, idprc"}},
         {},
         false},
        {"a double as an integer", {{"50.000000", "4"}}, opacity(4)},
        {"a double with an exponent", {{"50.000000", "-2.5E2"}}, opacity(-250), false},
        {"an integer in hex", {{"idCnt, 3 )", "idCnt, &H10 )"}}, count(16)},
        {"an integer in octal", {{"idCnt, 3 )", "idCnt, &O17 )"}}, count(15), false},
        {"a 16-bit hex literal, which is signed", {{"idCnt, 3 )", "idCnt, &HFFFF )"}}, count(-1), false},
        {"texts joined", {{"\"Sky\"", "\"S\" & vbCrLf & Chr(9) & ChrW(&HFFFF) & \"\"\"\""}}, name(u"S\r\n\t\uFFFF\"")},
        {"characters typed as UTF-8", {{"\"Sky\"", "\"Sk\xC3\xB6\""}}, name(u"Sk\u00F6"), false},
        {"another dialog mode", {{"dialogMode = 3", "dialogMode = 1"}}, mode(DialogMode::all)},
        {"the dialog mode in the call", {{"desc1, dialogMode )", "desc1, 2 )"}}, mode(DialogMode::error), false},
    };
    readsEachEditAndAll(vbBlock, Language::VBScript, edits, {{"\r\n", "\n"}});
}

// Each: the block's edit, the line and column of the fault and what the
// message says.
struct Fault {
    // `line` and `column` count from 1, and column 0 means that the fault has no place within its
    // line. `says` is only a part of the message, so the rest can be reworded without breaking a
    // row.
    const char* what;
    Replacement edit;
    uint64_t line, column;
    const char* says;
};

// Uses expectations throughout, so one wrong place neither hides the other checks of that fault
// nor stops the rows after it.
void faultsAt(const std::string& base, Language language, const std::vector<Fault>& faults) {
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        simhost::RuntimeIdRegistry ids;
        const std::string block = fault.edit.from.empty() ? fault.edit.to : replaced(base, fault.edit.from, fault.edit.to);
        const ParsedBlock parsed = logs::parseBlock(block, language, ids);
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.errorLine, fault.line);
        EXPECT_EQ(parsed.errorColumn, fault.column);
        EXPECT_NE(parsed.error.find(fault.says), std::string::npos) << parsed.error;
    }
}

TEST(BlockParse, WhatAnEngineRefusesOrReadsOtherwiseIsAFaultAtItsPlace) {
    // Columns count from the start of the line, indentation included: in `    desc1.putInteger(
    // idCnt, 3 );` the 3 is at column 30, and at 29 once the comma is gone. An unclosed literal is
    // reported at its opening quote, column 28, but a bad byte at the byte itself, column 31. A
    // call cut off is reported just past its last character: the text ends at column 36, so the
    // fault is at 37. With the call removed, the fault falls on the blank line that is left.
    faultsAt(jsBlock, Language::JavaScript,
             {
                 {"an integer with a fraction", {"idCnt, 3 )", "idCnt, 4.5 )"}, 8, 30, "expected an integer"},
                 {"an integer out of range", {"idCnt, 3 )", "idCnt, 2147483648 )"}, 8, 30, "too large for a 32-bit integer"},
                 {"a comma left out", {"idCnt, 3 )", "idCnt 3 )"}, 8, 29, "expected ',' or ')'"},
                 {"a literal not closed", {"\"Sky\" )", "\"Sky )"}, 10, 28, "without its closing quote"},
                 {"a byte that is not UTF-8", {"\"Sky\"", "\"Sk\xFF\""}, 10, 31, "not UTF-8"},
                 {"a variable never set", {"idNm, \"Sky\"", "idName, \"Sky\""}, 10, 22, "used before it is set"},
                 {"a statement after the call", {"DialogModes.NO );\r\n", "DialogModes.NO );\r\nalert( 1 );\r\n"}, 12, 1, "after the call line"},
                 {"a dialog mode the editor has not", {"DialogModes.NO", "DialogModes.SOME"}, 11, 43, "ALL, ERROR and NO"},
                 {"a method no block calls", {"putInteger", "putLong"}, 8, 5, "putLong is not one the plug-in calls"},
                 {"the call cut off", {"executeAction( idSetV, desc1, DialogModes.NO );\r\n\r\n", "executeAction( idSetV, desc1, Dialog"}, 11, 37,
                  "cut short in this line"},
                 {"no call", {"executeAction( idSetV, desc1, DialogModes.NO );\r\n", ""}, 11, 0, "without its call line"},
             });
    faultsAt(vbBlock, Language::VBScript,
             {
                 {"Chr above 127, another character in each code page", {"\"Sky\"", "\"Sk\" & Chr(200)"}, 21, 44, "code page"},
                 {"a name declared twice", {"DIM idNm", "DIM idNm, idCnt"}, 19, 5, "declared a second time"},
                 {"NaN, for which VBScript has no literal", {"50.000000", "NaN"}, 15, 46, "NaN is used before it is set"},
                 {"an object assigned without Set", {"SET desc1", "desc1"}, 10, 5, "without Set"},
                 {"a dialog mode the editor has not", {"dialogMode = 3", "dialogMode = 4"}, 22, 43, "expected a dialog mode"},
                 {"parentheses around two arguments without Call",
                  {"Call desc1.PutInteger( idCnt, 3 )", "desc1.PutInteger( idCnt, 3 )"}, 18, 5, "without Call"},
             });
}

// A block of values nested `levels` deep, the event's descriptor the outermost
// (level 1): objects in objects, or lists in lists put in the descriptor. The
// place of the last put's nested variable is kept, for where a fault is.
struct NestedBlock {
    std::string text;
    // Both stay 0 when no put is written, as for a single object level.
    uint64_t lastPutLine = 0, lastPutColumn = 0;
};

NestedBlock nestedBlock(Language language, bool lists, int levels) {
    const bool js = language == Language::JavaScript;
    NestedBlock block;
    uint64_t line = 0;
    // Counts one line for each call, so a text passed in must not hold a line end of its own;
    // otherwise `lastPutLine` would be too small.
    auto add = [&](const std::string& text) { block.text += text + "\r\n"; ++line; };
    // JavaScript declares and creates in one line, VBScript in two, which is why lines are counted
    // in `add` and not worked out from the number of levels.
    auto declare = [&](const std::string& name, const char* jsClass, const char* vbClass) {
        if (js) return add("var " + name + " = new " + jsClass + "();");
        add("DIM " + name);
        add("SET " + name + " = CreateObject( \"Lumavex." + vbClass + "\" )");
    };
    // `start` is everything before the value, so its length plus 1 is the value's column. For
    // `desc2.putObject( idK, idK, desc1 );` it is 27 characters long, which puts `desc1` at column
    // 28. Each put overwrites the place, so the last one stays.
    auto put = [&](const std::string& owner, const std::string& method, const std::string& keys, const std::string& value) {
        const std::string start = js ? owner + "." + method + "( " + keys : "Call " + owner + "." + method + "( " + keys;
        add(start + value + " )" + (js ? ";" : ""));
        block.lastPutLine = line;
        block.lastPutColumn = start.size() + 1;
    };
    if (js) {
        add("// =======================================================");
        add("var idK = charIDToTypeID( \"Kkkk\" );");
    } else {
        add("REM =======================================================");
        add("DIM objApp");
        add("SET objApp = CreateObject(\"Lumavex.Application\")");
        add("DIM idK");
        add("idK = objApp.CharIDToTypeID( \"Kkkk\" )");
    }
    const std::string prefix = lists ? "list" : "desc";
    // The event's descriptor takes level 1 of its own when lists are nested, so one list fewer is
    // needed for the same depth.
    const int inner = lists ? levels - 1 : levels;
    // Built from the inside out: number 1 is the deepest, and each later one takes the one before
    // it. With 3 object levels, `desc1` goes into `desc2`, that into `desc3`, and `desc3` is the
    // event. The depth therefore grows with each put, and a block one level too deep passes the
    // limit only at its last put.
    for (int k = 1; k <= inner; ++k) {
        const std::string name = prefix + std::to_string(k);
        if (lists) declare(name, "ActionList", "ActionList");
        else declare(name, "ActionDescriptor", "ActionDescriptor");
        if (k == 1) continue;
        const std::string held = prefix + std::to_string(k - 1);
        if (lists) put(name, js ? "putList" : "PutList", "", held);
        else put(name, js ? "putObject" : "PutObject", "idK, idK, ", held);
    }
    std::string event = prefix + std::to_string(inner);
    // An event holds a descriptor, not a list, so the outermost list is put in one. The name
    // `desc1` is free here, because the lists are named `list1` and up.
    if (lists) {
        declare("desc1", "ActionDescriptor", "ActionDescriptor");
        put("desc1", js ? "putList" : "PutList", "idK, ", event);
        event = "desc1";
    }
    add(js ? "executeAction( idK, " + event + ", DialogModes.NO );" : "Call objApp.ExecuteAction( idK, " + event + " )");
    add("");
    return block;
}

struct Nesting {
    Language language;
    bool lists;
    int levels;
};

// The plug-in writes no event nested deeper than its limit; a block that is
// is refused at the put that would go past it, however deep it goes, before
// anything recurses into it.
TEST(BlockParse, NestingPastThePluginsLimitIsAFaultAtThePut) {
    // Taken from the plug-in's own constant, so the cases and the expected message follow when the
    // limit changes.
    const int limit = forms::maxNestingLevel;
    const std::vector<Nesting> cases = {
        {Language::JavaScript, false, limit},     {Language::JavaScript, false, limit + 1},
        {Language::JavaScript, true, limit},      {Language::JavaScript, true, limit + 1},
        {Language::VBScript, false, limit},       {Language::VBScript, false, limit + 1},
        {Language::VBScript, true, limit + 1},    {Language::JavaScript, false, 100000},
    };
    for (const Nesting& c : cases) {
        SCOPED_TRACE(std::string(c.language == Language::JavaScript ? "JavaScript" : "VBScript") +
                     (c.lists ? " lists " : " objects ") + std::to_string(c.levels) + " levels deep");
        const NestedBlock block = nestedBlock(c.language, c.lists, c.levels);
        simhost::RuntimeIdRegistry ids;
        const ParsedBlock parsed = logs::parseBlock(block.text, c.language, ids);
        // Exactly at the limit the block must still read, which pins the boundary from the
        // accepted side.
        if (c.levels <= limit) {
            EXPECT_TRUE(parsed.ok) << "line " << parsed.errorLine << ": " << parsed.error;
            continue;
        }
        ASSERT_FALSE(parsed.ok);
        EXPECT_NE(parsed.error.find("deeper than the " + std::to_string(limit) + " levels"), std::string::npos) << parsed.error;
        // Only a block one level too deep fails at its last put. The one with 100000 levels is
        // refused long before that, so its recorded place does not apply and just the message is
        // checked.
        if (c.levels == limit + 1) {
            EXPECT_EQ(parsed.errorLine, block.lastPutLine);
            EXPECT_EQ(parsed.errorColumn, block.lastPutColumn);
        }
    }
}

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int k = 0; k < count; ++k) out += text;
    return out;
}

// The reader recurses into a value by its parentheses and signs, each one
// level past the argument's own: up to its bound a value reads, past it the
// block is refused where it goes past, however deep it goes.
TEST(BlockParse, ValuesNestedPastTheBoundAreAFaultWhereTheyPassIt) {
    // The argument itself is the first level, so `bound - 1` parentheses or signs still read and
    // `bound` of them do not.
    const int bound = logs::maxExpressionDepth;
    auto parenthesised = [](int count) { return repeated("(", count) + "3" + repeated(")", count); };
    // The space after each sign matters: in JavaScript two signs side by side would be one
    // increment operator. It also makes each sign two columns wide.
    auto signed_ = [](int count) { return repeated("+ ", count) + "3"; };
    // The wrapped integer is still 3, so the default `Read` is expected.
    expectRead(replaced(jsBlock, "idCnt, 3 )", "idCnt, " + parenthesised(bound - 1) + " )"), Language::JavaScript, {},
               "parentheses up to the bound");
    expectRead(replaced(vbBlock, "idCnt, 3 )", "idCnt, " + signed_(bound - 1) + " )"), Language::VBScript, {},
               "signs up to the bound");
    const uint64_t jsColumn = 30, vbColumn = 35;  // of the integer
    // Parentheses fail at what follows the last one allowed. If the bound were 3, they would fill
    // columns 30 to 32 and the fault would be at 33, whether a digit or another parenthesis stands
    // there. Signs fail at the sign that reaches the bound: with 3, they stand at 30, 32 and 34,
    // and the fault is at 34, hence `2 * (bound - 1)`. The million-deep rows expect the same
    // place, so the reader must stop there and not recurse through the rest.
    faultsAt(jsBlock, Language::JavaScript,
             {
                 {"parentheses one past the bound", {"idCnt, 3 )", "idCnt, " + parenthesised(bound) + " )"}, 8,
                  jsColumn + bound, "nested deeper than"},
                 {"a million parentheses", {"idCnt, 3 )", "idCnt, " + parenthesised(1000000) + " )"}, 8,
                  jsColumn + bound, "nested deeper than"},
                 {"a million signs", {"idCnt, 3 )", "idCnt, " + signed_(1000000) + " )"}, 8,
                  jsColumn + 2 * (bound - 1), "nested deeper than"},
             });
    // The same arithmetic from column 35, since `Call ` moves the integer five columns to the
    // right.
    faultsAt(vbBlock, Language::VBScript,
             {
                 {"a million parentheses", {"idCnt, 3 )", "idCnt, " + parenthesised(1000000) + " )"}, 18,
                  vbColumn + bound, "nested deeper than"},
                 {"signs one past the bound", {"idCnt, 3 )", "idCnt, " + signed_(bound) + " )"}, 18,
                  vbColumn + 2 * (bound - 1), "nested deeper than"},
             });
}

}  // namespace
