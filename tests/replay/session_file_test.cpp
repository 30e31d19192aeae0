/*
 * Drives the session JSON reader and writer through in-memory text, comparing the models, error
 * fields and canonical output they give. Two tables do most of the reading work: one pairs a
 * single descriptor entry with the Value it must become, the other pairs a faulty text with the
 * place and problem the thrown SessionFileError must name. The writing tests pin exact text, or
 * write a model, parse it back and write it again, so reader and writer are held to each other.
 * The sample file is loaded both for such a round trip and to see that it still uses the expected
 * value types and reference forms. The tests share constants and helpers but no changing state, so
 * they can run in any order.
 */
#include "model/session_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include <unistd.h>

namespace simhost {
namespace {

// Built during static initialization from a macro the build must define; the sample tests read it
// only once the test run has begun.
const std::string samplePath = std::string(TRACEWELL_SOURCE_DIR) + "/examples/sample-session.json";

// One event 'Evnt' whose descriptor holds `entries` (JSON text of its entries).
std::string oneEvent(const std::string& entries) {
    // Adds no line breaks of its own, so the line in an expected error is one plus the newlines
    // inside `entries` before the fault. An empty string gives an empty descriptor, not an absent
    // one.
    return "{\"events\": [{\"event\": \"Evnt\", \"descriptor\": [" + entries + "]}]}";
}

// The file name is only a label here, since the text comes from memory. SessionErrorTest expects
// to find this same name in the errors, so the two must change together.
Session parse(const std::string& json) { return parseSession(json, "test.json"); }

// ---------------------------------------------------------------------------
// Reading: every spelling lands in the model as the host should report it.

struct ReadCase {
    // Serves as the test name suffix too, so it must be unique within its table and hold only
    // characters that GoogleTest accepts in a name.
    const char* name;
    // JSON of one entry under the key Kkey, which the test checks for every case. Member order is
    // free: DoubleFromInteger puts the key last.
    const char* entry;
    // A function rather than a finished Value, so the expected model is built inside the running
    // test and not while the parameter table is being set up.
    std::function<Value()> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. Without it a failing case would be shown as raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SessionReadTest : public ::testing::TestWithParam<ReadCase> {};

// Wraps the entry in one event, parses it and compares the single resulting key and value. The
// size and presence checks are ASSERTs because the lines after them index the vectors and
// dereference the optional descriptor.
TEST_P(SessionReadTest, EntryReadsAsValue) {
    const ReadCase& c = GetParam();
    const Session s = parse(oneEvent(c.entry));
    ASSERT_EQ(s.events.size(), 1u);
    ASSERT_TRUE(s.events[0].descriptor);
    ASSERT_EQ(s.events[0].descriptor->entries.size(), 1u);
    EXPECT_EQ(s.events[0].descriptor->entries[0].first, fourCharCode("Kkey"));
    // The NaN case needs Value equality to take two NaNs as equal, which plain == on doubles does
    // not do. The comparison covers the type code as well, so Objc and GlbO, for instance, must
    // stay apart.
    EXPECT_EQ(s.events[0].descriptor->entries[0].second, c.expected());
}

INSTANTIATE_TEST_SUITE_P(
    Values, SessionReadTest,
    ::testing::Values(
        ReadCase{"LongExtremes", R"({"key": "Kkey", "type": "long", "value": -2147483648})",
                 [] { return Value::makeInteger(std::numeric_limits<int32_t>::min()); }},
        ReadCase{"DoubleFromInteger", R"({"type": "doub", "value": 3, "key": "Kkey"})",
                 [] { return Value::makeFloat(3.0); }},
        ReadCase{"DoubleNegativeZero", R"({"key": "Kkey", "type": "doub", "value": -0.0})",
                 [] { return Value::makeFloat(-0.0); }},
        ReadCase{"NaN", R"({"key": "Kkey", "type": "doub", "value": "NaN"})",
                 [] { return Value::makeFloat(std::numeric_limits<double>::quiet_NaN()); }},
        ReadCase{"UnitInfinity", R"({"key": "Kkey", "type": "UntF", "unit": "uPix", "value": "-Infinity"})",
                 [] { return Value::makeUnitFloat(fourCharCode("uPix"), -std::numeric_limits<double>::infinity()); }},
        ReadCase{"TextEscapes", R"({"key": "Kkey", "type": "TEXT", "value": "a\"b\\c\r\nd\u00e9\ud83d\ude00"})",
                 [] { return Value::makeText(u"a\"b\\c\r\nd\u00e9\U0001F600"); }},
        ReadCase{"TextUnitsLoneSurrogate", R"({"key": "Kkey", "type": "TEXT", "units": [72, 55357, 0]})",
                 [] { return Value::makeText(std::u16string{u'H', char16_t(0xD83D), u'\0'}); }},
        ReadCase{"EnumByRuntimeName",
                 R"({"key": "Kkey", "type": "enum", "enumType": {"string": "kind"}, "value": 538976287})",
                 [] { return Value::makeEnumerated(0x1000, 0x2020201F); }},
        ReadCase{"GlobalObjectNested",
                 R"({"key": "Kkey", "type": "GlbO", "class": "Clas", "value": [
                      {"key": "Innr", "type": "Objc", "class": "Deep", "value": [{"key": "Bool", "type": "bool", "value": true}]}]})",
                 [] {
                     // Built from the inside out, the reverse of the JSON nesting: each descriptor
                     // is filled before makeObject wraps it. Only the outer object passes
                     // globalObject; the inner one relies on the default type, which has to match
                     // Objc in the text.
                     Descriptor deep;
                     deep.add(fourCharCode("Bool"), Value::makeBoolean(true));
                     Descriptor inner;
                     inner.add(fourCharCode("Innr"), Value::makeObject(fourCharCode("Deep"), deep));
                     return Value::makeObject(fourCharCode("Clas"), inner, codes::globalObject);
                 }},
        ReadCase{"GlobalClass", R"({"key": "Kkey", "type": "GlbC", "value": "Clas"})",
                 [] { return Value::makeClass(fourCharCode("Clas"), codes::globalClass); }},
        ReadCase{"ListOfItems",
                 R"({"key": "Kkey", "type": "VlLs", "value": [{"type": "long", "value": 1}, {"type": "type", "value": "Clas"}, {"type": "VlLs", "value": []}]})",
                 [] {
                     // Items carry a type and value but no key, and may mix types. The last is an
                     // empty list, which has to be kept as an item rather than dropped.
                     List l;
                     l.add(Value::makeInteger(1)).add(Value::makeClass(fourCharCode("Clas"))).add(Value::makeList({}));
                     return Value::makeList(l);
                 }},
        ReadCase{"ReferenceEveryForm",
                 R"({"key": "Kkey", "type": "obj ", "value": [
                      {"form": "Clss", "class": "Cls1"}, {"form": "Enmr", "class": "Cls2", "enumType": "Ordn", "value": "Frst"},
                      {"form": "Idnt", "class": "Cls3", "value": 7}, {"form": "indx", "class": "Cls4", "value": 2},
                      {"form": "name", "class": "Cls5", "value": "a \"b\""}, {"form": "prop", "class": "Cls6", "value": "Prop"},
                      {"form": "rele", "class": "Cls7", "value": -1}, {"form": "Wxyz", "class": "Cls8"}]})",
                 [] {
                     // Elements must be added in the order of the JSON, since the reference is
                     // compared as a whole. The last has a form the reader does not know: it keeps
                     // its form and class and has no value, so makeUnknown takes just those two
                     // codes.
                     Reference r;
                     r.add(ReferenceElement::makeClass(fourCharCode("Cls1")))
                         .add(ReferenceElement::makeEnumerated(fourCharCode("Cls2"), fourCharCode("Ordn"), fourCharCode("Frst")))
                         .add(ReferenceElement::makeIdentifier(fourCharCode("Cls3"), 7))
                         .add(ReferenceElement::makeIndex(fourCharCode("Cls4"), 2))
                         .add(ReferenceElement::makeName(fourCharCode("Cls5"), u"a \"b\""))
                         .add(ReferenceElement::makeProperty(fourCharCode("Cls6"), fourCharCode("Prop")))
                         .add(ReferenceElement::makeOffset(fourCharCode("Cls7"), -1))
                         .add(ReferenceElement::makeUnknown(fourCharCode("Wxyz"), fourCharCode("Cls8")));
                     return Value::makeReference(r);
                 }},
        ReadCase{"PathWithoutAlias", R"({"key": "Kkey", "type": "Pth ", "value": null})",
                 [] { return Value::makePath(std::nullopt, codes::path); }},
        ReadCase{"AliasPath", R"({"key": "Kkey", "type": "alis", "value": "C:\\a b\\c.tif"})",
                 [] { return Value::makePath(u"C:\\a b\\c.tif", codes::alias); }},
        ReadCase{"DataBytes", R"({"key": "Kkey", "type": "tdta", "value": [0, 255, 10]})",
                 [] { return Value::makeData({0, 255, 10}); }},
        ReadCase{"DataBase64", R"({"key": "Kkey", "type": "tdta", "base64": "AP8KAQ=="})",
                 [] { return Value::makeData({0, 255, 10, 1}); }},
        ReadCase{"UnknownTypeCarriesNothing", R"({"key": "Kkey", "type": "Zzzz"})",
                 [] { return Value::makeUnknown(fourCharCode("Zzzz")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionRead, TypeIdSpellingsAndRuntimeNumbering) {
    // Latin-1 characters and NUL are code bytes; a raw number below the first
    // code is kept out of the numbers that names get.
    const Session s = parse(R"({"events": [
        {"event": "\u00ff\u0000ab"},
        {"event": 4096},
        {"event": {"string": "first"}},
        {"event": {"string": "second"}},
        {"event": {"string": "first"}},
        {"event": 4294967295, "descriptor": []}]})");
    // Six events in, six out: repeating an id does not merge events, and the indexes below follow
    // file order.
    ASSERT_EQ(s.events.size(), 6u);
    // Four characters become four bytes, first character highest: FF, 00, 61 and 62. The NUL in
    // second place must not end the code early.
    EXPECT_EQ(s.events[0].id, 0xFF006162u);
    EXPECT_EQ(s.events[1].id, 0x1000u);
    // The raw 4096 in the event before has already taken 0x1000, so the first name moves on to
    // 0x1001. The reverse order is refused: in RawIdTakenByName the name holds 0x1000 by the time
    // the raw number turns up.
    EXPECT_EQ(s.events[2].id, 0x1001u);
    EXPECT_EQ(s.events[3].id, 0x1002u);
    // A name seen before gets its earlier number back, so this event equals the third and "second"
    // alone uses up 0x1002.
    EXPECT_EQ(s.events[4].id, 0x1001u);
    EXPECT_EQ(s.events[5].id, 0xFFFFFFFFu);
    // An absent descriptor and an empty one are different states: the first event has none, while
    // the last, written with [], has one without entries.
    EXPECT_FALSE(s.events[0].descriptor);
    ASSERT_TRUE(s.events[5].descriptor);
    EXPECT_TRUE(s.events[5].descriptor->entries.empty());
    ASSERT_NE(s.runtimeIds.nameOf(0x1001), nullptr);
    EXPECT_EQ(*s.runtimeIds.nameOf(0x1001), "first");
    // Taking a number by its raw value reserves it but gives it no name, so the lookup returns
    // null. Callers must therefore check the pointer before dereferencing it, as is done for
    // 0x1001 above.
    EXPECT_EQ(s.runtimeIds.nameOf(0x1000), nullptr);
}

