// --reuse's kinds of steps: which steps share a function, which of their
// values become its parameters, and the functions' names.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/logs/names_table.h"
#include "tools/logs/step_kinds.h"

namespace {

using namespace logs;
using simhost::Descriptor;
using simhost::List;
using simhost::Reference;
using simhost::ReferenceElement;
using simhost::Value;

// The array of five chars takes a literal of exactly four characters and its end, so a shorter id
// does not compile; its blanks have to be written out, as in "Mk  ".
simhost::Event event(const char (&id)[5], Descriptor d) {
    simhost::Event e;
    e.id = fourCharCode(id);
    e.descriptor = std::move(d);
    return e;
}

// A layer's opacity set: the layer by name, the opacity in percent, a list
// of two items; or a part of it made otherwise.
struct Made {
    ReferenceElement target = ReferenceElement::makeName(fourCharCode("Lyr "), u"Sky");
    std::size_t items = 2;
};
Descriptor opacity(const std::u16string& layer, double percent, Made made = {}) {
    Reference target;
    // A target by name takes the layer's name whatever its class, so the case that passes Chnl
    // with an empty name still differs from the base step in the class alone. A target by index is
    // left as it was made.
    if (made.target.form == simhost::codes::formName) made.target.name = layer;
    target.add(made.target);
    List items;
    // The items count up from 1 in each call, so two steps with lists of one length have equal
    // items.
    for (std::size_t i = 0; i < made.items; ++i) items.add(Value::makeInteger(int32_t(i + 1)));
    Descriptor d;
    // The tests rely on this order: entries[1] is the opacity and entries[2] the list.
    d.add(fourCharCode("null"), Value::makeReference(target))
        .add(fourCharCode("Opct"), Value::makeUnitFloat(fourCharCode("#Prc"), percent))
        .add(fourCharCode("Lst "), Value::makeList(items));
    return d;
}

// Adds the events as steps numbered from 1, then closes the collection; finish comes after the
// last add and before a lookup.
StepKinds kindsOf(const std::vector<simhost::Event>& events, const simhost::RuntimeIdRegistry& ids) {
    StepKinds kinds;
    for (std::size_t i = 0; i < events.size(); ++i) kinds.add(i + 1, stepShape(events[i], ids, std::nullopt));
    kinds.finish();
    return kinds;
}

// Looks a step up by its structure, so an event that was never added still finds the kind it would
// fall in. Null means that no kind was kept for that structure, as when one step alone has it.
const StepKind* kindOf(const StepKinds& kinds, const simhost::Event& e, const simhost::RuntimeIdRegistry& ids) {
    return kinds.find(stepShape(e, ids, std::nullopt).structure);
}

TEST(StepKinds, OneKindWhereOnlyValuesDifferAnotherWhereTheStructureDoes) {
    simhost::RuntimeIdRegistry ids;
    const simhost::Event base = event("setd", opacity(u"Sky", 10));
    struct Case {
        const char* what;
        simhost::Event other;
        bool sameKind;
    };
    // Edits a copy of base, so a case made this way departs from base just by what change does.
    auto changed = [&](auto change) {
        simhost::Event e = base;
        change(*e.descriptor);
        return e;
    };
    const std::vector<Case> cases = {
        {"another value", event("setd", opacity(u"Sea", 55)), true},
        {"another event id", event("SetV", opacity(u"Sky", 10)), false},
        {"another key", changed([](Descriptor& d) { d.entries[1].first = fourCharCode("Fill"); }), false},
        {"the keys in another order", changed([](Descriptor& d) { std::swap(d.entries[1], d.entries[2]); }), false},
        {"another type", changed([](Descriptor& d) { d.entries[1].second = Value::makeFloat(10); }), false},
        {"another unit", changed([](Descriptor& d) { d.entries[1].second.unit = fourCharCode("#Pxl"); }), false},
        {"another reference form", event("setd", opacity(u"Sky", 10, {ReferenceElement::makeIndex(fourCharCode("Lyr "), 1)})), false},
        {"another reference class", event("setd", opacity(u"Sky", 10, {ReferenceElement::makeName(fourCharCode("Chnl"), u"")})), false},
        {"a list of another length", event("setd", opacity(u"Sky", 10, {.items = 3})), false},
        {"an object of another class",
         changed([](Descriptor& d) { d.add(fourCharCode("With"), Value::makeObject(fourCharCode("Lyr "), Descriptor{})); }), false},
        {"a value no parameter carries, another",
         changed([](Descriptor& d) { d.entries[1].second.number = std::numeric_limits<double>::quiet_NaN(); }), false},
    };
    for (const Case& c : cases) {
        // With two steps in the collection, base has a kind exactly when the other step shares its
        // structure, since one step alone makes none.
        const StepKinds kinds = kindsOf({base, c.other}, ids);
        EXPECT_EQ(kindOf(kinds, base, ids) != nullptr, c.sameKind) << c.what;
        if (c.sameKind) {
            EXPECT_EQ(kindOf(kinds, base, ids), kindOf(kinds, c.other, ids)) << c.what;
        }
    }
    // An object's class counts too, not only its keys.
    Descriptor layer, channel;
    layer.add(fourCharCode("With"), Value::makeObject(fourCharCode("Lyr "), Descriptor{}));
    channel.add(fourCharCode("With"), Value::makeObject(fourCharCode("Chnl"), Descriptor{}));
    // Event id, key and empty object are the same in both steps, so the object's class is what
    // keeps them apart.
    EXPECT_EQ(kindOf(kindsOf({event("Mk  ", layer), event("Mk  ", channel)}, ids), event("Mk  ", layer), ids), nullptr);
}

TEST(StepKinds, TheParametersAreTheValuesTheStepsDifferIn) {
    simhost::RuntimeIdRegistry ids;
    const StepKinds kinds =
        kindsOf({event("setd", opacity(u"Sky", 10)), event("setd", opacity(u"Sky", 20)), event("setd", opacity(u"Sky", 30))}, ids);
    // No added step has the opacity 99; the lookup works because the opacity is a value and no
    // part of the structure.
    const StepKind* kind = kindOf(kinds, event("setd", opacity(u"Sky", 99)), ids);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->first, 1u);
    EXPECT_EQ(kind->steps, 3u);
    // The layer's name, the opacity, the list's two items.
    EXPECT_EQ(kind->differs, (std::vector<bool>{false, true, false, false}));
    // The event id, then the key of the first value that differs: the layer is "Sky" in all three
    // steps, so that value is the opacity.
    EXPECT_EQ(kind->name, "setd_Opct");
}

