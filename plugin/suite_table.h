// The thirteen host suites the plug-in holds while it runs, and their
// acquisition and release through the host's suite broker.
#pragma once

#include <cstdint>

#include "hostapi/basic_suite.h"
#include "hostapi/types.h"

struct SuiteTableRow {
    const char* name;  // the host's registration name; null ends the table
    int32_t version;
    const void** target;  // the process-wide suite pointer the broker fills
};

// Thirteen rows in acquisition order, then a row with a null name.
extern const SuiteTableRow suiteTable[];
inline constexpr int suiteTableRowCount = 13;

// What acquireSuites reports when there is no broker (or no acquire slot) to ask.
inline constexpr BrokerResult noBrokerResult = -1;

// All thirteen or none: on the first failure the rows before it are released
// again, last first, and that failure's code is returned. 0 when all are held.
BrokerResult acquireSuites(const BasicSuite* broker);

// Gives back every held suite in table order, nulling each pointer before its
// release, and stops at the first release that fails. Does nothing unless the
// last acquireSuites succeeded.
void releaseSuites(const BasicSuite* broker);

// Set by every acquireSuites; releaseSuites leaves it as it is.
bool allSuitesAcquired();

// Back to the state at load: all pointers null, flag false. Tests only; the
// library's export never reaches it.
void resetSuiteTableForTesting();