// ---------------------------------------------------------------------------
// Refusing: the place and the problem are named precisely.

struct BadCase {
    const char* name;
    // A std::string and not a C string, because two cases carry a NUL byte in the middle; a plain
    // const char* would lose all that follows it.
    std::string json;
    // Empty for the root. A member with a bad value is named itself, as in events[0].event,
    // whereas a missing, unknown or doubled member is reported at the object that should or does
    // hold it, as in events[0].
    const char* jsonPath;
    const char* problem;  // a part of the problem text
    // Counted from 1, even for an empty file. It is the line of the fault, not of the enclosing
    // object: DuplicateKey expects 2, where the second key stands.
    uint64_t line;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class SessionErrorTest : public ::testing::TestWithParam<BadCase> {};

// Parses text that must be refused and checks the error's separate fields and its combined
// message. An exception of another type is not caught here and so fails the test too.
TEST_P(SessionErrorTest, NamesPlaceAndProblem) {
    const BadCase& c = GetParam();
    try {
        parse(c.json);
        // Reached only when parse returns normally. Without it, a fault that the reader had begun
        // to accept would let the case pass without a single check.
        FAIL() << "accepted: " << c.json;
    } catch (const SessionFileError& e) {
        EXPECT_EQ(e.file(), "test.json");
        EXPECT_EQ(e.jsonPath(), c.jsonPath) << e.what();
        // Looks for a fragment, so the rest of the wording may change without touching the table.
        // File, path and line are compared in full.
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        EXPECT_EQ(e.line(), c.line) << e.what();
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("test.json:" + std::to_string(c.line) + ":", 0), 0u) << what;
    }
}

