/*
 * Checks the statements that action descriptors and lists are translated into, in two twins,
 * JavaScript and VBScript, that must build the same value. A test composes a value from the
 * simhost types; the fixture puts it into the simulated host, translates it through its handle
 * into a new EventScripts and returns the lines of both twins. Variable numbers are renumbered on
 * the way, so that expectations can start at desc1 or list1 whatever ran before. Besides the
 * wording of single values, the tests cover name clashes, the size bounds where a value is built
 * in parts, and data that raises an error.
 */
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basix/error.h"
#include "hostdata/lent_descriptor.h"
#include "scriptgen/declare_type_id.h"
#include "scriptgen/translate.h"
#include "tests/support/sim_host_fixture.h"

namespace {

using simhost::Descriptor;
using simhost::List;
using simhost::Reference;
using simhost::ReferenceElement;
using simhost::Value;

// The key most tests store their value under; it shows up in the expected lines as idKkey.
constexpr TypeId key = fourCharCode("Kkey");

struct Lines {
    std::vector<std::string> js, vb;
};

// Translates one value and returns both twins. A descriptor is lent, so the loan has to be ended
// after the translation has read through the handle; a list is given to the holder, and no such
// call follows.
class Translate : public SimHostTest {
protected:
    Lines descriptor(const Descriptor& d) {
        EventScripts out;
        // One level of indentation around the translation is why the expected top lines start with
        // four spaces and nested ones with eight.
        const EventScripts::Indent nested(out);
        LentDescriptor lent(host.lendDescriptor(d));
        translateDescriptor(lent.holder, out);
        host.endLoan(lent.holder.handle);
        return {renumbered(out.js), renumbered(out.vb)};
    }
    Lines list(const List& l) {
        EventScripts out;
        const EventScripts::Indent nested(out);
        ListHolder holder;
        holder.handle = host.giveList(l);
        translateList(holder, out);
        return {renumbered(out.js), renumbered(out.vb)};
    }
};

// Placeholders in the expected lines of one value, filled per twin:
// {o} the owner, {k} the key argument, {d} and {l} a nested descriptor and
// list, {P} the VBScript path method, {w} what a skipped value is called.
std::string fill(std::string text, bool isList) {
    // Numbers run per kind, so the owner shifts them: inside a list the owner is list1, a nested
    // list is list2 and a nested descriptor desc1. List methods take no key, hence the empty {k}.
    // "{o}.putInteger( {k}-7 );" becomes "desc1.putInteger( idKkey, -7 );" or "list1.putInteger(
    // -7 );".
    const std::pair<std::string, std::string> marks[] = {
        {"{o}", isList ? "list1" : "desc1"},      {"{k}", isList ? "" : "idKkey, "},
        {"{d}", isList ? "desc1" : "desc2"},      {"{l}", isList ? "list2" : "list1"},
        {"{P}", isList ? "putPath" : "PutPath"},  {"{w}", isList ? "item 0" : "idKkey"},
    };
    // The search starts again after each replacement until the mark is gone. This ends because no
    // replacement text contains a mark.
    for (const auto& [mark, value] : marks)
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
    return text;
}

std::vector<std::string> fill(const std::vector<std::string>& lines, bool isList) {
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(fill(line, isList));
    return out;
}

// One value with line templates for both twins; the same case serves as a descriptor's value and
// as a list's item.
struct ValueCase {
    const char* what;
    Value value;
    std::vector<std::string> js, vb;  // after the owner's and the key's declarations
};

std::vector<ValueCase> valueCases() {
    // A reference is built one level deeper than its owner, and its variable must be complete
    // before the owner's put line passes it.
    const std::vector<std::string> refJs = {
        "        var ref1 = new ActionReference();",
        "        var idLyr = charIDToTypeID( \"Lyr \" );",
        "        ref1.putClass( idLyr );",
    };
    const std::vector<std::string> refVb = {
        "        DIM ref1",
        "        SET ref1 = CreateObject( \"Lumavex.ActionReference\" )",
        "        DIM idLyr",
        "        idLyr = objApp.CharIDToTypeID( \"Lyr \" )",
        "        Call ref1.PutClass( idLyr )",
    };
    // The nested descriptor comes first and deeper; the object's class id is declared at the
    // owner's level after it, just before the put line. Object and global object share these
    // lines, because both are put with putObject.
    const std::vector<std::string> objectJs = {
        "        var {d} = new ActionDescriptor();",
        "    var idClr = charIDToTypeID( \"Clr \" );",
        "    {o}.putObject( {k}idClr, {d} );",
    };
    const std::vector<std::string> objectVb = {
        "        DIM {d}",
        "        SET {d} = CreateObject( \"Lumavex.ActionDescriptor\" )",
        "    DIM idClr",
        "    idClr = objApp.CharIDToTypeID( \"Clr \" )",
        "    Call {o}.PutObject( {k}idClr, {d} )",
    };
    const std::vector<std::string> classJs = {"    var idLyr = charIDToTypeID( \"Lyr \" );",
                                              "    {o}.putClass( {k}idLyr );"};
    const std::vector<std::string> classVb = {"    DIM idLyr", "    idLyr = objApp.CharIDToTypeID( \"Lyr \" )",
                                              "    Call {o}.PutClass( {k}idLyr )"};
    // A VBScript literal has no escapes: the path stands there as it is.
    const std::vector<std::string> pathJs = {"    {o}.putPath( {k}new File( \"\\\\\\\\nas\\\\a\" ) );"};
    // The path starts with two backslashes. VBScript shows two, written as four in this C++
    // literal; JavaScript escapes them to four, written as eight in pathJs. PutPath and putPath
    // are one method to VBScript, which ignores case.
    const std::vector<std::string> pathVb = {"    Call {o}.{P}( {k}\"\\\\nas\\a\" )"};
    // Values a script cannot express become comments, so the rest of the script still runs: NaN in
    // VBScript, and an unrecognised type in both twins, shown as its four characters and in hex.
    // Doubles are written with six decimals. Raw bytes 0 and 65 use Chr and 255 uses ChrW, since
    // Chr depends on the code page above 127. The reference cases extend copies of refJs and refVb
    // in lambdas called on the spot.
    return {
        {"integer", Value::makeInteger(-7), {"    {o}.putInteger( {k}-7 );"}, {"    Call {o}.PutInteger( {k}-7 )"}},
        {"double", Value::makeFloat(50), {"    {o}.putDouble( {k}50.000000 );"}, {"    Call {o}.PutDouble( {k}50.000000 )"}},
        {"not a number", Value::makeFloat(std::numeric_limits<double>::quiet_NaN()),
         {"    {o}.putDouble( {k}NaN );"},
         {"    REM Call {o}.PutDouble( {k}NaN ) -- VBScript has no literal for this value"}},
        {"unit double", Value::makeUnitFloat(fourCharCode("#Pxl"), 2.5),
         {"    var idPxl = charIDToTypeID( \"#Pxl\" );", "    {o}.putUnitDouble( {k}idPxl, 2.500000 );"},
         {"    DIM idPxl", "    idPxl = objApp.CharIDToTypeID( \"#Pxl\" )",
          "    Call {o}.PutUnitDouble( {k}idPxl, 2.500000 )"}},
        {"boolean", Value::makeBoolean(true), {"    {o}.putBoolean( {k}true );"}, {"    Call {o}.PutBoolean( {k}True )"}},
        {"text", Value::makeText(u"a\"b\\c"), {"    {o}.putString( {k}\"a\\\"b\\\\c\" );"},
         {"    Call {o}.PutString( {k}\"a\"\"b\\c\" )"}},
        {"text ending in CR", Value::makeText(u"\r"), {"    {o}.putString( {k}\"\\r\" );"},
         {"    Call {o}.PutString( {k}\"\" & vbCr  )"}},
        {"enumerated", Value::makeEnumerated(fourCharCode("Ordn"), fourCharCode("Trgt")),
         {"    var idOrdn = charIDToTypeID( \"Ordn\" );", "    var idTrgt = charIDToTypeID( \"Trgt\" );",
          "    {o}.putEnumerated( {k}idOrdn, idTrgt );"},
         {"    DIM idOrdn", "    idOrdn = objApp.CharIDToTypeID( \"Ordn\" )", "    DIM idTrgt",
          "    idTrgt = objApp.CharIDToTypeID( \"Trgt\" )", "    Call {o}.PutEnumerated( {k}idOrdn, idTrgt )"}},
        {"reference", Value::makeReference(Reference().add(ReferenceElement::makeClass(fourCharCode("Lyr ")))),
         [&] { auto v = refJs; v.push_back("    {o}.putReference( {k}ref1 );"); return v; }(),
         [&] { auto v = refVb; v.push_back("    Call {o}.PutReference( {k}ref1 )"); return v; }()},
        {"object", Value::makeObject(fourCharCode("Clr "), Descriptor()), objectJs, objectVb},
        {"global object", Value::makeObject(fourCharCode("Clr "), Descriptor(), simhost::codes::globalObject),
         objectJs, objectVb},
        {"class", Value::makeClass(fourCharCode("Lyr ")), classJs, classVb},
        {"global class", Value::makeClass(fourCharCode("Lyr "), simhost::codes::globalClass), classJs, classVb},
        {"list", Value::makeList(List().add(Value::makeInteger(1))),
         {"        var {l} = new ActionList();", "        {l}.putInteger( 1 );", "    {o}.putList( {k}{l} );"},
         {"        DIM {l}", "        SET {l} = CreateObject( \"Lumavex.ActionList\" )",
          "        Call {l}.PutInteger( 1 )", "    Call {o}.PutList( {k}{l} )"}},
        {"alias", Value::makePath(u"\\\\nas\\a"), pathJs, pathVb},
        {"path", Value::makePath(u"\\\\nas\\a", simhost::codes::path), pathJs, pathVb},
        {"raw data", Value::makeData({0, 65, 255}), {"    {o}.putData( {k}String.fromCharCode( 0, 65, 255 ) );"},
         {"    Call {o}.PutData( {k}Chr(0) & Chr(65) & ChrW(255) )"}},
        {"no raw data", Value::makeData({}), {"    {o}.putData( {k}String.fromCharCode(  ) );"},
         {"    Call {o}.PutData( {k}\"\" )"}},
        {"unrecognised", Value::makeUnknown(fourCharCode("xyz!")),
         {"    // {o}: skipped {w}, a value of type 'xyz!' (0x78797A21) that no script method puts"},
         {"    REM {o}: skipped {w}, a value of type 'xyz!' (0x78797A21) that no script method puts"}},
    };
}

TEST_F(Translate, EveryValueTypeInBothTwins) {
    for (const ValueCase& c : valueCases()) {
        SCOPED_TRACE(c.what);
        // In a descriptor the owner's header and the key's declaration come first: two lines in
        // JavaScript, four in VBScript, where each variable needs a DIM and an assignment.
        Lines d = descriptor(Descriptor().add(key, c.value));
        std::vector<std::string> js = {"    var desc1 = new ActionDescriptor();",
                                       "    var idKkey = charIDToTypeID( \"Kkey\" );"};
        std::vector<std::string> vb = {"    DIM desc1", "    SET desc1 = CreateObject( \"Lumavex.ActionDescriptor\" )",
                                       "    DIM idKkey", "    idKkey = objApp.CharIDToTypeID( \"Kkey\" )"};
        for (const std::string& line : fill(c.js, false)) js.push_back(line);
        for (const std::string& line : fill(c.vb, false)) vb.push_back(line);
        EXPECT_EQ(d.js, js);
        EXPECT_EQ(d.vb, vb);

        // The same value as a list item: no key is declared, so one header line stands in
        // JavaScript and two in VBScript.
        Lines l = list(List().add(c.value));
        js = {"    var list1 = new ActionList();"};
        vb = {"    DIM list1", "    SET list1 = CreateObject( \"Lumavex.ActionList\" )"};
        for (const std::string& line : fill(c.js, true)) js.push_back(line);
        for (const std::string& line : fill(c.vb, true)) vb.push_back(line);
        EXPECT_EQ(l.js, js);
        EXPECT_EQ(l.vb, vb);
    }
}

// JavaScript creates and assigns in one line; VBScript takes DIM and then SET.
TEST_F(Translate, EmptyDescriptorAndListWriteOnlyTheirHeaders) {
    EXPECT_EQ(descriptor(Descriptor()).js.size(), 1u);
    EXPECT_EQ(descriptor(Descriptor()).vb.size(), 2u);
    EXPECT_EQ(list(List()).js.size(), 1u);
    EXPECT_EQ(list(List()).vb.size(), 2u);
}

TEST_F(Translate, RawDataBreaksAfterEvery32ndValue) {
    auto bytes = [](int n) {
        std::vector<uint8_t> data(n);
        for (int i = 0; i < n; ++i) data[i] = uint8_t(i % 10);
        return data;
    };
    // Spells out the expected layout: the separator comes before the line break, and the break
    // follows a 32nd value even when it is the last. Values are i % 10, so each is one digit.
    auto valuesOf = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            text += std::to_string(i % 10);
            if (i + 1 < n) text += ", ";
            if ((i + 1) % 32 == 0) text += "\n";
        }
        return text;
    };
    // 32 ends exactly at a break, 33 leaves one value after it, and 65 breaks twice, after 32 and
    // 64.
    for (int n : {32, 33, 65}) {
        Lines d = descriptor(Descriptor().add(key, Value::makeData(bytes(n))));
        // The statement's physical lines, joined again at their breaks.
        std::string statement;
        // Skips the header and the key's declaration, then puts back the line breaks at which the
        // block was split.
        for (std::size_t i = 2; i < d.js.size(); ++i) statement += (i > 2 ? "\n" : "") + d.js[i];
        EXPECT_EQ(statement, "    desc1.putData( idKkey, String.fromCharCode( " + valuesOf(n) + " ) );");
    }
    // The 32nd value ends its physical line; the 33rd stands alone on the next.
    EXPECT_EQ(valuesOf(32).substr(valuesOf(32).size() - 4), ", 1\n");
    // The 32nd value is 31 % 10, which is 1, and the 33rd is 32 % 10, which is 2.
    EXPECT_EQ(valuesOf(33).substr(valuesOf(33).size() - 7), ", 1, \n2");
}

