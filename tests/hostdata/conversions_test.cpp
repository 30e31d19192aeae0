// Host strings to text, aliases to paths, raw data to text and runtime
// identifiers to names: the reads that take something from the host and must
// give it back whatever happens.
#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basix/error.h"
#include "hostapi/type_codes.h"
#include "hostdata/descriptor_access.h"
#include "hostdata/kept_text.h"
#include "hostdata/list_access.h"
#include "hostdata/localized_error.h"
#include "hostdata/reference_access.h"
#include "hostdata/runtime_id.h"
#include "host_fixture.h"
#include "samples.h"

namespace {

using simhost::SuiteId;
using simhost::Value;

using ConversionsTest = HostFixture;

// The descriptors these tests build hold a single value under this key, so a read by key has to
// ask for the same one that `holding` stored.
constexpr TypeId key = fourCharCode("Key ");

// Builds a descriptor with that one value and passes it to the simulated host, so the reads under
// test start from a host handle just as they do for real descriptors.
DescriptorHolder holding(simhost::SimHost& host, Value value) {
    simhost::Descriptor d;
    d.add(key, std::move(value));
    return DescriptorHolder(host.giveDescriptor(d));
}

// --- host strings ----------------------------------------------------------

TEST_F(ConversionsTest, TextIsCopiedAndItsHostStringReleased) {
    // The unpaired surrogate D800 is there on purpose: units must come through exactly as the host
    // holds them, with no replacement of ill-formed text.
    DescriptorHolder d = holding(host, Value::makeText(u"caf\u00e9 \xD800 end"));
    const std::size_t before = host.calls().size();
    Basix::String text;
    readText(d, key, text);
    EXPECT_EQ(text.units(), u"caf\u00e9 \xD800 end");
    // The order is part of what is checked. The string's length is asked for (17), its units are
    // copied (18), and the string is released (13) only after that, because the copy still needs
    // it.
    EXPECT_EQ(describe(callsAfter(before)),
              "descriptorSuite 4, descriptorSuite 42, hostStringSuite 17, hostStringSuite 18, "
              "hostStringSuite 13");

    // A name taken from a reference element runs through the same length, copy and release steps;
    // only the call that fetches the host string differs.
    ReferenceHolder element;
    element.handle = host.giveReference(
        simhost::Reference().add(simhost::ReferenceElement::makeName(samples::layer, u"Back")));
    const std::size_t named = host.calls().size();
    Basix::String name;
    readName(element, name);
    EXPECT_EQ(name.units(), u"Back");
    EXPECT_EQ(describe(callsAfter(named)),
              "referenceSuite 20, hostStringSuite 17, hostStringSuite 18, hostStringSuite 13");
}

// A failed or empty copy is not an error for the caller: the read returns normally and the
// destination keeps what it held. The host string has been handed over by then, so it must be
// released on these paths too.
TEST_F(ConversionsTest, TextThatCannotBeCopiedLeavesTheTextAndIsStillReleased) {
    struct Case {
        const char* what;
        std::u16string hostText;
        void (*fault)(simhost::Faults&);
        const char16_t* expected;
    };
    // The first case is a text that really is empty. The second has units but a reported length of
    // 0, and the third fails only at the copy, so the read has to give up at two different steps.
    const Case cases[] = {
        {"zero length", u"", [](simhost::Faults&) {}, u"kept"},
        {"length reported as 0", u"abc", [](simhost::Faults& f) { f.zeroStringLengths = true; },
         u"kept"},
        {"copy fails", u"abc", [](simhost::Faults& f) { f.failStringCopies = true; }, u"kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DescriptorHolder d = holding(host, Value::makeText(c.hostText));
        ListHolder l;
        l.handle = host.giveList(simhost::List().add(Value::makeText(c.hostText)));
        // The fault is switched on after the descriptor and the list are built, so it can only
        // affect the reads.
        c.fault(host.faults());
        const std::size_t releases = callsTo(SuiteId::hostString, 13);

        Basix::String text("kept");
        readText(d, key, text);
        EXPECT_EQ(text.units(), c.expected);
        Basix::String item("kept");
        readText(l, 0, item);
        EXPECT_EQ(item.units(), c.expected);

        // One release for the descriptor read and one for the list read. The count runs on across
        // the cases, hence the baseline taken before them.
        EXPECT_EQ(callsTo(SuiteId::hostString, 13), releases + 2);
        EXPECT_EQ(host.outstanding().hostStrings, 0u);
        // All cases share one host, so a fault left on would leak into the next case.
        host.faults() = simhost::Faults{};
    }
}

// The largest 32-bit length. One more unit for the closing zero would wrap 4294967295 round to 0
// in 32 bits, and a buffer sized from that would be far too small.
uint32_t lengthAtTheTopOfTheRange(HostString) { return 0xFFFFFFFFu; }

TEST_F(ConversionsTest, LengthWithNoRoomForTheZeroUnitIsAnAllocationFailure) {
    DescriptorHolder d = holding(host, Value::makeText(u"abc"));
    SlotOverride huge(SuiteId::hostString, 17, asSlot(&lengthAtTheTopOfTheRange));
    Basix::String text("kept");
    // The failure has to come before any unit is copied: the counts below show no copy call, yet
    // one release, so the string is given back while the exception passes through.
    EXPECT_THROW(readText(d, key, text), std::bad_alloc);
    EXPECT_EQ(text.units(), u"kept");
    EXPECT_EQ(callsTo(SuiteId::hostString, 18), 0u);
    EXPECT_EQ(callsTo(SuiteId::hostString, 13), 1u);
}

// A suite slot takes the address of a plain function, which cannot capture anything, so the
// replacement hands what it was given to the test through globals.
uint32_t capacityGiven = 0;
int32_t modeGiven = 0;

// Claims success but fills the whole capacity, leaving no zero unit to mark the end. A reader that
// searched for one without a bound would run off the buffer.
int32_t copyWithoutZeroUnit(HostString, char16_t* buffer, uint32_t capacity, int32_t mode) {
    capacityGiven = capacity;
    modeGiven = mode;
    std::fill_n(buffer, capacity, u'x');
    return 0;
}

TEST_F(ConversionsTest, CopyWithoutZeroUnitStaysWithinTheBuffer) {
    DescriptorHolder d = holding(host, Value::makeText(u"abcde"));
    SlotOverride noZero(SuiteId::hostString, 18, asSlot(&copyWithoutZeroUnit));
    Basix::String text;
    readText(d, key, text);
    // Five units of text and one for the zero make 6. The text may come out with up to 6 units,
    // but each must be an x the host wrote, so nothing from beyond the buffer has been picked up.
    EXPECT_EQ(capacityGiven, 6u);
    EXPECT_EQ(modeGiven, 1);
    EXPECT_LE(text.length(), 6u);
    EXPECT_EQ(text.units().find_first_not_of(u'x'), std::u16string::npos);
}

// Hosts that report a successful copy but keep only part of the promise.
// Each writes into whatever room it is given, however often it is asked.
int32_t copyShortWithZero(HostString, char16_t* buffer, uint32_t, int32_t) {
    // Four units from a three-letter literal: the fourth is the literal's own zero.
    std::copy_n(u"abc", 4, buffer);
    return 0;
}
int32_t copyShortWithoutZero(HostString, char16_t* buffer, uint32_t, int32_t) {
    // Only the three letters are written. The end of the text can be found only if the reader
    // prepared the buffer before the call.
    std::copy_n(u"abc", 3, buffer);
    return 0;
}
int32_t copyNothing(HostString, char16_t*, uint32_t, int32_t) { return 0; }
// Puts one zero at index 2 and another at the end. With a reported length of 30 the capacity is
// 31, so the zeros sit at 2 and 30 and the text has to end at the first, giving "yy". The capacity
// must be at least 3.
int32_t copyEndingEarly(HostString, char16_t* buffer, uint32_t capacity, int32_t) {
    std::fill_n(buffer, capacity, u'y');
    buffer[2] = u'\0';
    buffer[capacity - 1] = u'\0';
    return 0;
}

// The text is read into storage that still holds an earlier text, and is
// not cleared first: whatever the host leaves unwritten must not show.
TEST_F(ConversionsTest, UnitsTheHostDidNotWriteNeverReachTheText) {
    struct Case {
        const char* what;
        int32_t (*copy)(HostString, char16_t*, uint32_t, int32_t);
        const char16_t* expected;
    };
    const Case cases[] = {
        {"ends its text early with a zero unit", &copyShortWithZero, u"abc"},
        {"ends its text early without a zero unit", &copyShortWithoutZero, u"abc"},
        {"writes nothing", &copyNothing, u""},
        {"puts a zero unit inside the text", &copyEndingEarly, u"yy"},
    };
    // The earlier text is longer than the 31 units the next read needs, so every position the host
    // skips still has an old unit behind it. The dash occurs in no expected result, so a single
    // leftover shows up.
    const std::u16string earlier(40, u'\u2014');
    const std::u16string said(30, u'h');  // the length the host reports
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // This first text must go out of scope before the next `KeptText` is made, since its
            // storage is only handed on when it ends. The assertion makes sure the old units were
            // really there.
            KeptText kept;
            readText(holding(host, Value::makeText(earlier)), key, kept.text());
            ASSERT_EQ(kept.text().length(), earlier.size());
        }
        KeptText kept;
        DescriptorHolder d = holding(host, Value::makeText(said));
        SlotOverride faulty(SuiteId::hostString, 18, asSlot(c.copy));
        readText(d, key, kept.text());
        EXPECT_EQ(kept.text().units(), c.expected);
    }
}

