// The accessors against a host that behaves: every value type read back from
// descriptors, lists and references, and the reads that must not reach the
// host at all.
#include <string>

#include <gtest/gtest.h>

#include "hostapi/type_codes.h"
#include "hostdata/descriptor_access.h"
#include "hostdata/list_access.h"
#include "hostdata/reference_access.h"
#include "host_fixture.h"
#include "samples.h"

namespace {

using simhost::SuiteId;

using ReadsTest = HostFixture;

// Eight UTF-16 units: é takes one and the last character a surrogate pair, so the test covers text
// beyond ASCII and beyond one unit.
const std::u16string sampleText = u"h\u00e9llo \U0001F600";
// Raw bytes are kept one per unit. The zeros at both ends show that the length is not taken from a
// terminator, and 0x80 and 0xFF that high bytes are not decoded as text.
const std::u16string sampleData = {0, 1, 0x7F, 0x80, 0xFF, 0};

TEST_F(ReadsTest, DescriptorGivesEveryValueItHolds) {
    using namespace samples;
    DescriptorHolder d(host.giveDescriptor(samples::descriptor()));

    // Read in step with types: keys[i] must be the key at position i and hold a value of types[i].
    // The order is that of the sample, so adding a value there means changing both arrays and the
    // counts.
    const TypeId keys[] = {integerKey, floatKey, unitFloatKey, booleanKey, textKey, enumKey,
                           classKey,   objectKey, listKey,     referenceKey, pathKey, dataKey};
    const TypeId types[] = {typecode::integer,   typecode::floating, typecode::unitFloat,
                            typecode::boolean,   typecode::text,     typecode::enumerated,
                            typecode::typeClass, typecode::object,   typecode::list,
                            typecode::reference, typecode::alias,    typecode::rawData};
    ASSERT_EQ(keyCount(d), 12);
    for (uint32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(keyAt(d, i), keys[i]) << i;
        EXPECT_EQ(valueType(d, keys[i]), types[i]) << i;
    }
    EXPECT_TRUE(hasKey(d, integerKey));
    EXPECT_FALSE(hasKey(d, absentKey));

    EXPECT_EQ(readInteger(d, integerKey), 42);
    EXPECT_EQ(readFloat(d, floatKey), 2.5);
    double value = 0;
    // The unit comes back as the result and the number through the argument; readEnumerated splits
    // the value and its enum type the same way.
    EXPECT_EQ(readUnitFloat(d, unitFloatKey, value), pixels);
    EXPECT_EQ(value, 12.5);
    EXPECT_TRUE(readBoolean(d, booleanKey));
    Basix::String text;
    readText(d, textKey, text);
    EXPECT_EQ(text.units(), sampleText);
    TypeId enumType = 0;
    EXPECT_EQ(readEnumerated(d, enumKey, enumType), vertical);
    EXPECT_EQ(enumType, orientation);
    EXPECT_EQ(readClass(d, classKey), layer);

    // Objects, lists and references arrive as host objects of their own, each needing its own
    // holder; these are freed at the end of the test, before d.
    DescriptorHolder object;
    EXPECT_EQ(readObject(d, objectKey, object), point);
    EXPECT_EQ(readFloat(object, horizontal), 1.5);
    ListHolder list;
    readList(d, listKey, list);
    EXPECT_EQ(itemCount(list), 2);
    ReferenceHolder reference;
    readReference(d, referenceKey, reference);
    EXPECT_EQ(referenceForm(reference), referenceform::name);

    Basix::FileSpec path;
    readPath(d, pathKey, path);
    EXPECT_EQ(path.getPath().units(), u"C:\\images\\a.png");
    Basix::String bytes;
    readData(d, dataKey, bytes);
    EXPECT_EQ(bytes.units(), sampleData);
}

TEST_F(ReadsTest, ListGivesEveryValueItHolds) {
    using namespace samples;
    ListHolder l;
    l.handle = host.giveList(samples::list());

    ASSERT_EQ(itemCount(l), 12);
    EXPECT_EQ(valueType(l, at::integer), typecode::integer);
    EXPECT_EQ(valueType(l, at::data), typecode::rawData);

    EXPECT_EQ(readInteger(l, at::integer), 42);
    EXPECT_EQ(readFloat(l, at::floating), 2.5);
    double value = 0;
    EXPECT_EQ(readUnitFloat(l, at::unitFloat, value), pixels);
    EXPECT_EQ(value, 12.5);
    EXPECT_TRUE(readBoolean(l, at::boolean));
    Basix::String text;
    readText(l, at::text, text);
    EXPECT_EQ(text.units(), sampleText);
    TypeId enumType = 0;
    EXPECT_EQ(readEnumerated(l, at::enumerated, enumType), vertical);
    EXPECT_EQ(enumType, orientation);
    EXPECT_EQ(readClass(l, at::valueClass), layer);

    DescriptorHolder object;
    EXPECT_EQ(readObject(l, at::object, object), point);
    EXPECT_EQ(keyCount(object), 1);
    ListHolder nested;
    readList(l, at::list, nested);
    // Positions start at zero, so 1 asks for the second item.
    Basix::String nestedText;
    readText(nested, 1, nestedText);
    EXPECT_EQ(nestedText.units(), u"a");
    ReferenceHolder reference;
    readReference(l, at::reference, reference);
    EXPECT_EQ(desiredClass(reference), layer);

    Basix::FileSpec path;
    readPath(l, at::path, path);
    EXPECT_EQ(path.getPath().units(), u"C:\\images\\a.png");
    Basix::String bytes;
    readData(l, at::data, bytes);
    EXPECT_EQ(bytes.units(), sampleData);
}

// Walks a chain with one element of each of seven forms and compares every step with the model the
// host was given. Form and class are read for each element, a further accessor only where it suits
// the form.
TEST_F(ReadsTest, ReferenceGivesEachElementAndItsContainer) {
    using simhost::ReferenceElement;
    const TypeId a = fourCharCode("Aaaa"), b = fourCharCode("Bbbb"), c = fourCharCode("Cccc");
    simhost::Reference chain;
    chain.add(ReferenceElement::makeName(a, u"Layer \u00e9"))
        .add(ReferenceElement::makeIndex(b, 3))
        .add(ReferenceElement::makeIdentifier(c, 77))
        .add(ReferenceElement::makeOffset(a, -2))
        .add(ReferenceElement::makeEnumerated(b, samples::orientation, samples::vertical))
        .add(ReferenceElement::makeProperty(c, samples::horizontal))
        .add(ReferenceElement::makeClass(samples::document));

    ReferenceHolder element;
    element.handle = host.giveReference(chain);
    // Counts the elements and picks the expected one; at() throws if the host gives more than the
    // model holds, and the final comparison catches a chain that ends early.
    std::size_t walked = 0;
    while (element.handle != nullptr) {
        const ReferenceElement& expected = chain.elements.at(walked);
        SCOPED_TRACE(walked);
        EXPECT_EQ(referenceForm(element), expected.form);
        EXPECT_EQ(desiredClass(element), expected.desiredClass);
        const TypeId form = expected.form;
        if (form == referenceform::name) {
            Basix::String name;
            readName(element, name);
            EXPECT_EQ(name.units(), expected.name);
        } else if (form == referenceform::index) {
            // Index, identifier and offset share one field of the model: 3, 77 and -2, the last
            // showing that the sign survives.
            EXPECT_EQ(readIndex(element), expected.integer);
        } else if (form == referenceform::identifier) {
            EXPECT_EQ(readIdentifier(element), expected.integer);
        } else if (form == referenceform::offset) {
            EXPECT_EQ(readOffset(element), expected.integer);
        } else if (form == referenceform::enumerated) {
            TypeId enumType = 0;
            EXPECT_EQ(readEnumerated(element, enumType), expected.enumValue);
            EXPECT_EQ(enumType, expected.enumType);
        } else if (form == referenceform::property) {
            EXPECT_EQ(readProperty(element), expected.property);
        }
        ReferenceHolder next;
        // Must come before the release, since the container is read from the element still held.
        container(element, next);
        element.release();
        element.handle = next.handle;
        // Without this both holders would own the handle, and next would free it at the end of
        // this turn while element goes on using it.
        next.handle = nullptr;
        ++walked;
    }
    EXPECT_EQ(walked, chain.elements.size());
}

// Holders without a handle answer for themselves. The total call count covers every suite, so even
// a lone presence query would show.
TEST_F(ReadsTest, EmptyHolderIsAnsweredWithoutTheHost) {
    const DescriptorHolder descriptor;
    const ListHolder list;
    const uint64_t before = host.callCount();

    EXPECT_EQ(keyCount(descriptor), 0);
    EXPECT_FALSE(hasKey(descriptor, samples::booleanKey));
    EXPECT_FALSE(readBoolean(descriptor, samples::booleanKey));
    Basix::String text("kept");
    readText(descriptor, samples::textKey, text);
    EXPECT_EQ(text.units(), u"kept");
    ListHolder nested;
    readList(descriptor, samples::listKey, nested);
    EXPECT_EQ(nested.handle, nullptr);
    EXPECT_EQ(itemCount(list), 0);

    EXPECT_EQ(host.callCount(), before);
}

// These accessors ask for presence first and stop on a no. Expecting exactly one call, slot 4 of
// the descriptor suite, shows both that the question is asked and that no value read follows.
TEST_F(ReadsTest, MissingKeyIsAskedForButNeverRead) {
    DescriptorHolder d(host.giveDescriptor(samples::descriptor()));
    struct Case {
        const char* accessor;
        void (*read)(const DescriptorHolder&);
    };
    const Case cases[] = {
        {"readBoolean",
         [](const DescriptorHolder& d) { EXPECT_FALSE(readBoolean(d, samples::absentKey)); }},
        {"readText",
         [](const DescriptorHolder& d) {
             Basix::String text("kept");
             readText(d, samples::absentKey, text);
             EXPECT_EQ(text.units(), u"kept");
         }},
        {"readList",
         [](const DescriptorHolder& d) {
             ListHolder list;
             readList(d, samples::absentKey, list);
             EXPECT_EQ(list.handle, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accessor);
        const std::size_t before = host.calls().size();
        c.read(d);
        EXPECT_EQ(describe(callsAfter(before)), "descriptorSuite 4");
    }
}

// The host's booleans are bytes, and 1 alone counts as true. The other values rule out looser
// tests: 2 and 255 are non-zero, 255 and 0x81 have the lowest bit set.
TEST_F(ReadsTest, OnlyTheByteOneMeansTrue) {
    DescriptorHolder d(host.giveDescriptor(samples::descriptor()));
    ListHolder l;
    l.handle = host.giveList(samples::list());
    const struct {
        uint8_t byte;
        bool expected;
    } cases[] = {{1, true}, {2, false}, {255, false}, {0x81, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.byte));
        host.faults().trueByte = c.byte;
        EXPECT_EQ(readBoolean(d, samples::booleanKey), c.expected);
        EXPECT_EQ(readBoolean(l, samples::at::boolean), c.expected);
        // Back to 1 before presence is tested, so that a false from readBoolean can come only from
        // the presence byte.
        host.faults().trueByte = 1;

        // A presence byte other than 1 is a missing key: the value is not asked for.
        host.faults().presentByte = c.byte;
        const std::size_t valueReads = callsTo(SuiteId::descriptor, 27);
        EXPECT_EQ(hasKey(d, samples::booleanKey), c.expected);
        EXPECT_EQ(readBoolean(d, samples::booleanKey), c.expected);
        // hasKey does not touch slot 27, and readBoolean adds one call if the key counts as
        // present: one more for byte 1, none for 2.
        EXPECT_EQ(callsTo(SuiteId::descriptor, 27), valueReads + (c.expected ? 1 : 0));
        host.faults().presentByte = 1;
    }
}

}  // namespace