TEST_F(Translate, AKeyInAParentAndANestedDescriptorIsDeclaredAtEachLevel) {
    Lines d = descriptor(Descriptor().add(key, Value::makeObject(fourCharCode("Clr "),
                                                                 Descriptor().add(key, Value::makeInteger(1)))));
    EXPECT_EQ(d.js[1], "    var idKkey = charIDToTypeID( \"Kkey\" );");
    EXPECT_EQ(d.js[3], "        var idKkey = charIDToTypeID( \"Kkey\" );");
    // VBScript refuses a second DIM of one name in a script; the assignment repeats.
    EXPECT_EQ(d.vb[2], "    DIM idKkey");
    EXPECT_EQ(d.vb[6], "        idKkey = objApp.CharIDToTypeID( \"Kkey\" )");
}

// Ids whose names clash (after cleaning, or ignoring case as VBScript does)
// each keep a variable: the nested declaration must not overwrite the one
// the outer put line passes.
TEST_F(Translate, ClashingIdsKeepTheirOwnVariablesAcrossNesting) {
    const TypeId dotted = host.runtimeIds().registerName("a.b");
    const TypeId underscored = host.runtimeIds().registerName("a_b");
    // Names go out in the order of translation: key a.b, nested key a_b, class ABCD, key Abcd. The
    // first of each clashing pair keeps the plain name. Were a_b to share ida_b, its assignment
    // would run before desc1.putObject and the object would land under the wrong key.
    Lines d = descriptor(Descriptor()
                             .add(dotted, Value::makeObject(fourCharCode("ABCD"),
                                                            Descriptor().add(underscored, Value::makeInteger(1))))
                             .add(fourCharCode("Abcd"), Value::makeInteger(2)));
    EXPECT_EQ(d.js, (std::vector<std::string>{
                        "    var desc1 = new ActionDescriptor();",
                        "    var ida_b = stringIDToTypeID( \"a.b\" );",
                        "        var desc2 = new ActionDescriptor();",
                        "        var ida_b_2 = stringIDToTypeID( \"a_b\" );",
                        "        desc2.putInteger( ida_b_2, 1 );",
                        "    var idABCD = charIDToTypeID( \"ABCD\" );",
                        "    desc1.putObject( ida_b, idABCD, desc2 );",
                        "    var idAbcd_2 = charIDToTypeID( \"Abcd\" );",
                        "    desc1.putInteger( idAbcd_2, 2 );",
                    }));
    EXPECT_EQ(d.vb[2], "    DIM ida_b");
    EXPECT_EQ(d.vb[6], "        DIM ida_b_2");
    EXPECT_EQ(d.vb[11], "    Call desc1.PutObject( ida_b, idABCD, desc2 )");
    EXPECT_EQ(d.vb.back(), "    Call desc1.PutInteger( idAbcd_2, 2 )");
}