TEST_F(ConversionsTest, TextIsCopiedOnceAndEndsAtItsFirstZeroUnit) {
    // The length is given explicitly because a plain literal would stop at its inner zero. The
    // host reports 5 units and the text keeps 2; that shortfall must not be taken for a failed
    // copy and asked for again.
    DescriptorHolder d = holding(host, Value::makeText(std::u16string(u"ab\0cd", 5)));
    Basix::String text;
    readText(d, key, text);
    EXPECT_EQ(text.units(), u"ab");
    EXPECT_EQ(callsTo(SuiteId::hostString, 18), 1u);
}

// A text's storage serves the next text up to a cap, and goes back to the
// system above it.
TEST_F(ConversionsTest, TextStorageIsKeptBetweenReadsUpToACap) {
    // The lambda accepts whichever unit type the text is stored in and drops it from the pointer,
    // so addresses can be compared without knowing the type.
    const auto storageOf = [](const Basix::String& text) {
        return text.visit([](const auto* units, std::size_t) { return static_cast<const void*>(units); });
    };
    const std::u16string longText(100000, u'\u00e9');
    const void* first = nullptr;
    {
        KeptText kept;
        readText(holding(host, Value::makeText(longText)), key, kept.text());
        first = storageOf(kept.text());
    }
    // Whatever the system would hand out next for storage of that size is
    // taken, so only kept storage can come back.
    const std::vector<char16_t> taken(longText.size() + 1);
    {
        KeptText kept;
        // Kept storage must not bring its old contents along: a new `KeptText` starts out empty
        // even when it reuses the buffer.
        EXPECT_TRUE(kept.text().empty());
        readText(holding(host, Value::makeText(longText)), key, kept.text());
        EXPECT_EQ(storageOf(kept.text()), first);
        EXPECT_EQ(kept.text().units(), longText);
    }
    {
        KeptText kept;
        // `keptBytes / 2` units of two bytes each fill the cap by themselves, so the room for the
        // zero unit takes the storage over it. The next `KeptText` must then not receive that
        // buffer.
        readText(holding(host, Value::makeText(std::u16string(KeptText::keptBytes / 2, u'\u2014'))), key,
                 kept.text());
        EXPECT_GT(kept.text().heapBytes(), KeptText::keptBytes);
    }
    KeptText kept;
    EXPECT_LE(kept.text().heapBytes(), KeptText::keptBytes);
}

