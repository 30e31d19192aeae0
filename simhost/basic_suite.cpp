// The broker's suite (BasicSuite): acquiring and releasing suites by name,
// and the table of every suite the host knows.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "hostapi/host_api.h"
#include "simhost/suite_support.h"

namespace simhost {

using namespace suites;

namespace {

// The suites a plug-in acquires and never calls.
struct OpaqueSuite {
    // No slot gets a function of its own once reservedTable has filled the table, unlike in the
    // suites whose calls are implemented.
    ReservedSlot slots[8];
};

// Each S has a static table of its own, built on the first call, so repeated acquires of one suite
// hand out the same address.
template <SuiteId S>
const OpaqueSuite* opaqueSuite() {
    static const OpaqueSuite table = reservedTable<S, OpaqueSuite>();
    return &table;
}

}  // namespace

// C linkage, as the host's own functions have.
extern "C" {

// Compares with strcmp, case-sensitively, so name must not be null: both callers refuse null
// first. The result points into the static table and stays valid between calls.
static const SuiteInfo* findSuite(const char* name) {
    for (const SuiteInfo& info : suiteTable())
        if (std::strcmp(info.registrationName, name) == 0) return &info;
    return nullptr;
}

static BrokerResult brokerAcquire(const char* name, int32_t version, const void** suite) {
    return hostCall<BrokerResult>(
        {SuiteId::broker, 0, "acquireSuite"}, results::brokerInjected, [&](State& s) {
            if (name == nullptr || suite == nullptr) {
                s.violation(name == nullptr ? "null suite name" : "null out-pointer");
                return results::suiteUnknown;
            }
            const SuiteInfo* info = findSuite(name);
            if (info == nullptr) return results::suiteUnknown;
            // Only the exact version is accepted: a suite listed with version 2 is refused when
            // asked for as 1 or as 3.
            if (info->version != version) return results::suiteVersion;
            // Looked up after the name and version, so a wrong request keeps its own result while
            // a fault is set, and before the out-pointer is written, so a faulted acquire changes
            // neither it nor the count.
            if (auto fault = s.faults.failAcquire.find(info->id); fault != s.faults.failAcquire.end())
                return fault->second;
            *suite = suiteFunctions(info->id);
            // Acquires nest: two of them need two releases. The id itself is the index, so the
            // value of each id in suiteTable must lie within held.
            ++s.held[static_cast<size_t>(info->id)];
            return BrokerResult{0};
        });
}

static BrokerResult brokerRelease(const char* name, int32_t version) {
    return hostCall<BrokerResult>(
        {SuiteId::broker, 1, "releaseSuite"}, results::brokerInjected, [&](State& s) {
            if (name == nullptr) {
                s.violation("null suite name");
                return results::suiteUnknown;
            }
            const SuiteInfo* info = findSuite(name);
            if (info == nullptr) return results::suiteUnknown;
            if (info->version != version) return results::suiteVersion;
            int& held = s.held[static_cast<size_t>(info->id)];
            // Tested before the decrement, so a release never takes the count below zero: after
            // one acquire, the first release goes from 1 to 0 and the second is recorded as a
            // violation.
            if (held == 0) {
                s.violation(std::string(info->shortName) + " released but not held");
                return results::suiteNotHeld;
            }
            // A faulted release returns before the decrement, so the suite still counts as held.
            if (auto fault = s.faults.failRelease.find(info->id); fault != s.faults.failRelease.end())
                return fault->second;
            --held;
            return BrokerResult{0};
        });
}

static int32_t brokerIsEqual(const char* a, const char* b) {
    return hostCall<int32_t>({SuiteId::broker, 2, "isEqual"}, 0, [&](State& s) {
        // strcmp must not be given null. Two null names do not count as equal: the answer is 0,
        // with a violation recorded.
        if (a == nullptr || b == nullptr) {
            s.violation("null name");
            return 0;
        }
        return std::strcmp(a, b) == 0 ? 1 : 0;
    });
}

}  // extern "C"

const std::array<SuiteInfo, 13>& suiteTable() {
    // The size has to follow the rows: one row too many does not compile, while one too few leaves
    // an empty row at the end that findSuite would still compare by name. The broker has no row,
    // so it cannot be acquired by name.
    static const std::array<SuiteInfo, 13> table{{
        {SuiteId::handle, hostnames::handleSuite, handleSuiteVersion, "handleSuite"},
        {SuiteId::property, hostnames::propertySuite, propertySuiteVersion, "propertySuite"},
        {SuiteId::actionControl, hostnames::actionControlSuite, actionControlSuiteVersion, "actionControlSuite"},
        {SuiteId::descriptor, hostnames::descriptorSuite, descriptorSuiteVersion, "descriptorSuite"},
        {SuiteId::reference, hostnames::referenceSuite, referenceSuiteVersion, "referenceSuite"},
        {SuiteId::list, hostnames::listSuite, listSuiteVersion, "listSuite"},
        {SuiteId::buffer, hostnames::bufferSuite, bufferSuiteVersion, "bufferSuite"},
        {SuiteId::auxiliary, hostnames::auxiliarySuite, auxiliarySuiteVersion, "auxiliarySuite"},
        {SuiteId::hostString, hostnames::hostStringSuite, hostStringSuiteVersion, "hostStringSuite"},
        {SuiteId::aliasPath, hostnames::aliasPathSuite, aliasPathSuiteVersion, "aliasPathSuite"},
        {SuiteId::fileList, hostnames::fileListSuite, fileListSuiteVersion, "fileListSuite"},
        {SuiteId::uiHooks, hostnames::uiHooksSuite, uiHooksSuiteVersion, "uiHooksSuite"},
        {SuiteId::patterns, hostnames::patternsSuite, patternsSuiteVersion, "patternsSuite"},
    }};
    return table;
}

const char* suiteName(SuiteId suite) {
    // Answered by hand because the broker is not in suiteTable.
    if (suite == SuiteId::broker) return "basicSuite";
    for (const SuiteInfo& info : suiteTable())
        if (info.id == suite) return info.shortName;
    return "unknownSuite";
}

const BasicSuite* basicSuite() {
    static const BasicSuite suite = [] {
        BasicSuite table{};
        table.acquireSuite = brokerAcquire;
        table.releaseSuite = brokerRelease;
        table.isEqual = brokerIsEqual;
        return table;
    }();
    return &suite;
}

// The type is erased here, so the caller must read the pointer as the table type that belongs to
// the id. A suite added to suiteTable needs a case here too: without one, brokerAcquire would
// report success, count the suite as held and hand out null.
const void* suiteFunctions(SuiteId suite) {
    switch (suite) {
    case SuiteId::broker: return basicSuite();
    case SuiteId::handle: return handleSuite();
    case SuiteId::property: return opaqueSuite<SuiteId::property>();
    case SuiteId::actionControl: return actionControlSuite();
    case SuiteId::descriptor: return descriptorSuite();
    case SuiteId::reference: return referenceSuite();
    case SuiteId::list: return listSuite();
    case SuiteId::buffer: return opaqueSuite<SuiteId::buffer>();
    case SuiteId::auxiliary: return opaqueSuite<SuiteId::auxiliary>();
    case SuiteId::hostString: return hostStringSuite();
    case SuiteId::aliasPath: return aliasPathSuite();
    case SuiteId::fileList: return opaqueSuite<SuiteId::fileList>();
    case SuiteId::uiHooks: return opaqueSuite<SuiteId::uiHooks>();
    case SuiteId::patterns: return opaqueSuite<SuiteId::patterns>();
    }
    return nullptr;
}

}  // namespace simhost