// Ids declared in this order in one EventScripts, with the expected name of ids[i] at names[i].
// The order matters, since later ids take the suffixes.
struct IdNamesCase {
    const char* what;
    std::vector<std::string> ids;
    std::vector<std::string> names;
};

// Ten ids that clean to "id" and 250 a's and "bb", equal but for case, then
// eleven that clean to "id" and 250 a's.
IdNamesCase suffixesOfTwoNamesCutToOne() {
    IdNamesCase c{"suffixes of two names cut to one", {}, {}};
    const std::string as(250, 'a');
    // Makes distinct ids that are equal when case is ignored: variant 0 is unchanged, variant i
    // has its letter i - 1 in upper case.
    const auto variant = [](std::string text, std::size_t i) {
        if (i > 0) text[i - 1] = 'A';
        return text;
    };
    // The cleaned name has 2 + 252 = 254 characters. With "_2" it must drop one b to stay at 255;
    // with "_10" it drops both, leaving "id", 250 a's and the suffix.
    for (std::size_t i = 0; i < 10; ++i) {
        c.ids.push_back(variant(as + "bb", i));
        const std::string suffix = i == 0 ? "" : "_" + std::to_string(i + 1);
        c.names.push_back(("id" + variant(as + "bb", i)).substr(0, 255 - suffix.size()) + suffix);
    }
    // These names have 252 characters, so suffixes up to "_9" reach 254 and fit uncut. The tenth
    // would reach 255 with "_10" and equal the tenth name of the first group but for case, so
    // numbering jumps to "_11" and goes on with "_12".
    for (std::size_t i = 0; i < 11; ++i) {
        c.ids.push_back(variant(as, i));
        const std::string suffix = i == 0 ? "" : "_" + std::to_string(i < 9 ? i + 1 : i + 2);
        c.names.push_back("id" + variant(as, i) + suffix);
    }
    return c;
}