// --- paths -----------------------------------------------------------------

TEST_F(ConversionsTest, PathIsConvertedAndItsAliasDisposedOnce) {
    DescriptorHolder d = holding(host, Value::makePath(u"C:\\a\\b.psd", simhost::codes::path));
    const std::size_t before = host.calls().size();
    Basix::FileSpec path;
    readPath(d, key, path);
    EXPECT_EQ(path.getPath().units(), u"C:\\a\\b.psd");
    // The alias is fetched (35), converted (19) and disposed of (2), in that order, as the
    // conversion needs a live alias.
    EXPECT_EQ(describe(callsAfter(before)), "descriptorSuite 35, aliasPathSuite 19, handleSuite 2");

    // A conversion the host refuses still gives the alias back.
    host.faults().failSlots.insert({SuiteId::aliasPath, 19});
    Basix::FileSpec failed;
    readPath(d, key, failed);
    EXPECT_TRUE(failed.getPath().empty());
    EXPECT_EQ(callsTo(SuiteId::handle, 2), 2u);
}

// Getting no alias differs from a conversion that fails. Here an error is raised and the caller's
// path stays as it was, while a refused conversion returns normally with an empty path. With no
// alias there is nothing to convert or dispose of, so both counts stay at 0.
TEST_F(ConversionsTest, NoAliasHandleRaises1200AndTouchesNothing) {
    DescriptorHolder d = holding(host, Value::makePath(u"C:\\a.png"));
    ListHolder l;
    l.handle = host.giveList(simhost::List().add(Value::makePath(std::nullopt)));
    host.faults().noAliasHandles = true;
    for (bool fromList : {false, true}) {
        SCOPED_TRACE(fromList ? "list" : "descriptor");
        Basix::FileSpec path;
        path.setPath("C:\\kept");
        try {
            if (fromList) readPath(l, 0, path);
            else readPath(d, key, path);
            ADD_FAILURE() << "no error raised";
        } catch (const Basix::Error& error) {
            EXPECT_EQ(error.code(), untranslatableCode);
            EXPECT_FALSE(error.message().empty());
        }
        EXPECT_EQ(path.getPath().units(), u"C:\\kept");
    }
    EXPECT_EQ(callsTo(SuiteId::aliasPath, 19), 0u);
    EXPECT_EQ(callsTo(SuiteId::handle, 2), 0u);
}