TEST(StepKinds, NamesReadAsTheEventAndKeyAndNeverAsAnotherName) {
    simhost::RuntimeIdRegistry ids;
    auto blur = [](const char (&id)[5], TypeId key, double radius) {
        Descriptor d;
        d.add(key, Value::makeFloat(radius));
        return event(id, d);
    };
    Descriptor inner;
    inner.add(fourCharCode("Rds "), Value::makeFloat(1));
    // Puts Rds inside an object under the key Blr, so the expected GsnB_Rds shows that the inner
    // key gives the name and not the outer one.
    auto nested = [&](double radius) {
        Descriptor in;
        in.add(fourCharCode("Rds "), Value::makeFloat(radius));
        Descriptor d;
        d.add(fourCharCode("Blr "), Value::makeObject(fourCharCode("Blr "), in));
        return event("GsnB", d);
    };
    struct Case {
        std::vector<simhost::Event> events;
        std::vector<std::string> names;  // of the kinds, by their first steps
    };
    // Digits are spelled out ("radius2" gives radiustwo), a name already taken gets a number at
    // its end, and run_ goes before a name that would clash or be empty.
    const std::vector<Case> cases = {
        // The key nearest above the first value that differs, cleaned.
        {{blur("GsnB", fourCharCode("Rds "), 1), blur("GsnB", fourCharCode("Rds "), 2)}, {"GsnB_Rds"}},
        {{nested(1), nested(2)}, {"GsnB_Rds"}},
        {{blur("GsnB", ids.registerName("radius2"), 1), blur("GsnB", ids.registerName("radius2"), 2)}, {"GsnB_radiustwo"}},
        // Steps alike in every value: the event id alone.
        {{blur("Rdrw", fourCharCode("Rds "), 1), blur("Rdrw", fourCharCode("Rds "), 1)}, {"Rdrw"}},
        // Two kinds of one name, ignoring case.
        {{blur("GsnB", fourCharCode("Rds "), 1), blur("GsnB", fourCharCode("Rds "), 2), blur("GSNB", fourCharCode("RDS "), 1),
          blur("GSNB", fourCharCode("RDS "), 2)},
         {"GsnB_Rds", "GSNB_RDS_2"}},
        // A name that reads as an id variable, a step function or a word.
        {{blur("idle", fourCharCode("Rds "), 1), blur("idle", fourCharCode("Rds "), 2)}, {"run_idle_Rds"}},
        {{blur("step", fourCharCode("Rds "), 1), blur("step", fourCharCode("Rds "), 2)}, {"run_step_Rds"}},
        {{blur("Call", fourCharCode("Rds "), 1), blur("Call", fourCharCode("Rds "), 1)}, {"run_Call"}},
        {{blur("9abc", fourCharCode("Rds "), 1), blur("9abc", fourCharCode("Rds "), 1)}, {"nineabc"}},
        {{blur(" -#@", fourCharCode("Rds "), 1), blur(" -#@", fourCharCode("Rds "), 1)}, {"run_"}},
    };
    for (const Case& c : cases) {
        // A new collection for each case keeps a name taken in one case from causing a suffix in
        // another.
        const StepKinds kinds = kindsOf(c.events, ids);
        std::vector<std::string> names;
        for (const simhost::Event& e : c.events) {
            const StepKind* kind = kindOf(kinds, e, ids);
            ASSERT_NE(kind, nullptr) << c.names[0];
            // Takes one name per run of steps of one kind, so four blurs of two kinds give two
            // names. A case therefore has to list the steps of a kind next to each other.
            if (names.empty() || names.back() != kind->name) names.push_back(kind->name);
        }
        EXPECT_EQ(names, c.names);
    }
}