// VBScript takes names of at most 255 characters: a longer cleaned name is
// cut, and cut again where a clash's suffix needs the room, alike in both
// twins; the clash is found among the cut names.
TEST_F(Translate, LongIdNamesAreCutToVBScriptsBound) {
    const auto times = [](std::size_t n, std::string_view piece) {
        std::string out;
        while (n-- > 0) out += piece;
        return out;
    };
    const std::string a300(300, 'a');
    using Case = IdNamesCase;
    // The prefix counts towards the bound: "id" and 253 letters make 255. A suffix of two
    // characters leaves room for 251 letters and one of three for 250. The ids of 300 a's differ
    // past the cut, so they all start from the same name. A clash by case keeps the second id's
    // own letters before its suffix.
    const Case cases[] = {
        {"499 digits", {std::string(499, '9')}, {("id" + times(499, "nine")).substr(0, 255)}},
        {"a name of 255 stays", {std::string(253, 'a')}, {"id" + std::string(253, 'a')}},
        {"ids that differ after the cut",
         {a300, a300 + "b", a300.substr(0, 254) + "c"},
         {"id" + std::string(253, 'a'), "id" + std::string(251, 'a') + "_2", "id" + std::string(251, 'a') + "_3"}},
        {"a suffix past the bound", {std::string(253, 'x'), std::string(253, 'X')},
         {"id" + std::string(253, 'x'), "id" + std::string(251, 'X') + "_2"}},
        {"a suffix of two digits",
         {a300 + "1", a300 + "2", a300 + "3", a300 + "4", a300 + "5", a300 + "6", a300 + "7", a300 + "8", a300 + "9", a300 + "0"},
         {"id" + std::string(253, 'a'), "id" + std::string(251, 'a') + "_2", "id" + std::string(251, 'a') + "_3",
          "id" + std::string(251, 'a') + "_4", "id" + std::string(251, 'a') + "_5", "id" + std::string(251, 'a') + "_6",
          "id" + std::string(251, 'a') + "_7", "id" + std::string(251, 'a') + "_8", "id" + std::string(251, 'a') + "_9",
          "id" + std::string(250, 'a') + "_10"}},
        // A cut makes a suffix of one name meet a suffix of another: the
        // tenth of "a...abb" is cut to "a...a_10", which the tenth of
        // "a...a" would be; that one takes "_11". Names shorter than the
        // bound can meet no other name, so only full-length ones are looked up.
        suffixesOfTwoNamesCutToOne(),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shared by the ids of one case, because a clash is found against names given earlier in
        // the same scripts.
        EventScripts out;
        std::vector<std::string> names;
        for (const std::string& id : c.ids) {
            names.emplace_back(declareTypeId(host.runtimeIds().registerName(id), out).view());
        }
        EXPECT_EQ(names, c.names);
        const std::vector<std::string> js = renumbered(out.js), vb = renumbered(out.vb);
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_LE(names[i].size(), 255u);
            EXPECT_EQ(js[i].substr(0, 4 + names[i].size() + 3), "var " + names[i] + " = ");
            EXPECT_EQ(vb[2 * i], "DIM " + names[i]);
        }
    }
}