// Runs the real conversion first, so the exception arrives when the buffer is already filled and
// the alias is still held.
HostResult convertThenThrow(AliasHandle alias, char16_t* buffer, int32_t capacity) {
    simhost::aliasPathSuite()->pathOfAlias(alias, buffer, capacity);
    throw std::runtime_error("conversion broke");
}

TEST_F(ConversionsTest, ExceptionDuringThePathStillDisposesTheAliasOnce) {
    DescriptorHolder d = holding(host, Value::makePath(u"C:\\a.png"));
    ListHolder l;
    l.handle = host.giveList(simhost::List().add(Value::makePath(u"C:\\b.png")));
    SlotOverride throwing(SuiteId::aliasPath, 19, asSlot(&convertThenThrow));
    for (bool fromList : {false, true}) {
        SCOPED_TRACE(fromList ? "list" : "descriptor");
        const std::size_t disposals = callsTo(SuiteId::handle, 2);
        Basix::FileSpec path;
        try {
            if (fromList) readPath(l, 0, path);
            else readPath(d, key, path);
            ADD_FAILURE() << "no exception passed";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "conversion broke");
        }
        // Exactly one more: none would leak the alias, and two would dispose of a handle that is
        // already gone.
        EXPECT_EQ(callsTo(SuiteId::handle, 2), disposals + 1);
        EXPECT_EQ(host.outstanding().aliases, 0u);
    }
}

// Keeps the capacity of every ask in order, so a test sees both how often the host was asked and
// with how much room. Being global, it is cleared before each read that checks it.
std::vector<int32_t> pathCapacitiesGiven;

// A host that writes as much of the path as fits and its zero unit only when
// there is room left for it.
HostResult pathFillingTheBuffer(AliasHandle alias, char16_t* buffer, int32_t capacity) {
    pathCapacitiesGiven.push_back(capacity);
    // The real suite first writes into a buffer larger than any path used here, so the full length
    // is known before the path is cut to the caller's capacity. With a capacity of 600, a path of
    // 599 units gets its zero at index 599, while one of 600 fills the buffer and gets none.
    std::u16string whole(64 * 1024, u'\0');
    const HostResult result =
        simhost::aliasPathSuite()->pathOfAlias(alias, whole.data(), int32_t(whole.size()));
    if (result != 0) return result;
    whole.resize(whole.find(u'\0'));
    const std::size_t units = std::min<std::size_t>(whole.size(), std::size_t(capacity));
    std::copy_n(whole.begin(), units, buffer);
    if (units < std::size_t(capacity)) buffer[units] = u'\0';
    return 0;
}

