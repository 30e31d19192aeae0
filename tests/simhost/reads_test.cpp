// What the suites write: the values of the model on success, nothing at all
// on failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <functional>

#include "simhost/sim_host.h"

namespace simhost {
namespace {

// Tests build a model value, put it into the fixture's host and read it back through the suite
// tables, comparing each out-value with the model. Out-values often start with a marker, so that a
// write, or the lack of one, shows. Lent descriptors end with endLoan, while given objects and
// handles obtained from reads are freed by the test. Failures such as a missing key or a wrong
// type are ordinary errors, and the fixture expects no violation from them.
constexpr TypeId key(const char (&code)[5]) { return fourCharCode(code); }

class Reads : public ::testing::Test {
protected:
    void TearDown() override {
        // The message after << is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(host.violations().empty()) << host.violations().front();
    }

    SimHost host;
    const DescriptorSuite* ds = descriptorSuite();
    const ListSuite* ls = listSuite();
    const ReferenceSuite* rs = referenceSuite();
    const HostStringSuite* hs = hostStringSuite();
};

TEST_F(Reads, DescriptorAndListGiveTheModelsValues) {
    Descriptor d;
    d.add(key("Intg"), Value::makeInteger(-42))
        .add(key("UntV"), Value::makeUnitFloat(key("#Pxl"), 2.5))
        .add(key("Enm "), Value::makeEnumerated(key("Ordn"), key("Trgt")))
        .add(key("Glb "), Value::makeClass(key("Lyr "), codes::globalClass))
        .add(key("Bool"), Value::makeBoolean(true))
        .add(key("Data"), Value::makeData({0, 255, 7}))
        .add(key("Odd "), Value::makeUnknown(key("zzzz")));
    DescriptorHandle h = host.lendDescriptor(d);

    int32_t count = 0, integer = 0, length = 0;
    TypeId k = 0, type = 0, unit = 0, enumType = 0, enumValue = 0, cls = 0;
    double number = 0;
    // present starts at 9, so the 0 expected for a missing key must have been written by hasKey,
    // which succeeds either way.
    uint8_t flag = 0, present = 9;
    uint8_t bytes[3] = {};
    ASSERT_EQ(ds->getCount(h, &count), 0);
    EXPECT_EQ(count, 7);
    ASSERT_EQ(ds->getKey(h, 6, &k), 0);
    EXPECT_EQ(k, key("Odd "));
    ASSERT_EQ(ds->getType(h, key("Odd "), &type), 0);
    EXPECT_EQ(type, key("zzzz"));  // an unknown type still has its code
    ASSERT_EQ(ds->hasKey(h, key("Nope"), &present), 0);
    EXPECT_EQ(present, 0);
    ASSERT_EQ(ds->getInteger(h, key("Intg"), &integer), 0);
    EXPECT_EQ(integer, -42);
    ASSERT_EQ(ds->getUnitFloat(h, key("UntV"), &unit, &number), 0);
    EXPECT_EQ(unit, key("#Pxl"));
    EXPECT_EQ(number, 2.5);
    ASSERT_EQ(ds->getEnumerated(h, key("Enm "), &enumType, &enumValue), 0);
    EXPECT_EQ(enumType, key("Ordn"));
    EXPECT_EQ(enumValue, key("Trgt"));
    ASSERT_EQ(ds->getClass(h, key("Glb "), &cls), 0);
    EXPECT_EQ(cls, key("Lyr "));
    ASSERT_EQ(ds->getBoolean(h, key("Bool"), &flag), 0);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(ds->getDataLength(h, key("Data"), &length), 0);
    // getData takes no size, so the length has to be known first. Stopping here on another length
    // keeps the copy inside the three bytes.
    ASSERT_EQ(length, 3);
    ASSERT_EQ(ds->getData(h, key("Data"), bytes), 0);
    EXPECT_EQ(bytes[1], 255);

    // A list answers the same questions by position.
    List list;
    // Entries keep the order they were added in, so a list index equals the descriptor position: 0
    // is the integer, 3 the class, 6 the unknown type.
    for (const auto& entry : d.entries) list.add(entry.second);
    ListHandle l = host.giveList(list);
    ASSERT_EQ(ls->getCount(l, &count), 0);
    EXPECT_EQ(count, 7);
    ASSERT_EQ(ls->getInteger(l, 0, &integer), 0);
    EXPECT_EQ(integer, -42);
    ASSERT_EQ(ls->getType(l, 6, &type), 0);
    EXPECT_EQ(type, key("zzzz"));
    ASSERT_EQ(ls->getClass(l, 3, &cls), 0);
    EXPECT_EQ(cls, key("Lyr "));
    EXPECT_EQ(ls->free(l), 0);
    host.endLoan(h);
}

TEST_F(Reads, ReferenceElementsGiveTheDataOfTheirForm) {
    // The element added first is the one the handle names, and getContainer steps to the next one
    // added: property, then enumerated, then offset.
    Reference r;
    r.add(ReferenceElement::makeProperty(key("Prpr"), key("Nm  ")))
        .add(ReferenceElement::makeEnumerated(key("Lyr "), key("Ordn"), key("Trgt")))
        .add(ReferenceElement::makeOffset(key("Dcmn"), -1));
    ReferenceHandle first = host.giveReference(r);
    TypeId form = 0, property = 0, enumType = 0, enumValue = 0;
    int32_t offset = 0;
    ASSERT_EQ(rs->getForm(first, &form), 0);
    EXPECT_EQ(form, codes::formProperty);
    ASSERT_EQ(rs->getProperty(first, &property), 0);
    EXPECT_EQ(property, key("Nm  "));
    ReferenceHandle second = nullptr, third = nullptr;
    ASSERT_EQ(rs->getContainer(first, &second), 0);
    ASSERT_EQ(rs->getEnumerated(second, &enumType, &enumValue), 0);
    EXPECT_EQ(enumValue, key("Trgt"));
    ASSERT_EQ(rs->getContainer(second, &third), 0);
    ASSERT_EQ(rs->getOffset(third, &offset), 0);
    EXPECT_EQ(offset, -1);
    // Each step along the chain gave a handle of its own, so freeing the first does not cover the
    // other two.
    for (ReferenceHandle e : {first, second, third}) EXPECT_EQ(rs->free(e), 0);
}

TEST_F(Reads, LargeDescriptorsFindTheFirstOfEqualKeys) {
    Descriptor d;
    for (int32_t i = 0; i < 100; ++i) d.add(TypeId(0x1000 + i), Value::makeInteger(i));
    // This makes 101 entries, with key 0x1000 at positions 0 and 100. The lookup must give 0 from
    // the first, not -1 from the last.
    d.add(TypeId(0x1000), Value::makeInteger(-1));  // a second entry under the first key
    DescriptorHandle h = host.lendDescriptor(d);
    int32_t value = -7;
    uint8_t present = 9;
    ASSERT_EQ(ds->getInteger(h, 0x1000 + 99, &value), 0);
    EXPECT_EQ(value, 99);
    ASSERT_EQ(ds->getInteger(h, 0x1000, &value), 0);
    EXPECT_EQ(value, 0);
    // Keys run from 0x1000 to 0x1000 + 99, so this is the first one past them.
    ASSERT_EQ(ds->hasKey(h, 0x1000 + 100, &present), 0);
    EXPECT_EQ(present, 0);
    host.endLoan(h);
}

// Each failing read, given out-values that hold a sentinel, must leave them.
TEST_F(Reads, FailuresWriteNothing) {
    Descriptor d;
    d.add(key("Txt "), Value::makeText(u"x")).add(key("Intg"), Value::makeInteger(1));
    Reference r;
    r.add(ReferenceElement::makeName(key("Lyr "), u"n"));
    DescriptorHandle h = host.lendDescriptor(d);
    ListHandle l = host.giveList(List{}.add(Value::makeText(u"x")));
    ReferenceHandle e = host.giveReference(r);

    // Eight bytes hold the widest out-value used here, a double or a 64-bit handle. A narrower
    // write, such as a four-byte integer, would still change part of the pattern and be noticed.
    constexpr uint64_t sentinel = 0xA5A5A5A5A5A5A5A5u;
    struct Case {
        const char* what;
        // Takes room for two out-values; reads with a single one leave the second parameter
        // unnamed. The casts give each read the pointer type it expects.
        std::function<HostResult(void*, void*)> call;
    };
    const Case cases[] = {
        {"getInteger on a text", [&](void* a, void*) { return ds->getInteger(h, key("Txt "), (int32_t*)a); }},
        {"getFloat on an integer", [&](void* a, void*) { return ds->getFloat(h, key("Intg"), (double*)a); }},
        {"getUnitFloat of a missing key",
         [&](void* a, void* b) { return ds->getUnitFloat(h, key("None"), (TypeId*)a, (double*)b); }},
        {"getKey past the end", [&](void* a, void*) { return ds->getKey(h, 2, (TypeId*)a); }},
        {"getType of a missing key", [&](void* a, void*) { return ds->getType(h, key("None"), (TypeId*)a); }},
        {"getObject on a text",
         [&](void* a, void* b) { return ds->getObject(h, key("Txt "), (TypeId*)a, (DescriptorHandle*)b); }},
        {"getString on an integer", [&](void* a, void*) { return ds->getString(h, key("Intg"), (HostString*)a); }},
        {"getAlias on a text", [&](void* a, void*) { return ds->getAlias(h, key("Txt "), (AliasHandle*)a); }},
        {"list getType past the end", [&](void* a, void*) { return ls->getType(l, 1, (TypeId*)a); }},
        {"list getBoolean on a text", [&](void* a, void*) { return ls->getBoolean(l, 0, (uint8_t*)a); }},
        {"element getIndex of a name form", [&](void* a, void*) { return rs->getIndex(e, (int32_t*)a); }},
        {"element getEnumerated of a name form",
         [&](void* a, void* b) { return rs->getEnumerated(e, (TypeId*)a, (TypeId*)b); }},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that a write by one read cannot show up as the failure of
        // another.
        uint64_t a = sentinel, b = sentinel;
        EXPECT_NE(c.call(&a, &b), 0) << c.what;
        EXPECT_EQ(a, sentinel) << c.what;
        EXPECT_EQ(b, sentinel) << c.what;
    }
    // The one list and one reference are those given at the start. The lent descriptor is not
    // counted, and the failed getObject, getString and getAlias added nothing.
    EXPECT_EQ(host.outstanding(), (Outstanding{0, 1, 1, 0, 0}));  // no failure gave anything out
    ls->free(l);
    rs->free(e);
    host.endLoan(h);
}

TEST_F(Reads, HostStringLengthAndCopy) {
    HostString s = host.giveString(u"h\u00e9llo");
    // Length counts UTF-16 units without the zero unit: the accented letter is one unit, so the
    // text has 5 and a full copy needs room for 6.
    ASSERT_EQ(hs->length(s), 5u);
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // A buffer that is too small is refused outright instead of getting a shortened text, so even
    // the first unit keeps its mark.
    EXPECT_NE(hs->copy(s, buffer, 5, 1), 0);  // no room for the zero unit
    EXPECT_EQ(buffer[0], u'#');
    ASSERT_EQ(hs->copy(s, buffer, 6, 1), 0);
    EXPECT_EQ(std::u16string(buffer), u"h\u00e9llo");
    EXPECT_EQ(buffer[6], u'#');  // nothing past the zero unit

    // The length now reads 0 although the string still holds its 5 units. The fault changes the
    // answer and not the string, which is released normally below.
    host.faults().zeroStringLengths = true;
    EXPECT_EQ(hs->length(s), 0u);
    host.faults().zeroStringLengths = false;
    host.faults().failStringCopies = true;
    // The earlier copy left an h here, so the mark is set again to show that the failed copy
    // writes nothing, even with ample room.
    buffer[0] = u'#';
    EXPECT_NE(hs->copy(s, buffer, 8, 1), 0);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(hs->release(s), 0);
}

TEST_F(Reads, PathOfAliasEndsWithZeroOnlyWhenThereIsRoom) {
    Descriptor d;
    d.add(key("File"), Value::makePath(u"C:\\pics\\a.png", codes::path))
        .add(key("Gone"), Value::makePath(std::nullopt));
    DescriptorHandle h = host.lendDescriptor(d);
    AliasHandle alias = nullptr;
    ASSERT_EQ(ds->getAlias(h, key("File"), &alias), 0);
    // Capacity: what the buffer holds afterwards, up to the marks the host
    // must leave alone. The path has 13 units.
    const struct {
        int32_t capacity;
        std::u16string expected;
    } cases[] = {
        {16, std::u16string(u"C:\\pics\\a.png\0##", 16)},
        {14, std::u16string(u"C:\\pics\\a.png\0", 14)},
        {13, u"C:\\pics\\a.png"},  // full: no zero unit
        {5, u"C:\\pi"},
    };
    for (const auto& c : cases) {
        // One unit more than the largest capacity of 16, so that buffer[c.capacity] is always a
        // valid guard position.
        char16_t buffer[17];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        // A path that does not fit is cut and the call still succeeds: capacity 5 gives the first
        // five units. The result alone therefore does not tell a caller whether the path is whole
        // or ends with zero.
        ASSERT_EQ(aliasPathSuite()->pathOfAlias(alias, buffer, c.capacity), 0);
        // Compared by explicit length, since the buffer may have no zero unit, or have marks after
        // it that must be checked too.
        EXPECT_EQ(std::u16string(buffer, size_t(c.capacity)), c.expected) << c.capacity;
        EXPECT_EQ(buffer[c.capacity], u'#') << c.capacity;
    }
    EXPECT_EQ(handleSuite()->dispose(alias), 0);

    // A non-null marker, never used as a handle, so that nullptr afterwards shows the call wrote
    // it. Callers must check the handle as well as the result.
    auto none = reinterpret_cast<AliasHandle>(uintptr_t{16});
    ASSERT_EQ(ds->getAlias(h, key("Gone"), &none), 0);  // succeeds without a handle
    EXPECT_EQ(none, nullptr);
    // Gives the same outcome, success with a null handle, for an entry that does hold a path.
    host.faults().noAliasHandles = true;
    alias = reinterpret_cast<AliasHandle>(uintptr_t{16});
    ASSERT_EQ(ds->getAlias(h, key("File"), &alias), 0);
    EXPECT_EQ(alias, nullptr);
    // The first alias was disposed of, and a null handle counts as nothing given out, so there is
    // nothing more to return.
    EXPECT_EQ(host.outstanding().aliases, 0u);
    host.endLoan(h);
}

TEST_F(Reads, RuntimeIdentifierNames) {
    const TypeId id = host.registerRuntimeId("layerSection");
    // Runtime ids stay below the range of four-character codes, so the two cannot be confused.
    // Registering a name again returns its existing id.
    EXPECT_LT(id, firstFourCharCode);
    EXPECT_EQ(host.registerRuntimeId("layerSection"), id);
    EXPECT_NE(host.registerRuntimeId("other"), id);

    const auto* ac = actionControlSuite();
    char buffer[512];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(ac->typeIdToStringId(id, buffer, 500), 0);
    EXPECT_STREQ(buffer, "layerSection");
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(ac->typeIdToStringId(id, buffer, 5), 0);  // fills the capacity, no zero byte
    // With capacity 5 the name is cut to "layer" and the sixth byte keeps its mark. The length is
    // given explicitly because no zero byte ends it.
    EXPECT_EQ(std::string(buffer, 6), "layer#");
    // A four-character code that was not registered has no name: the call fails and leaves the l
    // of the previous one in place.
    EXPECT_NE(ac->typeIdToStringId(key("Abcd"), buffer, 500), 0);
    EXPECT_EQ(buffer[0], 'l');

    host.faults().longRuntimeNames = true;
    // Zeros instead of marks this time: finding no zero in the first 500 bytes shows that all were
    // written, and the zero at index 500 that the write stopped there.
    std::memset(buffer, 0, sizeof buffer);
    ASSERT_EQ(ac->typeIdToStringId(key("Abcd"), buffer, 500), 0);
    EXPECT_EQ(std::memchr(buffer, 0, 500), nullptr);
    EXPECT_EQ(buffer[0], 'A');
    // The long name repeats the alphabet: 499 % 26 is 5, so the last byte is F.
    EXPECT_EQ(buffer[499], 'A' + 499 % 26);
    EXPECT_EQ(buffer[500], 0);  // nothing past the capacity
}

}  // namespace
}  // namespace simhost