// Values beyond what one expression may hold are built in parts: the parts
// hold every value exactly once, in order, and the put line passes the
// variable they were joined into.
TEST_F(Translate, LargeValuesAreBuiltInPartsBeyondTheirBounds) {
    // Matches a number bare, as in String.fromCharCode, or wrapped in Chr or ChrW, so one scan
    // reads the parts of both twins.
    const std::regex number(R"((?:Chr|ChrW)?\(?([0-9]+)\)?)");
    auto valuesIn = [&](const std::vector<std::string>& lines, const std::string& partStart) {
        std::vector<int> values;
        for (const std::string& line : lines) {
            if (line.rfind(partStart, 0) != 0) continue;
            // Reading starts after " = ", or the part's own index would be counted as a value.
            const std::string rest = line.substr(line.find(" = ") + 3);
            for (std::sregex_iterator it(rest.begin(), rest.end(), number), end; it != end; ++it)
                values.push_back(std::stoi((*it)[1]));
        }
        return values;
    };
    struct Case {
        std::size_t bytes;
        bool jsParts, vbParts;
    };
    // The sizes sit on both sides of each bound: VBScript keeps one expression up to 1000 values,
    // JavaScript up to 4096.
    for (const Case c : {Case{1000, false, false}, Case{1001, false, true}, Case{4096, false, true},
                         Case{4097, true, true}}) {
        SCOPED_TRACE(c.bytes);
        std::vector<uint8_t> bytes(c.bytes);
        // Multiples of 7 modulo 256 pass through all 256 byte values before repeating, so a
        // dropped, doubled or swapped value shows in the comparison.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
        const std::vector<int> expected(bytes.begin(), bytes.end());
        Lines d = descriptor(Descriptor().add(key, Value::makeData(bytes)));
        if (c.jsParts) {
            EXPECT_EQ(d.js[2], "    var data1 = [];");
            EXPECT_EQ(d.js[3].rfind("    data1[0] = String.fromCharCode( 0, 7, 14, ", 0), 0u);
            EXPECT_EQ(d.js[d.js.size() - 2], "    data1 = data1.join( \"\" );");
            EXPECT_EQ(d.js.back(), "    desc1.putData( idKkey, data1 );");
            EXPECT_EQ(valuesIn(d.js, "    data1["), expected);
            // Two opening lines, the array, the parts of up to 128 values, the join and the put.
            // 4097 bytes give (4097 + 127) / 128 = 33 parts, the last with a single value, and 38
            // lines. A part is not broken after 32 values as the single statement is.
            EXPECT_EQ(d.js.size(), 2 + 1 + (c.bytes + 127) / 128 + 2);
        } else {
            // Compared by its start alone, since the statement runs on over further physical
            // lines.
            EXPECT_EQ(d.js[2].rfind("    desc1.putData( idKkey, String.fromCharCode( 0, 7, ", 0), 0u);
        }
        if (c.vbParts) {
            const std::size_t parts = (c.bytes + 127) / 128;
            EXPECT_EQ(d.vb[4], "    DIM data1");
            // ReDim takes the highest index, not the count: 1001 bytes make 8 parts, so data1(7).
            EXPECT_EQ(d.vb[5], "    ReDim data1(" + std::to_string(parts - 1) + ")");
            EXPECT_EQ(d.vb[6].rfind("    data1(0) = Chr(0) & Chr(7) & ", 0), 0u);
            EXPECT_EQ(d.vb[d.vb.size() - 2], "    data1 = Join( data1, \"\" )");
            EXPECT_EQ(d.vb.back(), "    Call desc1.PutData( idKkey, data1 )");
            EXPECT_EQ(valuesIn(d.vb, "    data1("), expected);
            EXPECT_EQ(d.vb.size(), 4 + 2 + parts + 2);
        } else {
            EXPECT_EQ(d.vb.back().rfind("    Call desc1.PutData( idKkey, Chr(0) & Chr(7) & ", 0), 0u);
        }
    }
}