// A host that never writes a zero unit.
HostResult pathWithoutZeroUnit(AliasHandle, char16_t* buffer, int32_t capacity) {
    pathCapacitiesGiven.push_back(capacity);
    std::fill_n(buffer, capacity, u'p');
    return 0;
}

// "C:\" and then units that differ from their neighbours, beyond ASCII too,
// so a path cut or pieced together wrongly cannot pass for the whole.
std::u16string longPath(std::size_t length) {
    std::u16string path = u"C:\\";
    // Index 0 gives "a", index 6 gives 0x00E6 and index 96 a backslash. The periods 7, 23, 26 and
    // 97 share no common factor, so the pattern does not soon repeat. The result has exactly
    // `length` units as long as that is at least 3.
    for (std::size_t i = 0; path.size() < length; ++i)
        path.push_back(i % 97 == 96 ? u'\\' : char16_t(i % 7 == 6 ? 0x00E0 + i % 23 : u'a' + i % 26));
    return path;
}

TEST_F(ConversionsTest, PathThatFillsTheBufferIsAskedForAgainWithRoomForTheLongestPath) {
    struct Case {
        std::size_t length;
        std::vector<int32_t> capacities;
        std::size_t kept;  // units of the path that come out
    };
    // A missing zero unit is the only sign that a path was cut. 599 units and the zero just fit
    // into 600, so one ask is enough; 600 units leave no zero and lead to the second ask with
    // 32767. There is no third: a path of 32767 units fills that buffer and is kept whole, and one
    // of 40000 loses its last 7233.
    const Case cases[] = {
        {599, {600}, 599},
        {600, {600, 32767}, 600},
        {1000, {600, 32767}, 1000},
        {32766, {600, 32767}, 32766},
        {32767, {600, 32767}, 32767},
        // Longer than any Windows path: what the second buffer holds, no more.
        {40000, {600, 32767}, 32767},
    };
    SlotOverride filling(SuiteId::aliasPath, 19, asSlot(&pathFillingTheBuffer));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " units");
        const std::u16string whole = longPath(c.length);
        for (bool fromList : {false, true}) {
            SCOPED_TRACE(fromList ? "list" : "descriptor");
            DescriptorHolder d = holding(host, Value::makePath(whole));
            ListHolder l;
            l.handle = host.giveList(simhost::List().add(Value::makePath(whole)));
            pathCapacitiesGiven.clear();
            const std::size_t disposals = callsTo(SuiteId::handle, 2);
            Basix::FileSpec path;
            if (fromList) readPath(l, 0, path);
            else readPath(d, key, path);
            EXPECT_EQ(pathCapacitiesGiven, c.capacities);
            // Compared inside `EXPECT_TRUE` so that a failure prints a length instead of tens of
            // thousands of units.
            EXPECT_TRUE(path.getPath().units() == whole.substr(0, c.kept))
                << path.getPath().length() << " units";
            // Asking twice uses the same alias, so there is still just one disposal.
            EXPECT_EQ(callsTo(SuiteId::handle, 2), disposals + 1);
        }
    }
}

TEST_F(ConversionsTest, PathWithoutAnyZeroUnitIsCutAtTheLongestPath) {
    DescriptorHolder d = holding(host, Value::makePath(u"C:\\a.png"));
    SlotOverride full(SuiteId::aliasPath, 19, asSlot(&pathWithoutZeroUnit));
    pathCapacitiesGiven.clear();
    Basix::FileSpec path;
    readPath(d, key, path);
    EXPECT_EQ(pathCapacitiesGiven, (std::vector<int32_t>{600, 32767}));
    EXPECT_TRUE(path.getPath().units() == std::u16string(32767, u'p'));
}

// Counts the asks, so the replacement can answer the first and refuse the second.
int32_t pathAsksSeen = 0;

// Fills the first buffer without a zero, then refuses.
HostResult fillThenRefuse(AliasHandle, char16_t* buffer, int32_t capacity) {
    if (++pathAsksSeen > 1) return -25;
    std::fill_n(buffer, capacity, u'p');
    return 0;
}

