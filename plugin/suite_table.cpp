#include "plugin/suite_table.h"

#include "hostapi/host_api.h"
#include "hostapi/host_names.h"
#include "hostdata/host_suites.h"

namespace {

bool allAcquired = false;

// A missing broker or slot counts as a failed release, never as a call.
BrokerResult releaseRow(const BasicSuite* broker, const SuiteTableRow& row) {
    if (broker == nullptr || broker->releaseSuite == nullptr) return noBrokerResult;
    return broker->releaseSuite(row.name, row.version);
}

}  // namespace

const SuiteTableRow suiteTable[] = {
    {hostnames::handleSuite, handleSuiteVersion, &hostSuites.handle},
    {hostnames::propertySuite, propertySuiteVersion, &hostSuites.property},
    {hostnames::actionControlSuite, actionControlSuiteVersion, &hostSuites.actionControl},
    {hostnames::descriptorSuite, descriptorSuiteVersion, &hostSuites.descriptor},
    {hostnames::referenceSuite, referenceSuiteVersion, &hostSuites.reference},
    {hostnames::listSuite, listSuiteVersion, &hostSuites.list},
    {hostnames::bufferSuite, bufferSuiteVersion, &hostSuites.buffer},
    {hostnames::auxiliarySuite, auxiliarySuiteVersion, &hostSuites.auxiliary},
    {hostnames::hostStringSuite, hostStringSuiteVersion, &hostSuites.hostString},
    {hostnames::aliasPathSuite, aliasPathSuiteVersion, &hostSuites.aliasPath},
    {hostnames::fileListSuite, fileListSuiteVersion, &hostSuites.fileList},
    {hostnames::uiHooksSuite, uiHooksSuiteVersion, &hostSuites.uiHooks},
    {hostnames::patternsSuite, patternsSuiteVersion, &hostSuites.patterns},
    {nullptr, 0, nullptr},
};

BrokerResult acquireSuites(const BasicSuite* broker) {
    BrokerResult result = 0;
    int failedRow = 0;
    if (broker == nullptr || broker->acquireSuite == nullptr) {
        result = noBrokerResult;
    } else {
        for (; suiteTable[failedRow].name != nullptr; ++failedRow) {
            const SuiteTableRow& row = suiteTable[failedRow];
            result = broker->acquireSuite(row.name, row.version, row.target);
            if (result != 0) break;
        }
    }
    if (result != 0) {
        // The failed row was never held, so the rollback starts just before it.
        // Nulling the pointers keeps every later host call from reaching a suite
        // we do not hold, whatever the broker left behind on failure.
        if (suiteTable[failedRow].name != nullptr) *suiteTable[failedRow].target = nullptr;
        for (int i = failedRow - 1; i >= 0; --i) {
            releaseRow(broker, suiteTable[i]);
            *suiteTable[i].target = nullptr;
        }
    }
    allAcquired = result == 0;
    return result;
}

void releaseSuites(const BasicSuite* broker) {
    if (!allAcquired) return;
    for (const SuiteTableRow* row = suiteTable; row->name != nullptr; ++row) {
        if (*row->target == nullptr) continue;
        // Null first: nothing may call into a suite once its release has begun.
        *row->target = nullptr;
        if (releaseRow(broker, *row) != 0) return;
    }
}

bool allSuitesAcquired() { return allAcquired; }

void resetSuiteTableForTesting() {
    for (const SuiteTableRow* row = suiteTable; row->name != nullptr; ++row) *row->target = nullptr;
    allAcquired = false;
}