// A VBScript text literal joins two terms per unit it cannot quote; beyond a
// thousand terms the text is built in parts of 128 units, in texts, names in
// references and paths alike. JavaScript keeps its one literal.
TEST_F(Translate, LongNonAsciiTextsAreBuiltInPartsInVBScript) {
    // The literal opens with an empty string, one term, and each such unit adds ChrW(233) and
    // another empty string: 1 + 2 * 499 = 999.
    const std::u16string within(499, u'\u00e9');  // 999 terms
    const std::u16string beyond(500, u'\u00e9');  // 1001 terms
    // Four opening lines and one put line, so nothing was split.
    EXPECT_EQ(descriptor(Descriptor().add(key, Value::makeText(within))).vb.size(), 5u);

    // 501 units make three parts of 128 and a last one of 117, which holds the carriage return.
    Lines d = descriptor(Descriptor().add(key, Value::makeText(beyond + u"\r")));
    std::vector<std::string> vb(d.vb.begin() + 4, d.vb.end());
    std::string part;
    for (int i = 0; i < 128; ++i) part += " & ChrW(233) & \"\"";
    EXPECT_EQ(vb.size(), 2u + 4 + 2);
    EXPECT_EQ(vb[0], "    DIM text1");
    EXPECT_EQ(vb[1], "    ReDim text1(3)");
    EXPECT_EQ(vb[2], "    text1(0) = \"\"" + part);
    EXPECT_EQ(vb[5].rfind("    text1(3) = \"\" & ChrW(233) & ", 0), 0u);
    // The blank after vbCr belongs to the literal itself, as in the short text that ends in CR.
    EXPECT_EQ(vb[5].substr(vb[5].size() - 9), "\" & vbCr ");
    EXPECT_EQ(vb[6], "    text1 = Join( text1, \"\" )");
    EXPECT_EQ(vb[7], "    Call desc1.PutString( idKkey, text1 )");
    // Each of the 500 letters is a six-character escape and the carriage return takes two: 501 * 6
    // - 4 = 3002.
    EXPECT_EQ(d.js.back().size(), std::string("    desc1.putString( idKkey, \"\" );").size() + 501 * 6 - 4);

    // The three ASCII units of "C:\" are quoted and the rest passes the bound. The joined variable
    // is called text1 for paths and names too.
    Lines path = descriptor(Descriptor().add(key, Value::makePath(u"C:\\" + beyond)));
    EXPECT_EQ(path.vb.back(), "    Call desc1.PutPath( idKkey, text1 )");
    Lines name = descriptor(Descriptor().add(
        key, Value::makeReference(Reference().add(ReferenceElement::makeName(fourCharCode("Lyr "), beyond)))));
    EXPECT_EQ(name.vb.back(), "    Call desc1.PutReference( idKkey, ref1 )");
    EXPECT_EQ(name.vb[name.vb.size() - 2], "        Call ref1.PutName( idLyr, text1 )");
}