TEST_F(ConversionsTest, PathRefusedWhenAskedAgainIsEmptyAndItsAliasStillDisposedOnce) {
    DescriptorHolder d = holding(host, Value::makePath(u"C:\\a.png"));
    SlotOverride refusing(SuiteId::aliasPath, 19, asSlot(&fillThenRefuse));
    Basix::FileSpec path;
    path.setPath("C:\\kept");
    readPath(d, key, path);
    EXPECT_EQ(pathAsksSeen, 2);
    // The 600 units from the first ask are known to be incomplete and must not pass for a path.
    // The earlier path is dropped as well, so a failed second ask ends like a failed first one:
    // empty.
    EXPECT_TRUE(path.getPath().empty());
    EXPECT_EQ(callsTo(SuiteId::handle, 2), 1u);
}

// --- raw data --------------------------------------------------------------

HostResult negativeLength(DescriptorHandle, TypeId, int32_t* length) {
    *length = -7;
    // Reports success, so the length is the only thing wrong. Taken as an unsigned 32-bit size, -7
    // would be 4294967289.
    return 0;
}

// Unlike a text read, which keeps the old text at length zero, a data read empties its
// destination, so the stray contents must be gone. Slot 44 gives the length and 45 the bytes; with
// a length of zero or less the second call must not be made.
TEST_F(ConversionsTest, DataWithoutBytesIsEmptyAndTheBytesAreNotAskedFor) {
    DescriptorHolder empty = holding(host, Value::makeData({}));
    DescriptorHolder some = holding(host, Value::makeData({1, 2, 3}));
    Basix::String bytes("stray");
    readData(empty, key, bytes);
    EXPECT_TRUE(bytes.empty());
    {
        SlotOverride negative(SuiteId::descriptor, 44, asSlot(&negativeLength));
        Basix::String more("stray");
        readData(some, key, more);
        EXPECT_TRUE(more.empty());
    }
    EXPECT_EQ(callsTo(SuiteId::descriptor, 45), 0u);

    ListHolder l;
    // Lists fetch their bytes through a slot of their own, so the same rule is checked there
    // separately.
    l.handle = host.giveList(simhost::List().add(Value::makeData({})));
    Basix::String item("stray");
    readData(l, 0, item);
    EXPECT_TRUE(item.empty());
    EXPECT_EQ(callsTo(SuiteId::list, 35), 0u);
}

// --- runtime identifiers ----------------------------------------------------

TEST_F(ConversionsTest, RuntimeIdentifierGivesItsRegisteredName) {
    const TypeId plain = host.registerRuntimeId("layerSection");
    // The registered name is UTF-8: the two bytes C3 A9 have to become the single unit 00E9.
    const TypeId accented = host.registerRuntimeId("caf\xC3\xA9");
    Basix::String text;
    typeIdToStringId(plain, text);
    EXPECT_EQ(text.units(), u"layerSection");
    typeIdToStringId(accented, text);
    EXPECT_EQ(text.units(), u"caf\u00e9");

    // The host knows no name: the buffer was cleared, so the name is empty.
    typeIdToStringId(plain + 100, text);
    EXPECT_TRUE(text.empty());
}

uint32_t nameCapacityGiven = 0;

// Passes the call on to the real suite and only notes the capacity, so the name itself is still
// the host's.
HostResult nameNoticingCapacity(TypeId id, char* buffer, uint32_t capacity) {
    nameCapacityGiven = capacity;
    return simhost::actionControlSuite()->typeIdToStringId(id, buffer, capacity);
}

TEST_F(ConversionsTest, NameFillingTheCapacityIsCutAt499Bytes) {
    host.faults().longRuntimeNames = true;
    SlotOverride noticing(SuiteId::actionControl, 3, asSlot(&nameNoticingCapacity));
    Basix::String text;
    typeIdToStringId(0x1234, text);
    EXPECT_EQ(nameCapacityGiven, 500u);
    std::u16string expected;
    // Of the 500 bytes offered, one is left for the closing zero, so 499 letters remain. The
    // host's long name runs through A to Z again and again; the last letter kept, at index 498, is
    // E.
    for (int i = 0; i < 499; ++i) expected.push_back(char16_t(u'A' + i % 26));
    EXPECT_EQ(text.units(), expected);
}

}  // namespace