TEST(StepKinds, ANamesTableNamesTheKindAndLeavesItsStructure) {
    simhost::RuntimeIdRegistry ids;
    // A blank inside a readable name is dropped when the name goes into a function's: "Set layer"
    // gives Setlayer.
    const NamesTable table = parseNamesText("setd  Set layer\nOpct  Opacity\n", "names.txt");
    StepKinds kinds;
    const std::vector<simhost::Event> events{event("setd", opacity(u"Sky", 10)), event("setd", opacity(u"Sky", 20))};
    for (std::size_t i = 0; i < events.size(); ++i) kinds.add(i + 1, stepShape(events[i], ids, std::nullopt, &table));
    kinds.finish();
    // The steps are found by their structure alone, read without the table.
    const StepKind* kind = kindOf(kinds, events[1], ids);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->steps, 2u);
    EXPECT_EQ(kind->name, "Setlayer_Opacity");
}

TEST(StepKinds, AStepOfItsOwnHasNoKind) {
    simhost::RuntimeIdRegistry ids;
    // A path with no file behind it is a step the plug-in writes no block for.
    Descriptor noFile;
    noFile.add(fourCharCode("FlPt"), Value{});
    // The value is made empty and its type set by hand, which gives a path without a file.
    noFile.entries.back().second.type = simhost::codes::path;
    // Two equal steps, so being a lone step cannot be the reason that no kind is found.
    const std::vector<simhost::Event> alone = {event("Opn ", noFile), event("Opn ", noFile)};
    EXPECT_EQ(kindOf(kindsOf(alone, ids), alone[0], ids), nullptr);
    // A step kept once, and one of a structure too large to keep.
    Descriptor big;
    big.add(fourCharCode("Data"), Value{});
    big.entries.back().second.type = simhost::codes::rawData;
    // The data alone is one byte over the limit, whatever the rest of the structure adds.
    big.entries.back().second.data.assign(maxStructureBytes + 1, 7);
    // big comes twice, as a single step would have no kind whatever its size; setd is the step
    // that comes once.
    const std::vector<simhost::Event> once = {event("setd", opacity(u"Sky", 10)), event("Data", big), event("Data", big)};
    const StepKinds kinds = kindsOf(once, ids);
    EXPECT_EQ(kindOf(kinds, once[0], ids), nullptr);
    EXPECT_EQ(kindOf(kinds, once[1], ids), nullptr);
}

}  // namespace