TEST_F(Translate, ReferenceChainsKeepOneVariableAndTheirOrder) {
    // One element of each form, with the layer class used twice in a row, so that a lost, merged
    // or reordered element changes the put lines.
    const Reference chain = Reference()
                                .add(ReferenceElement::makeName(fourCharCode("Lyr "), u"Top"))
                                .add(ReferenceElement::makeIndex(fourCharCode("Lyr "), 2))
                                .add(ReferenceElement::makeIdentifier(fourCharCode("Dcmn"), 7))
                                .add(ReferenceElement::makeOffset(fourCharCode("Chnl"), -1))
                                .add(ReferenceElement::makeEnumerated(fourCharCode("Dcmn"), fourCharCode("Ordn"),
                                                                      fourCharCode("Trgt")))
                                .add(ReferenceElement::makeProperty(fourCharCode("Prpr"), fourCharCode("Bckg")));
    Lines d = descriptor(Descriptor().add(key, Value::makeReference(chain)));
    const std::vector<std::string> puts = {
        "        ref1.putName( idLyr, \"Top\" );",
        "        ref1.putIndex( idLyr, 2 );",
        "        ref1.putIdentifier( idDcmn, 7 );",
        "        ref1.putOffset( idChnl, -1 );",
        "        ref1.putEnumerated( idDcmn, idOrdn, idTrgt );",
        "        ref1.putProperty( idPrpr, idBckg );",
    };
    std::vector<std::string> found;
    for (const std::string& line : d.js)
        if (line.find("ref1.put") != std::string::npos) found.push_back(line);
    EXPECT_EQ(found, puts);
    // Class before the form's own declarations, all at the reference's level.
    const auto at = std::find(d.js.begin(), d.js.end(), puts[4]);
    // The class is declared again here although the identifier form already declared it:
    // JavaScript repeats the declaration for each element that uses the id.
    EXPECT_EQ(*(at - 3), "        var idDcmn = charIDToTypeID( \"Dcmn\" );");
    EXPECT_EQ(*(at - 2), "        var idOrdn = charIDToTypeID( \"Ordn\" );");
    EXPECT_EQ(*(at - 1), "        var idTrgt = charIDToTypeID( \"Trgt\" );");
}