// Range cases sit just past a limit: 2147483648 is one above the largest signed 32-bit integer,
// 65536 one above the largest text unit, 256 one above the largest byte. In
// RecordPastItsDescNumbers the desc numbers count towards the total: 2 + 4000 + 4193 = 8195,
// against an allowance of 2 * 4096 = 8192. Without desc the allowance is 0, so even one list
// number is too many.
INSTANTIATE_TEST_SUITE_P(
    Faults, SessionErrorTest,
    ::testing::Values(
        BadCase{"Empty", "", "", "the file is empty", 1},
        // The parser takes a NUL byte for the end of the text; what follows still counts.
        BadCase{"GarbageAfterNul", std::string("{\"events\": [{\"event\": \"Abcd\"}]}\n") + '\0' + "garbage", "",
                "the file goes on after the session's object: a NUL byte", 2},
        BadCase{"SecondObject", "{\"events\": []}\n\t {\"events\": []}", "",
                "the file goes on after the session's object: \"{\"", 2},
        BadCase{"NulInEvents", std::string("{\"events\": [") + '\0' + "]}", "events[0]", "a NUL byte", 1},
        BadCase{"Truncated", "{\"events\": [\n{\"event\": \"Abcd\", \"descriptor\": [\n{\"key\": \"Kabc\"",
                "events[0].descriptor[0]", "truncated", 3},
        BadCase{"SyntaxError", "{\"events\": [\n{\"event\": \"Abcd\"]}", "events[0]", "invalid JSON", 2},
        BadCase{"RootNotObject", "[]", "", "holds one object", 1},
        BadCase{"EventsNotArray", "{\"events\": {}}", "events", "must be an array", 1},
        BadCase{"MissingEvents", "{}", "", "missing member \"events\"", 1},
        BadCase{"UnknownTopLevelMember", "{\"events\": [],\n \"version\": 2}", "", "unknown member \"version\"", 2},
        BadCase{"EventNotObject", "{\"events\": [\"Abcd\"]}", "events[0]", "must be an object", 1},
        BadCase{"MissingEventId", "{\"events\": [{}]}", "events[0]", "missing member \"event\"", 1},
        BadCase{"UnknownEventMember", "{\"events\": [{\"event\": \"Abcd\", \"descriptr\": []}]}", "events[0]",
                "unknown member \"descriptr\"", 1},
        BadCase{"DescriptorNull", "{\"events\": [{\"event\": \"Abcd\", \"descriptor\": null}]}", "events[0].descriptor",
                "must be an array", 1},
        BadCase{"ThreeCharacterKey", R"({"events": [{"event": "Abcd", "descriptor": [{"key": "Kab", "type": "long", "value": 1}]}]})",
                "events[0].descriptor[0].key", "has 3 characters", 1},
        BadCase{"WideCharacterCode", R"({"events": [{"event": "\u20acbcd"}]})", "events[0].event", "U+20AC", 1},
        BadCase{"NegativeRawId", R"({"events": [{"event": -1}]})", "events[0].event", "negative", 1},
        BadCase{"RawIdTooBig", R"({"events": [{"event": 4294967296}]})", "events[0].event", "32 bits", 1},
        BadCase{"RawIdTakenByName", R"({"events": [{"event": {"string": "x"}}, {"event": 4096}]})", "events[1].event",
                "runtime identifier {\"string\": \"x\"}", 1},
        BadCase{"WrongValueType", oneEvent(R"({"key": "Kkey", "type": "long", "value": "5"})"),
                "events[0].descriptor[0].value", "expected an integer, found a string", 1},
        BadCase{"LongWithFraction", oneEvent(R"({"key": "Kkey", "type": "long", "value": 1.5})"),
                "events[0].descriptor[0].value", "expected an integer", 1},
        BadCase{"LongOutOfRange", oneEvent(R"({"key": "Kkey", "type": "long", "value": 2147483648})"),
                "events[0].descriptor[0].value", "out of range for a signed 32-bit integer", 1},
        BadCase{"UnknownBooleanValue", oneEvent(R"({"key": "Kkey", "type": "bool", "value": "yes"})"),
                "events[0].descriptor[0].value", "true or false", 1},
        BadCase{"UnknownNumberWord", oneEvent(R"({"key": "Kkey", "type": "doub", "value": "nan"})"),
                "events[0].descriptor[0].value", "\"NaN\", \"Infinity\" and \"-Infinity\"", 1},
        BadCase{"CodeByNumber", oneEvent(R"({"key": "Kkey", "type": 1819242087, "value": 1})"),
                "events[0].descriptor[0].type", "four-character string", 1},
        BadCase{"ValueForUnknownType", oneEvent(R"({"key": "Kkey", "type": "lnog", "value": 1})"),
                "events[0].descriptor[0]", "unknown member \"value\" for a value of type \"lnog\"", 1},
        BadCase{"MisspeltMember", oneEvent(R"({"key": "Kkey", "type": "UntF", "unti": "uPix", "value": 1})"),
                "events[0].descriptor[0]", "unknown member \"unti\"", 1},
        BadCase{"MissingValue", oneEvent(R"({"key": "Kkey", "type": "enum", "enumType": "Kind"})"),
                "events[0].descriptor[0]", "missing member \"value\"", 1},
        BadCase{"TextTwice", oneEvent(R"({"key": "Kkey", "type": "TEXT", "value": "a", "units": [97]})"),
                "events[0].descriptor[0]", "not both", 1},
        BadCase{"UnitOutOfRange", oneEvent(R"({"key": "Kkey", "type": "TEXT", "units": [65536]})"),
                "events[0].descriptor[0].units[0]", "out of range (0..65535)", 1},
        BadCase{"ByteOutOfRange", oneEvent(R"({"key": "Kkey", "type": "tdta", "value": [1, 256]})"),
                "events[0].descriptor[0].value[1]", "out of range (0..255)", 1},
        BadCase{"BadBase64", oneEvent(R"({"key": "Kkey", "type": "tdta", "base64": "AB*D"})"),
                "events[0].descriptor[0].base64", "not a base64 digit", 1},
        BadCase{"DuplicateKey",
                oneEvent("{\"key\": \"Kkey\", \"type\": \"long\", \"value\": 1},\n{\"key\": \"Kkey\", \"type\": \"bool\", \"value\": true}"),
                "events[0].descriptor[1].key", "occurs twice in this descriptor (first at [0])", 2},
        BadCase{"DuplicateMember", oneEvent(R"({"key": "Kkey", "type": "long", "value": 1, "value": 2})"),
                "events[0].descriptor[0]", "member \"value\" occurs twice", 1},
        BadCase{"DeepInList",
                oneEvent(R"({"key": "Kkey", "type": "VlLs", "value": [{"type": "obj ", "value": [{"form": "indx", "class": "Clas", "value": "1"}]}]})"),
                "events[0].descriptor[0].value[0].value[0].value", "expected an integer", 1},
        BadCase{"ItemWithKey", oneEvent(R"({"key": "Kkey", "type": "VlLs", "value": [{"key": "Kkey", "type": "long", "value": 1}]})"),
                "events[0].descriptor[0].value[0]", "unknown member \"key\"", 1},
        // numbersTaken records: bounded, of the five kinds, never part of an event.
        BadCase{"RecordBesideAnEvent", R"({"events": [{"numbersTaken": {"desc": 1}, "event": "Abcd"}]})", "events[0]",
                "unknown member \"event\" beside \"numbersTaken\"", 1},
        BadCase{"RecordOfAnUnknownKind", R"({"events": [{"numbersTaken": {"desc": 1, "item": 2}}]})",
                "events[0].numbersTaken", "unknown member \"item\" in a numbersTaken record", 1},
        BadCase{"RecordNotAnObject", R"({"events": [{"numbersTaken": 2}]})", "events[0].numbersTaken",
                "must be an object, found an integer", 1},
        BadCase{"RecordPastTheBound", R"({"events": [{"numbersTaken": {"desc": 1000001}}]})",
                "events[0].numbersTaken.desc", "out of range (0..1000000)", 1},
        BadCase{"RecordNegative", R"({"events": [{"numbersTaken": {"desc": -1}}]})", "events[0].numbersTaken.desc",
                "out of range (0..1000000)", 1},
        BadCase{"RecordWithoutDesc", R"({"events": [{"numbersTaken": {"list": 1}}]})", "events[0].numbersTaken",
                "at most 4096 numbers in all for each desc number it takes", 1},
        BadCase{"RecordPastItsDescNumbers", R"({"events": [{"numbersTaken": {"desc": 2, "list": 4000, "text": 4193}}]})",
                "events[0].numbersTaken", "this one takes 8195 for 2 desc", 1},
        BadCase{"DataForClassForm",
                oneEvent(R"({"key": "Kkey", "type": "obj ", "value": [{"form": "Clss", "class": "Clas", "value": 1}]})"),
                "events[0].descriptor[0].value[0]", "unknown member \"value\"", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Line and column count from 1, the byte offset from 0. The first line is 12 characters and a
// newline, 13 bytes; the second comma is the 20th character of the next line, so its offset is 13
// + 19 = 32.
TEST(SessionRead, ErrorNamesLineColumnAndByteOfSyntaxFault) {
    try {
        parse("{\"events\": [\n  {\"event\": \"Abcd\",,}\n]}");
        FAIL();
    } catch (const SessionFileError& e) {
        EXPECT_EQ(e.line(), 2u);
        EXPECT_EQ(e.column(), 20u);
        EXPECT_EQ(e.byteOffset(), 32u);
    }
}

// The brackets are never closed, so the text is truncated as well. The message must speak of
// depth, which means the limit has to stop the parser before it reaches the end of the input.
TEST(SessionRead, NestingDeeperThanTheLimitIsRefused) {
    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += "[";
    try {
        parse("{\"events\": [" + deep);
        FAIL();
    } catch (const SessionFileError& e) {
        EXPECT_NE(e.problem().find("levels deep"), std::string::npos) << e.what();
    }
}

// Counterpart of the SecondObject and GarbageAfterNul cases: space, carriage return, tab and
// newline may follow the object, while other content there is an error.
TEST(SessionRead, WhiteSpaceAfterTheObjectIsAccepted) {
    EXPECT_EQ(parse("{\"events\": [{\"event\": \"Abcd\"}]} \r\n\t\n").events.size(), 1u);
}

// A file that cannot be opened raises the same exception type as bad content, so a caller needs
// one handler for both. The name reported is the path as it was passed in.
TEST(SessionLoad, MissingFileNamesIt) {
    try {
        loadSession("/nonexistent/dir/session.json");
        FAIL();
    } catch (const SessionFileError& e) {
        EXPECT_EQ(e.file(), "/nonexistent/dir/session.json");
        EXPECT_NE(e.problem().find("cannot open"), std::string::npos);
    }
}

// ---------------------------------------------------------------------------
// Writing.

TEST(SessionWrite, CanonicalTextIsPinned) {
    Session s;
    // Registered before use because the number it returns serves below as a descriptor key and as
    // an enumerated value. The writer must look it up in this session's table and put the name
    // back in both places.
    const TypeId name = s.runtimeIds.registerName("styleName");
    Descriptor colour;
    // Two doubles that are easily spoiled in printing: -0.0 must keep its sign and its fraction,
    // and 0.1 must come out in its short form rather than as a long run of digits.
    colour.add(fourCharCode("RedV"), Value::makeFloat(-0.0)).add(fourCharCode("GrnV"), Value::makeFloat(0.1));
    Descriptor d;
    d.add(name, Value::makeText(u"a\"\\\r\n\x01\u00e9"))
        .add(fourCharCode("Colr"), Value::makeObject(fourCharCode("RgbK"), colour))
        .add(0x2020201F, Value::makeUnitFloat(fourCharCode("uPix"), std::numeric_limits<double>::infinity()))
        .add(fourCharCode("Lone"), Value::makeText(std::u16string{char16_t(0xDC00)}))
        .add(fourCharCode("Data"), Value::makeData({0, 1, 2, 255}))
        .add(fourCharCode("Subj"), Value::makeReference(Reference().add(
                                       ReferenceElement::makeEnumerated(fourCharCode("LyrK"), fourCharCode("OrdK"), name))))
        .add(fourCharCode("Wxyz"), Value::makeUnknown(fourCharCode("Wxyz")));
    s.events.push_back(Event{fourCharCode("Ab\"\\"), d});
    // Without a descriptor the member is left out altogether; writing null instead would be
    // refused on reading, as the DescriptorNull case shows.
    s.events.push_back(Event{fourCharCode("Rdrw"), std::nullopt});

    // Compared byte for byte, including the spaces, the single line per event and the final
    // newline. A change in layout has to be made here and in the record tests, which pin the same
    // frame.
    EXPECT_EQ(writeSession(s),
              "{\n  \"events\": [\n"
              "    {\"event\": \"Ab\\\"\\\\\", \"descriptor\": ["
              "{\"key\": {\"string\": \"styleName\"}, \"type\": \"TEXT\", \"value\": \"a\\\"\\\\\\r\\n\\u0001\xC3\xA9\"}, "
              "{\"key\": \"Colr\", \"type\": \"Objc\", \"class\": \"RgbK\", \"value\": ["
              "{\"key\": \"RedV\", \"type\": \"doub\", \"value\": -0.0}, {\"key\": \"GrnV\", \"type\": \"doub\", \"value\": 0.1}]}, "
              "{\"key\": 538976287, \"type\": \"UntF\", \"unit\": \"uPix\", \"value\": \"Infinity\"}, "
              "{\"key\": \"Lone\", \"type\": \"TEXT\", \"units\": [56320]}, "
              "{\"key\": \"Data\", \"type\": \"tdta\", \"base64\": \"AAEC/w==\"}, "
              "{\"key\": \"Subj\", \"type\": \"obj \", \"value\": [{\"form\": \"Enmr\", \"class\": \"LyrK\", "
              "\"enumType\": \"OrdK\", \"value\": {\"string\": \"styleName\"}}]}, "
              "{\"key\": \"Wxyz\", \"type\": \"Wxyz\"}]},\n"
              "    {\"event\": \"Rdrw\"}\n"
              "  ]\n}\n");
}

// Writes hard values, reads them back and compares the models, then writes the result again. The
// second write catches differences that the model comparison might not see.
TEST(SessionWrite, EdgeValuesRoundTrip) {
    Session s;
    Descriptor d;
    // The smallest denormal and 1.0 / 3.0 come back equal only if enough digits are written.
    // 1.8446744073709552e19 is 2 to the 64th, one past the unsigned 64-bit range, so it must be
    // read as a double. The Ctrl text is given its length, 5 units with the surrogate pair counted
    // as two, because its leading NUL would otherwise make it empty. Five data bytes do not fill
    // whole groups of three, so base64 needs padding.
    d.add(fourCharCode("Min "), Value::makeInteger(std::numeric_limits<int32_t>::min()))
        .add(fourCharCode("Tiny"), Value::makeFloat(std::numeric_limits<double>::denorm_min()))
        .add(fourCharCode("Huge"), Value::makeFloat(1.8446744073709552e19))
        .add(fourCharCode("Thrd"), Value::makeFloat(1.0 / 3.0))
        .add(fourCharCode("NaN "), Value::makeFloat(std::numeric_limits<double>::quiet_NaN()))
        .add(fourCharCode("Ctrl"), Value::makeText(std::u16string(u"\0\x1f\x7f\U0001F600", 5)))
        .add(fourCharCode("High"), Value::makeText(std::u16string{u'a', char16_t(0xD800)}))
        .add(fourCharCode("Path"), Value::makePath(std::u16string{char16_t(0xDFFF)}, codes::path))
        .add(fourCharCode("NoAl"), Value::makePath(std::nullopt))
        .add(fourCharCode("Emty"), Value::makeData({}))
        .add(fourCharCode("Odd "), Value::makeData({1, 2, 3, 4, 5}))
        .add(0x00000000, Value::makeList(List().add(Value::makeReference(Reference().add(
                             ReferenceElement::makeName(fourCharCode("\x80\xff\x01 "), std::u16string{char16_t(0xD800)}))))));
    s.events.push_back(Event{0x20202020, d});
    const std::string text = writeSession(s);
    const Session back = parse(text);
    ASSERT_EQ(back.events.size(), 1u);
    EXPECT_EQ(back.events[0].id, s.events[0].id);
    EXPECT_EQ(back.events[0].descriptor, s.events[0].descriptor) << text;
    EXPECT_EQ(writeSession(back), text);
}

// Records keep their places among the events, at the start, between and
// after them, and read back from the canonical text as they were.
TEST(SessionRecords, KeepTheirPlacesThroughTheWriter) {
    // Already in canonical form, so the same string serves as input and as expected output. The
    // second record is exactly at its limit: 1 + 2 + 3 + 4 + 4086 = 4096 for one desc number.
    const std::string text =
        "{\n  \"events\": [\n"
        "    {\"numbersTaken\": {\"desc\": 1000000}},\n"
        "    {\"event\": \"Frst\"},\n"
        "    {\"numbersTaken\": {\"desc\": 1, \"list\": 2, \"ref\": 3, \"data\": 4, \"text\": 4086}},\n"
        "    {\"numbersTaken\": {\"desc\": 2, \"text\": 1}},\n"
        "    {\"event\": \"Last\"},\n"
        "    {\"numbersTaken\": {}}\n"
        "  ]\n}\n";
    const Session s = parse(text);
    ASSERT_EQ(s.events.size(), 2u);
    NumbersTaken all, some, last;
    // Sets the counts by position, in the order desc, list, ref, data, text, so reordering the
    // kinds would break this line but not the ones that index by NumberKind.
    all.counts = {1, 2, 3, 4, 4086};
    some[NumberKind::desc] = 2;
    some[NumberKind::text] = 1;
    NumbersTaken first;
    first[NumberKind::desc] = maxNumbersTaken;
    // The first of each pair is how many events precede the record, not its index in the JSON
    // array. Two records between the same events share the number 1 and are told apart by their
    // order in the vector alone.
    const std::vector<std::pair<size_t, NumbersTaken>> places = {{0, first}, {1, all}, {1, some}, {2, last}};
    EXPECT_EQ(s.numbersTaken, places);
    // A zero is left out; a record of nothing stays a record.
    EXPECT_EQ(writeSession(s), text);
    EXPECT_EQ(writeNumbersTaken(NumbersTaken{}), "{\"numbersTaken\": {}}");

    // Holds a record and no events. The writer must still open the array over several lines, and
    // use the short one-line form only when both are absent.
    Session records;
    records.numbersTaken.emplace_back(0, some);
    EXPECT_EQ(writeSession(records), "{\n  \"events\": [\n    {\"numbersTaken\": {\"desc\": 2, \"text\": 1}}\n  ]\n}\n");
}

// A checked session counts events apart from records and hands both over in
// file order.
TEST(SessionRecords, ComeInOrderFromACheckedSession) {
    const std::string text = R"({"events": [{"event": "Frst"}, {"numbersTaken": {"desc": 5}}, {"event": "Last"}]})";
    // The process id keeps test runs going on at the same time from writing to one another's file.
    const auto path = std::filesystem::temp_directory_path() / ("records-" + std::to_string(::getpid()) + ".json");
    {
        // The inner block closes the file before it is checked; until fclose, the bytes may still
        // sit in the stream's buffer and the reader would find an empty or cut file.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    CheckedSession checked = checkSessionFile(path.string());
    // Removed before the events are visited, so the checked session must be able to hand them over
    // without opening the path again.
    std::filesystem::remove(path);
    EXPECT_EQ(checked.eventCount(), 2u);
    EXPECT_EQ(checked.recordCount(), 1u);
    std::string order;
    // Each callback appends to one string, which records the order across both kinds: F for the
    // first event, the desc count 5 for the record, L for the last event.
    checked.forEachItem([&](const Event& e) { order += e.id == fourCharCode("Frst") ? "F" : "L"; },
                        [&](const NumbersTaken& t) { order += std::to_string(t[NumberKind::desc]); });
    EXPECT_EQ(order, "F5L");
    order.clear();
    // This visitor passes over records, giving two calls for three items. The string is cleared
    // first because the lambda appends to it.
    checked.forEachEvent([&](const Event&) { order += "e"; });
    EXPECT_EQ(order, "ee");
}

// With neither events nor records the array is written as [] on the same line, and that text must
// be readable again.
TEST(SessionWrite, EmptySession) {
    EXPECT_EQ(writeSession(Session{}), "{\"events\": []}\n");
    EXPECT_TRUE(parse(writeSession(Session{})).events.empty());
}

// ---------------------------------------------------------------------------
// The sample session.

TEST(SampleSession, RoundTripsThroughTheWriter) {
    const Session sample = loadSession(samplePath);
    const std::string text = writeSession(sample);
    const Session back = parse(text);
    // Stops the test on a mismatch, since the loop indexes both vectors by the sample's size.
    ASSERT_EQ(back.events.size(), sample.events.size());
    for (size_t i = 0; i < sample.events.size(); ++i) {
        EXPECT_EQ(back.events[i].id, sample.events[i].id) << "event " << i;
        EXPECT_EQ(back.events[i].descriptor, sample.events[i].descriptor) << "event " << i;
    }
    // Descriptors store runtime names as numbers, so both tables must give each name the same
    // number for the comparisons above to mean the same thing.
    EXPECT_EQ(back.runtimeIds.entries(), sample.runtimeIds.entries());
    // Also covers what is not compared field by field, such as any numbersTaken records the sample
    // may hold: if they were lost or moved, the text would differ.
    EXPECT_EQ(writeSession(back), text);
}

// The sample is meant to show every part of the format; this keeps it so.
TEST(SampleSession, UsesEveryPartOfTheFormat) {
    const Session sample = loadSession(samplePath);
    std::set<TypeId> types;
    std::set<TypeId> forms;
    size_t deepest = 0;
    bool sawQuote = false, sawBackslash = false, sawCr = false, sawLf = false, sawNoDescriptor = false;
    // Each flag is or-ed, so once a character has been seen it stays noted, whichever text it came
    // from.
    auto noteText = [&](const std::u16string& t) {
        sawQuote |= t.find(u'"') != t.npos;
        sawBackslash |= t.find(u'\\') != t.npos;
        sawCr |= t.find(u'\r') != t.npos;
        sawLf |= t.find(u'\n') != t.npos;
    };
    // Declared empty first because the two walkers call each other: walkDescriptor captures this
    // variable by reference and it is assigned just below. Calling either one before that
    // assignment would throw std::bad_function_call.
    std::function<void(const Value&, size_t)> walkValue;
    std::function<void(const Descriptor&, size_t)> walkDescriptor = [&](const Descriptor& d, size_t depth) {
        deepest = std::max(deepest, depth);
        for (const auto& [key, value] : d.entries) walkValue(value, depth);
    };
    // Tests for the parts a value holds instead of switching on its type. Only an object adds a
    // level; list items keep the depth of the list, so long or nested lists do not count towards
    // the nesting asked for below.
    walkValue = [&](const Value& v, size_t depth) {
        types.insert(v.type);
        noteText(v.text);
        if (v.object) walkDescriptor(*v.object, depth + 1);
        if (v.list)
            for (const Value& item : v.list->items) walkValue(item, depth);
        if (v.reference)
            for (const ReferenceElement& e : v.reference->elements) {
                forms.insert(e.form);
                noteText(e.name);
            }
    };
    for (const Event& e : sample.events) {
        // An event's own descriptor is level 1, so a depth of 3 means an object inside an object.
        if (e.descriptor) walkDescriptor(*e.descriptor, 1);
        else sawNoDescriptor = true;
    }
    const std::set<TypeId> everyType = {codes::integer, codes::floating, codes::unitFloat, codes::boolean,
                                        codes::text, codes::enumerated, codes::reference, codes::object,
                                        codes::globalObject, codes::typeClass, codes::globalClass, codes::list,
                                        codes::alias, codes::path, codes::rawData};
    const std::set<TypeId> everyForm = {codes::formClass, codes::formEnumerated, codes::formIdentifier,
                                        codes::formIndex, codes::formName, codes::formProperty, codes::formOffset};
    // Equality works both ways: a type missing from the sample fails, and so does a type code
    // outside the set. A value type added to the format needs an entry here and a use in the
    // sample.
    EXPECT_EQ(types, everyType);
    EXPECT_EQ(forms, everyForm);
    EXPECT_GE(deepest, 3u);
    EXPECT_FALSE(sample.runtimeIds.empty());
    // The four characters may be spread over several texts or reference names, since the flags are
    // gathered over the whole sample.
    EXPECT_TRUE(sawQuote && sawBackslash && sawCr && sawLf);
    EXPECT_TRUE(sawNoDescriptor);
}

}  // namespace
}  // namespace simhost
