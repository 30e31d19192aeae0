/*
 * Connects the access layer to a simulated host and lets a test disturb that connection. A table
 * of seven rows ties each suite to its pointer in hostSuites; the fixture fills those pointers
 * through the broker and clears them at the end. The two guards look up the same table and swap a
 * pointer for their own lifetime, so they belong inside the life of a fixture. hostSuites is
 * shared by the whole program, which is why every change to it is undone.
 */
#include "host_fixture.h"

#include <cstring>

#include "hostapi/host_names.h"

namespace simhost {
void PrintTo(const Outstanding& counts, std::ostream* out) {
    *out << "{" << describeOutstanding(counts) << "}";
}
}  // namespace simhost

namespace {

using simhost::SuiteId;

struct SuiteRow {
    SuiteId id;
    const char* name;
    int32_t version;
    // Address of the suite pointer inside hostSuites, so that one row serves for filling,
    // replacing and restoring it.
    const void** target;
    std::size_t size;
};

// The suites the layer reads, with the versions the plug-in asks for.
const std::vector<SuiteRow>& suiteRows() {
    static const std::vector<SuiteRow> rows = {
        {SuiteId::handle, hostnames::handleSuite, 2, &hostSuites.handle, sizeof(HandleSuite)},
        {SuiteId::actionControl, hostnames::actionControlSuite, 3, &hostSuites.actionControl,
         sizeof(ActionControlSuite)},
        {SuiteId::descriptor, hostnames::descriptorSuite, 3, &hostSuites.descriptor,
         sizeof(DescriptorSuite)},
        {SuiteId::reference, hostnames::referenceSuite, 3, &hostSuites.reference,
         sizeof(ReferenceSuite)},
        {SuiteId::list, hostnames::listSuite, 2, &hostSuites.list, sizeof(ListSuite)},
        {SuiteId::hostString, hostnames::hostStringSuite, 1, &hostSuites.hostString,
         sizeof(HostStringSuite)},
        {SuiteId::aliasPath, hostnames::aliasPathSuite, 4, &hostSuites.aliasPath,
         sizeof(AliasPathSuite)},
    };
    return rows;
}

const SuiteRow& rowOf(SuiteId suite) {
    for (const SuiteRow& row : suiteRows())
        if (row.id == suite) return row;
    throw std::logic_error("the layer does not read this suite");
}

}  // namespace

HostFixture::HostFixture() {
    const BasicSuite* broker = host.message()->basicSuite;
    for (const SuiteRow& row : suiteRows()) {
        // A failed acquire is recorded but does not stop the constructor, where a fatal assertion
        // cannot be used.
        EXPECT_EQ(broker->acquireSuite(row.name, row.version, row.target), 0) << row.name;
    }
}

HostFixture::~HostFixture() {
    const BasicSuite* broker = host.message()->basicSuite;
    for (const SuiteRow& row : suiteRows()) broker->releaseSuite(row.name, row.version);
    // Leaves no suite pointer behind for a test that follows.
    hostSuites = HostSuites{};
}

// Runs after the test body's holders are destroyed and before the host is.
void HostFixture::TearDown() { EXPECT_EQ(whyHostNotClean(host), ""); }

std::size_t HostFixture::callsTo(SuiteId suite, int slot) const {
    std::size_t count = 0;
    for (const simhost::HostCall& call : host.calls())
        if (call.suite == suite && call.slot == slot) ++count;
    return count;
}

std::vector<simhost::HostCall> HostFixture::callsAfter(std::size_t from) const {
    const auto& calls = host.calls();
    return {calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()};
}

SlotOverride::SlotOverride(SuiteId suite, int slot, ReservedSlot replacement) {
    const SuiteRow& row = rowOf(suite);
    target_ = row.target;
    original_ = *row.target;
    table_.resize(row.size / sizeof(ReservedSlot));
    // A copy, so the host's own table is not written; at() rejects a slot beyond its end before
    // hostSuites changes.
    std::memcpy(table_.data(), original_, row.size);
    table_.at(static_cast<std::size_t>(slot)) = replacement;
    *target_ = table_.data();
}

// Guards on the same suite must end in reverse order, or the pointer would be left on a table
// already freed.
SlotOverride::~SlotOverride() { *target_ = original_; }

SuiteWithdrawn::SuiteWithdrawn(SuiteId suite) {
    const SuiteRow& row = rowOf(suite);
    target_ = row.target;
    original_ = *row.target;
    *target_ = nullptr;
}

SuiteWithdrawn::~SuiteWithdrawn() { *target_ = original_; }

std::string describe(const std::vector<simhost::HostCall>& calls) {
    std::string text;
    for (const simhost::HostCall& call : calls) {
        if (!text.empty()) text += ", ";
        text += simhost::suiteName(call.suite);
        text += " " + std::to_string(call.slot);
    }
    return text;
}