// Returns the code of a Basix::Error, or 0 when run finishes. Other exceptions pass through and
// fail the test.
int32_t errorCodeOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const Basix::Error& error) {
        return error.code();
    }
    return 0;
}

TEST_F(Translate, UntranslatableDataRaisesErrorAndGivesEveryHandleBack) {
    // The bad element stands between two good ones, so translation has already begun when it is
    // met. Unlike an unrecognised value type, which is skipped with a comment, an unknown
    // reference form is an error.
    const Reference badSecond = Reference()
                                    .add(ReferenceElement::makeClass(fourCharCode("Lyr ")))
                                    .add(ReferenceElement::makeUnknown(fourCharCode("Zzzz"), fourCharCode("Lyr ")))
                                    .add(ReferenceElement::makeClass(fourCharCode("Dcmn")));
    // Besides the bad reference, a path without a value fails both inside a list and directly in
    // the descriptor, there with the path type instead of the alias type.
    const Descriptor cases[] = {
        Descriptor().add(key, Value::makeReference(badSecond)),
        Descriptor().add(key, Value::makeList(List().add(Value::makePath(std::nullopt)))),
        Descriptor().add(key, Value::makePath(std::nullopt, simhost::codes::path)),
    };
    for (const Descriptor& d : cases) EXPECT_EQ(errorCodeOf([&] { descriptor(d); }), 1200);
}

TEST_F(Translate, NestingDeeperThanTheLimitIsUntranslatable) {
    // Builds the given number of descriptors inside one another; the loop starts at 1 because the
    // innermost, empty one counts as a level.
    auto nested = [](int levels) {
        Descriptor d;
        for (int i = 1; i < levels; ++i) d = Descriptor().add(key, Value::makeObject(fourCharCode("Clr "), d));
        return d;
    };
    // The limit is inclusive: exactly maxNestingLevel levels still translate, and one more raises
    // 1200.
    EXPECT_EQ(errorCodeOf([&] { descriptor(nested(forms::maxNestingLevel)); }), 0);
    EXPECT_EQ(errorCodeOf([&] { descriptor(nested(forms::maxNestingLevel + 1)); }), 1200);
}

}  // namespace
